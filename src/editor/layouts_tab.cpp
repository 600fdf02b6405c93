// SPDX-License-Identifier: MIT
// Building the Layouts tab and its handlers; everything it shows is read back from the settings.
#include "editor/layouts_tab.h"

#include <locale.h>
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "editor/edited_layout.h"
#include "model/layout_file.h"
#include "model/presets.h"
#include "model/store.h"
#include "platform/services.h"

namespace mavelorn {

namespace {

constexpr const char* editorHint =
    "Click a zone to select it. Drag it to move, drag its edges or corners to resize. Hold Shift to turn "
    "snapping off. Press Delete to remove the selected zone.";
constexpr const char* areaNote =
    "Zones are percentages of the usable screen area (below the menu bar, beside the Dock).";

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

LayoutsTab::LayoutsTab(std::function<void()> refreshAll)
    : view_(new FlippedView(QRect(0, 0, 780, 480))), refreshAll_(std::move(refreshAll)) {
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

    addTo(view_, makeLabel("Layout:", QRect(16, 15, 50, 18)));
    popup_ = addTo(view_, new QComboBox());
    popup_->setGeometry(70, 11, 250, 26);
    connect(popup_, &QComboBox::activated, this, [this] { layoutChosen(); });
    addTo(view_, makeButton("Save as...", QRect(330, 11, 90, 28), this, [this] { saveLayout(); }));
    deleteLayoutButton_ = addTo(view_, makeButton("Delete", QRect(426, 11, 70, 28), this, [this] { deleteLayout(); }));

    editor_ = addTo(view_, new ZoneEditorView());
    editor_->setGeometry(16, 56, 500, 312);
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

    addTo(view_, makeLabel("Snap to grid:", QRect(16, 382, 90, 18)));
    gridPopup_ = addTo(view_, new QComboBox());
    gridPopup_->setGeometry(110, 378, 90, 26);
    for (const GridItem& g : gridItems) gridPopup_->addItem(g.title, g.step);
    connect(gridPopup_, &QComboBox::activated, this, [this] { gridChosen(); });
    addTo(view_, makeWrap(editorHint, QRect(16, 414, 500, 44)));

    addTo(view_, makeLabel("Zone", QRect(540, 56, 100, 20), true, 14));
    auto* segmentRow = addTo(view_, new QWidget());
    segmentRow->setGeometry(540, 82, 230, 26);
    segments_ = new QButtonGroup(this);
    segments_->setExclusive(true);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QString::number(i + 1), segmentRow);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        // Nine equal segments across the row, the last taking the remainder.
        const int x0 = i * 230 / 9, x1 = (i + 1) * 230 / 9;
        b->setGeometry(x0, 0, x1 - x0, 26);
        segments_->addButton(b, i);
    }
    connect(segments_, &QButtonGroup::idClicked, this, [this] { segmentChosen(); });

    enabledBox_ = addTo(view_, new QCheckBox("Enabled"));
    enabledBox_->setGeometry(540, 120, 120, 20);
    connect(enabledBox_, &QCheckBox::clicked, this, [this] { enabledToggled(); });

    addTo(view_, makeLabel("Position and size (% of screen)", QRect(540, 152, 230, 16), false, 11, true));
    const char* names[] = {"X", "Y", "W", "H"};
    const QPoint labelAt[] = {{540, 179}, {658, 179}, {540, 213}, {658, 213}};
    const QPoint fieldAt[] = {{558, 176}, {676, 176}, {558, 210}, {676, 210}};
    for (int i = 0; i < 4; ++i) {
        addTo(view_, makeLabel(names[i], QRect(labelAt[i], QSize(16, 18))));
        auto* f = addTo(view_, new QLineEdit());
        f->setGeometry(QRect(fieldAt[i], QSize(76, 24)));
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
    }

    addTo(view_, makeLabel("Hotkey for this zone", QRect(540, 246, 230, 16), false, 11, true));
    recorder_ = addTo(view_, new RecorderButton());
    recorder_->setGeometry(540, 268, 150, 26);
    recorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    addTo(view_, makeButton("Clear", QRect(698, 266, 60, 28), this, [this] { clearHotkey(); }));
    addTo(view_, makeButton("Add zone", QRect(540, 316, 110, 28), this, [this] { addZone(); }));
    addTo(view_, makeWrap(areaNote, QRect(540, 356, 230, 50)));

    // With several monitors, the one whose layout the tab shows and edits.
    monitorLabel_ = addTo(view_, makeLabel("Monitor:", QRect(510, 15, 54, 18)));
    monitorPopup_ = addTo(view_, new QComboBox());
    monitorPopup_->setGeometry(566, 11, 204, 26);
    connect(monitorPopup_, &QComboBox::activated, this, [this] { monitorChosen(); });

    exportButton_ = addTo(view_, makeButton("Export...", QRect(310, 376, 100, 28), this, [this] { exportLayout(); }));
    importButton_ = addTo(view_, makeButton("Import...", QRect(416, 376, 100, 28), this, [this] { importLayout(); }));

    addTo(view_, makeLabel("Shortcut for this layout", QRect(540, 414, 230, 16), false, 11, true));
    layoutRecorder_ = addTo(view_, new RecorderButton());
    layoutRecorder_->setGeometry(540, 436, 150, 26);
    layoutRecorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    layoutClear_ = addTo(view_, makeButton("Clear", QRect(698, 434, 60, 28), this, [this] { clearLayoutShortcut(); }));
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
    const auto& shown = EditedLayout::zones();
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        if (shown[i].enabled) continue;
        EditedLayout::edit()[i] = Zone{true, 25, 25, 50, 50};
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
    double w = std::max(v[2], 1.0);
    if (v[0] + w > 100) w = 100 - v[0];
    double h = std::max(v[3], 1.0);
    if (v[1] + h > 100) h = 100 - v[1];
    z = Zone{z.enabled, v[0], v[1], w, h};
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
