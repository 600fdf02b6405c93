// SPDX-License-Identifier: MIT
// Building the Layouts tab and its handlers; everything it shows is read back from the settings.
#include "editor/layouts_tab.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>

#include <locale.h>
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "editor/edited_layout.h"
#include "model/layout_file.h"
#include "model/presets.h"
#include "model/store.h"
#include "model/text.h"
#include "seams/services.h"

namespace mavelorn {

namespace {

constexpr const char* editorHint =
    "Click a zone to select it. Drag it to move, drag its edges or corners to resize. Hold Shift to turn "
    "snapping off. Press Delete to remove the selected zone. The arrow keys move it, Shift with an arrow "
    "resizes it.";
constexpr const char* areaNote =
    "Zones are percentages of the usable screen area (the screen less the panels and docks that reserve "
    "space).";

struct GridItem {
    const char* title;
    double step;
};
constexpr GridItem gridItems[] = {{"Off", 0}, {"1%", 1}, {"2.5%", 2.5}, {"5%", 5}, {"10%", 10}};

// A typed number: blanks (not line breaks) trimmed, a decimal comma accepted, read in the C locale,
// and the whole text must be the number.
std::optional<double> parseNumber(const QString& text) {
    QString t = text;
    auto isBlank = [](QChar c) {
        return c.isSpace() && c != '\n' && c != '\r' && c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x85);
    };
    while (!t.isEmpty() && isBlank(t.front())) t.remove(0, 1);
    while (!t.isEmpty() && isBlank(t.back())) t.chop(1);
    t.replace(',', '.');
    const std::string s = t.toStdString();
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, c);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

double limit100(double v) {
    if (!(v >= 0)) return 0;  // also NaN
    return v > 100 ? 100 : v;
}

}  // namespace

LayoutsTab::LayoutsTab(std::function<void()> refreshAll) : view_(new TabView), refreshAll_(std::move(refreshAll)) {
    build();
}

// The view may sit in the settings window by now; deleting it takes it out of there too.
LayoutsTab::~LayoutsTab() { delete view_.data(); }

void LayoutsTab::build() {
    QPointer<LayoutsTab> self(this);
    auto weak = [self](void (LayoutsTab::*f)()) {
        return [self, f] {
            if (self) (self.data()->*f)();
        };
    };

    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 11, 10, 12);
    root->setSpacing(sectionSpacing(view_));

    popup_ = new QComboBox();
    popup_->setMinimumWidth(250);
    connect(popup_, &QComboBox::activated, this, [this] { layoutChosen(); });
    deleteLayoutButton_ = makeButton("Delete", this, [this] { deleteLayout(); });
    auto* top = row(
        {makeLabel("Layout:"), popup_, makeButton("Save as...", this, [this] { saveLayout(); }), deleteLayoutButton_});
    // With several monitors, the one whose layout the tab shows and edits, at the right.
    monitorLabel_ = makeLabel("Monitor:");
    monitorPopup_ = new QComboBox();
    monitorPopup_->setMinimumWidth(160);
    connect(monitorPopup_, &QComboBox::activated, this, [this] { monitorChosen(); });
    top->addWidget(monitorLabel_);
    top->addWidget(monitorPopup_);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    root->addLayout(body, 1);

    auto* canvas = new QVBoxLayout;
    canvas->setSpacing(rowSpacing(view_));
    body->addLayout(canvas, 1);
    editor_ = new ZoneEditorView();
    editor_->setMinimumSize(300, 190);
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editor_->onSelect = [self](int i) {
        if (self) self->selectZone(i);
    };
    editor_->onEdit = weak(&LayoutsTab::refreshFields);
    editor_->onCommit = [self] {
        if (!self) return;
        Store::shared().saveAndNotify();
        self->syncSelection();
        self->selectZone(self->selected_);
    };
    canvas->addWidget(editor_, 1);
    gridPopup_ = new QComboBox();
    gridPopup_->setMinimumWidth(90);
    for (const GridItem& g : gridItems) gridPopup_->addItem(g.title, g.step);
    connect(gridPopup_, &QComboBox::activated, this, [this] { gridChosen(); });
    canvas->addSpacing(rowSpacing(view_));
    auto* gridRow = row({makeLabel("Snap to grid:"), gridPopup_});
    exportButton_ = makeButton("Export...", this, [this] { exportLayout(); });
    importButton_ = makeButton("Import...", this, [this] { importLayout(); });
    gridRow->addWidget(exportButton_);
    gridRow->addWidget(importButton_);
    canvas->addLayout(gridRow);
    canvas->addWidget(makeWrap(editorHint));

    auto* zone = new QVBoxLayout;
    zone->setSpacing(rowSpacing(view_));
    body->addLayout(zone, 0);
    zone->addWidget(makeLabel("Zone", true, 14));
    auto* segmentRow = new QHBoxLayout;
    segmentRow->setSpacing(0);
    segments_ = new QButtonGroup(this);
    segments_->setExclusive(true);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QString::number(i + 1));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        // Nine equal segments, each as narrow as its digit allows.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + b->fontMetrics().height());
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        segmentRow->addWidget(b, 1);
        segments_->addButton(b, i);
    }
    zone->addLayout(segmentRow);
    connect(segments_, &QButtonGroup::idClicked, this, [this] { segmentChosen(); });

    enabledBox_ = new QCheckBox("Enabled");
    connect(enabledBox_, &QCheckBox::clicked, this, [this] { enabledToggled(); });
    zone->addWidget(enabledBox_);

    zone->addWidget(makeLabel("Position and size (% of screen)", false, 11, true));
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(rowSpacing(view_));
    const char* names[] = {"X", "Y", "W", "H"};
    for (int i = 0; i < 4; ++i) {
        auto* f = new QLineEdit();
        // As wide as the tab was drawn with, or as the widest value, 33.33, needs in a larger font.
        f->setFixedWidth(std::max(76, f->fontMetrics().horizontalAdvance("100.00") + 2 * f->fontMetrics().height()));
        f->setProperty("tag", i);
        connect(f, &QLineEdit::textEdited, this, [this, i] {
            editing_[i] = true;
            controlTextDidChange();
        });
        connect(f, &QLineEdit::editingFinished, this, [this, i] {
            editing_[i] = false;
            controlTextDidEndEditing();
        });
        fields_[i] = f;
        QLabel* name = makeLabel(names[i]);
        name->setBuddy(f);
        numbers->addWidget(name, i / 2, (i % 2) * 3);
        numbers->addWidget(f, i / 2, (i % 2) * 3 + 1);
    }
    numbers->setColumnMinimumWidth(2, 12);
    numbers->setColumnStretch(1, 1);
    numbers->setColumnStretch(4, 1);
    zone->addLayout(numbers);

    zone->addSpacing(rowSpacing(view_) / 2);
    zone->addWidget(makeLabel("Hotkey for this zone", false, 11, true));
    recorder_ = new RecorderButton();
    recorder_->setMinimumWidth(150);
    recorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    zone->addLayout(row({recorder_, makeButton("Clear", this, [this] { clearHotkey(); })}));
    zone->addSpacing(rowSpacing(view_));
    addZoneButton_ = makeButton("Add zone", this, [this] { addZone(); });
    zone->addLayout(row({addZoneButton_}));
    zone->addSpacing(rowSpacing(view_));
    auto* note = makeWrap(areaNote);
    // The column as wide as the tab was drawn with; its note wraps inside it.
    note->setMinimumWidth(230);
    zone->addWidget(note);
    zone->addSpacing(rowSpacing(view_));
    zone->addWidget(makeLabel("Shortcut for this layout", false, 11, true));
    layoutRecorder_ = new RecorderButton();
    layoutRecorder_->setMinimumWidth(150);
    layoutRecorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    layoutClear_ = makeButton("Clear", this, [this] { clearLayoutShortcut(); });
    zone->addLayout(row({layoutRecorder_, layoutClear_}));
    zone->addStretch(1);
}

void LayoutsTab::refresh() {
    rebuildMonitors();
    rebuildPopup();
    const double step = Store::shared().settings.gridStep;
    for (int i = 0; i < gridPopup_->count(); ++i)
        if (std::abs(gridPopup_->itemData(i).toDouble() - step) < 0.001) {
            gridPopup_->setCurrentIndex(i);
            break;
        }
    selectZone(selected_);
}

void LayoutsTab::rebuildPopup() {
    popup_->clear();
    popup_->addItem("Custom (current)", customTag);
    popup_->insertSeparator(popup_->count());
    popup_->setItemData(popup_->count() - 1, separatorTag);
    const auto& presets = Presets::all();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i)
        popup_->addItem(QString::fromStdString(presets[i].name), i);
    const auto& mine = Store::shared().settings.userLayouts;
    if (!mine.empty()) {
        popup_->insertSeparator(popup_->count());
        popup_->setItemData(popup_->count() - 1, separatorTag);
        for (int j = 0; j < static_cast<int>(mine.size()); ++j)
            popup_->addItem("Mine: " + QString::fromStdString(mine[j].name), userLayoutTagBase + j);
    }
    syncSelection();
}

void LayoutsTab::syncSelection() {
    const auto& zones = EditedLayout::zones();
    int tag = customTag;
    const auto& presets = Presets::all();
    for (int i = 0; i < static_cast<int>(presets.size()) && tag == customTag; ++i)
        if (Presets::pad(presets[i].zones) == zones) tag = i;
    const auto& mine = Store::shared().settings.userLayouts;
    for (int j = 0; j < static_cast<int>(mine.size()) && tag == customTag; ++j)
        if (Presets::pad(mine[j].zones) == zones) tag = userLayoutTagBase + j;
    popup_->setCurrentIndex(popup_->findData(tag));
    deleteLayoutButton_->setEnabled(tag > 999);
    const auto layout = shownLayout();
    if (layout) layoutRecorder_->configure(*layout);
    layoutRecorder_->setEnabled(layout.has_value());
    layoutClear_->setEnabled(layout.has_value());
    if (!layout) layoutRecorder_->setText("None");
}

std::optional<LayoutRef> LayoutsTab::shownLayout() const {
    const int tag = popup_->currentData().toInt();
    if (tag < 0) return std::nullopt;
    if (tag < userLayoutTagBase) {
        const auto& presets = Presets::all();
        if (tag >= static_cast<int>(presets.size())) return std::nullopt;
        return LayoutRef{false, presets[static_cast<std::size_t>(tag)].name};
    }
    const auto& mine = Store::shared().settings.userLayouts;
    const auto j = static_cast<std::size_t>(tag - userLayoutTagBase);
    if (j >= mine.size()) return std::nullopt;
    return LayoutRef{true, mine[j].name};
}

void LayoutsTab::rebuildMonitors() {
    const auto list = services().screens ? services().screens->screens() : std::vector<Screen>{};
    const bool several = list.size() > 1;
    monitorLabel_->setVisible(several);
    monitorPopup_->setVisible(several);
    if (!several) {
        EditedLayout::monitor.reset();
        monitorPopup_->clear();
        return;
    }
    // The chosen monitor stays chosen while it is there; at first, and once it is gone, the primary.
    const std::string chosen = EditedLayout::monitor ? EditedLayout::monitor->name : list.front().name;
    EditedLayout::monitor.reset();
    monitorPopup_->clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString name = QString::fromStdString(list[i].name);
        monitorPopup_->addItem(i == 0 ? name + " (primary)" : name, name);
        if (list[i].name == chosen) EditedLayout::monitor = list[i];
    }
    if (!EditedLayout::monitor) EditedLayout::monitor = list.front();
    monitorPopup_->setCurrentIndex(monitorPopup_->findData(QString::fromStdString(EditedLayout::monitor->name)));
}

void LayoutsTab::monitorChosen() {
    const std::string name = monitorPopup_->currentData().toString().toStdString();
    for (const Screen& s : services().screens ? services().screens->screens() : std::vector<Screen>{})
        if (s.name == name) EditedLayout::monitor = s;
    selected_ = 0;
    refresh();
    editor_->update();
}

void LayoutsTab::clearLayoutShortcut() {
    const auto layout = shownLayout();
    if (!layout) return;
    setLayoutShortcut(Store::shared().layouts, *layout, std::nullopt);
    Store::shared().saveAndNotify();
    refreshAllTabs();
}

void LayoutsTab::exportLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto shown = shownLayout();
    const std::string name = shown ? shown->name : "Custom";
    const auto path = d->chooseFileToSave("Export layout", name + ".json");
    if (!path) return;
    const auto text = LayoutFile::write(Layout{name, EditedLayout::zones()});
    QSaveFile file(QString::fromStdString(*path));
    // Written whole or not at all: a half-written file would be a bad layout later.
    const bool ok = text && file.open(QIODevice::WriteOnly) &&
                    file.write(text->data(), static_cast<qint64>(text->size())) == static_cast<qint64>(text->size()) &&
                    file.commit();
    if (!ok)
        showMessage(
            "The layout was not exported",
            *path + ": " +
                (file.errorString().isEmpty() ? std::string("cannot be written") : file.errorString().toStdString()));
}

void LayoutsTab::importLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto path = d->chooseFileToOpen("Import layout");
    if (!path) return;
    auto refuse = [&](const std::string& problem) {
        showMessage("The layout was not imported", *path + ": " + problem);
    };
    const QFileInfo info(QString::fromStdString(*path));
    // A named pipe or a device would never end; only a regular file is read.
    if (!info.isFile()) return refuse(info.exists() ? "not a regular file." : "no such file.");
    if (info.size() > static_cast<qint64>(LayoutFile::maxBytes))
        return refuse(LayoutFile::read(std::string(LayoutFile::maxBytes + 1, ' ')).problem);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString().toStdString() + ".");
    const QByteArray bytes = file.read(static_cast<qint64>(LayoutFile::maxBytes) + 1);
    const auto read = LayoutFile::read(bytes.toStdString());
    if (!read.layout) return refuse(read.problem);

    // A new saved layout: a name that is taken gets a number.
    AppSettings& s = Store::shared().settings;
    Layout layout{read.layout->name, Presets::pad(read.layout->zones)};
    auto taken = [&](const std::string& n) {
        return std::any_of(s.userLayouts.begin(), s.userLayouts.end(), [&](const Layout& l) { return l.name == n; });
    };
    for (int n = 2; taken(layout.name); ++n) layout.name = read.layout->name + " " + std::to_string(n);
    s.userLayouts.push_back(layout);
    Store::shared().saveAndNotify();
    refreshAllTabs();
}

void LayoutsTab::layoutChosen() {
    const int tag = popup_->currentData().toInt();
    if (tag < 0) return;
    AppSettings& s = Store::shared().settings;
    std::vector<Zone> zones;
    if (tag < userLayoutTagBase) {
        const auto& presets = Presets::all();
        if (tag >= static_cast<int>(presets.size())) return;
        zones = presets[tag].zones;
    } else {
        const int j = tag - userLayoutTagBase;
        if (j >= static_cast<int>(s.userLayouts.size())) return;
        zones = s.userLayouts[j].zones;
    }
    EditedLayout::edit() = Presets::pad(zones);
    Store::shared().saveAndNotify();
    selected_ = 0;
    refresh();
    editor_->update();
}

void LayoutsTab::saveLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    d->activateApp();
    AlertSpec spec;
    spec.title = "Save layout";
    spec.text = "Name for this layout:";
    spec.buttons = {"Save", "Cancel"};
    spec.hasTextField = true;
    const AlertAnswer answer = d->runAlert(spec);
    if (answer.button != 0) return;
    const std::string name = QString::fromStdString(answer.fieldText).trimmed().toStdString();
    if (name.empty()) return;
    // Else the tray menu, the popup and the commands would show another name than the one stored.
    if (const auto problem = LayoutName::problem(name))
        return showMessage("The layout was not saved", "The name " + *problem + ".");
    AppSettings& s = Store::shared().settings;
    Layout layout{name, EditedLayout::zones()};
    bool replaced = false;
    for (Layout& l : s.userLayouts)
        if (l.name == name) {
            l = layout;
            replaced = true;
            break;
        }
    if (!replaced) s.userLayouts.push_back(layout);
    Store::shared().saveAndNotify();
    rebuildPopup();
}

void LayoutsTab::deleteLayout() {
    const int tag = popup_->currentData().toInt();
    AppSettings& s = Store::shared().settings;
    if (tag < userLayoutTagBase) return;
    const int j = tag - userLayoutTagBase;
    if (j >= static_cast<int>(s.userLayouts.size())) return;
    // Its shortcut goes with it.
    setLayoutShortcut(Store::shared().layouts, LayoutRef{true, s.userLayouts[static_cast<std::size_t>(j)].name},
                      std::nullopt);
    s.userLayouts.erase(s.userLayouts.begin() + j);
    Store::shared().saveAndNotify();
    rebuildPopup();
}

void LayoutsTab::gridChosen() {
    Store::shared().settings.gridStep = gridPopup_->currentData().toDouble();
    Store::shared().save();
}

void LayoutsTab::selectZone(int i) {
    selected_ = std::clamp(i, 0, 8);
    editor_->setSelected(selected_);
    if (QAbstractButton* b = segments_->button(selected_)) b->setChecked(true);
    const auto& zones = EditedLayout::zones();
    if (selected_ < static_cast<int>(zones.size())) enabledBox_->setChecked(zones[selected_].enabled);
    recorder_->configure(ActionID::zoneActions()[selected_]);
    refreshFields();
    // With all nine zones in use there is nothing to add.
    addZoneButton_->setEnabled(std::any_of(zones.begin(), zones.end(), [](const Zone& z) { return !z.enabled; }));
}

void LayoutsTab::refreshFields() {
    const auto& zones = EditedLayout::zones();
    if (selected_ >= static_cast<int>(zones.size())) return;
    const Zone& z = zones[selected_];
    const double values[] = {z.x, z.y, z.w, z.h};
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setEnabled(z.enabled);
        if (editing_[i]) continue;  // the user's typing stays as it is
        const QString text = QString::fromStdString(fmtNum(values[i]));
        if (fields_[i]->text() != text) fields_[i]->setText(text);
    }
    enabledBox_->setChecked(z.enabled);
}

void LayoutsTab::segmentChosen() { selectZone(segments_->checkedId()); }

void LayoutsTab::enabledToggled() {
    if (selected_ >= static_cast<int>(EditedLayout::zones().size())) return;
    auto& zones = EditedLayout::edit();
    zones[selected_].enabled = enabledBox_->isChecked();
    Store::shared().saveAndNotify();
    editor_->update();
    syncSelection();
    selectZone(selected_);
}

void LayoutsTab::addZone() {
    for (int i = 0; i < static_cast<int>(EditedLayout::zones().size()); ++i) {
        if (EditedLayout::zones()[i].enabled) continue;
        auto& zones = EditedLayout::edit();
        // A zone exactly on top of another one would hide it: each new zone steps down and right
        // from the middle square until it covers none exactly, coming back at the top left once
        // it reaches the border. Eight other zones cannot fill the eleven places.
        for (int step = 0; step <= 10; ++step) {
            const double at = std::fmod(25 + step * addZoneStep, 50 + addZoneStep);
            zones[i] = Zone{true, at, at, 50, 50};
            const bool covers = std::any_of(zones.begin(), zones.end(), [&](const Zone& z) {
                return &z != &zones[i] && z.enabled && z.x == at && z.y == at && z.w == 50 && z.h == 50;
            });
            if (!covers) break;
        }
        Store::shared().saveAndNotify();
        selected_ = i;
        editor_->update();
        syncSelection();
        selectZone(i);
        return;
    }
    showMessage("All 9 zones are in use", "Remove a zone first (select it and press Delete).");
}

void LayoutsTab::clearHotkey() {
    Store::shared().setBinding(std::nullopt, ActionID::zoneActions()[selected_]);
    Store::shared().saveAndNotify();
    refreshAllTabs();
}

void LayoutsTab::controlTextDidChange() {
    if (selected_ >= static_cast<int>(EditedLayout::zones().size())) return;
    auto& zones = EditedLayout::edit();
    Zone& z = zones[selected_];
    double v[] = {z.x, z.y, z.w, z.h};
    for (int i = 0; i < 4; ++i)
        if (auto n = parseNumber(fields_[i]->text())) v[i] = limit100(*n);
    // No typed value leaves the zone smaller than the editor lets a drag make it: the position
    // stops short of the far border, and the size is cut to what remains only down to the minimum.
    const double least = ZoneEditorView::minimumSize;
    const double x = std::min(v[0], 100 - least), y = std::min(v[1], 100 - least);
    const double w = std::min(std::max(v[2], least), 100 - x);
    const double h = std::min(std::max(v[3], least), 100 - y);
    z = Zone{z.enabled, x, y, w, h};
    Store::shared().save();
    editor_->update();
}

void LayoutsTab::controlTextDidEndEditing() {
    Store::shared().saveAndNotify();
    syncSelection();
    refreshFields();
}

void LayoutsTab::refreshAllTabs() {
    // Standing alone (before the window adopts the tab) the tab still shows what it changed.
    if (refreshAll_)
        refreshAll_();
    else
        refresh();
}

}  // namespace mavelorn
