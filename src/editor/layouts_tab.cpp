// SPDX-License-Identifier: MIT
// Building the Layouts tab and its handlers; everything it shows is read back from the settings.
#include "editor/layouts_tab.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

#include <locale.h>
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "editor/edited_layout.h"
#include "model/current_layout.h"
#include "model/layout_file.h"
#include "model/layout_names.h"
#include "model/presets.h"
#include "model/store.h"
#include "model/text.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

namespace {

struct GridItem {
    const char* title;
    double step;
};
constexpr GridItem gridItems[] = {{QT_TRANSLATE_NOOP("mavelorn::LayoutsTab", "Off"), 0},
                                  {QT_TRANSLATE_NOOP("mavelorn::LayoutsTab", "1%"), 1},
                                  {QT_TRANSLATE_NOOP("mavelorn::LayoutsTab", "2.5%"), 2.5},
                                  {QT_TRANSLATE_NOOP("mavelorn::LayoutsTab", "5%"), 5},
                                  {QT_TRANSLATE_NOOP("mavelorn::LayoutsTab", "10%"), 10}};

// The names of a zone's four values, beside their fields and in the messages about them.
struct ValueName {
    const char* name;
    const char* comment;
};
constexpr ValueName valueNames[] = {
    QT_TRANSLATE_NOOP3("mavelorn::LayoutsTab", "X", "a zone's left edge"),
    QT_TRANSLATE_NOOP3("mavelorn::LayoutsTab", "Y", "a zone's top edge"),
    QT_TRANSLATE_NOOP3("mavelorn::LayoutsTab", "W", "a zone's width"),
    QT_TRANSLATE_NOOP3("mavelorn::LayoutsTab", "H", "a zone's height"),
};
QString valueName(int i) {
    return QCoreApplication::translate("mavelorn::LayoutsTab", valueNames[i].name, valueNames[i].comment);
}

// A typed number: blanks (not line breaks) trimmed, digits with a decimal point or comma and a
// sign, read in the C locale; nothing else (no exponent, no "inf", no hexadecimal) is one.
std::optional<double> parseNumber(const QString& text) {
    QString t = text;
    auto isBlank = [](QChar c) {
        return c.isSpace() && c != '\n' && c != '\r' && c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x85);
    };
    while (!t.isEmpty() && isBlank(t.front())) t.remove(0, 1);
    while (!t.isEmpty() && isBlank(t.back())) t.chop(1);
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    if (!plain.match(t).hasMatch()) return std::nullopt;
    t.replace(',', '.');
    const std::string s = t.toStdString();
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, c);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// What the user typed for a name, without the blanks around it.
std::string trimmed(const std::string& typed) { return QString::fromStdString(typed).trimmed().toStdString(); }

// A dialog that answers by itself, with no one to change the name, must not be asked forever.
constexpr int maxNamingRounds = 20;

}  // namespace

namespace {
bool isUndo(const QKeyEvent* e) { return e->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z); }
bool isRedo(const QKeyEvent* e) {
    return e->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) || e->matches(QKeySequence::Redo);
}
}  // namespace

void LayoutsView::undo() { tab_->undo(); }
void LayoutsView::redo() { tab_->redo(); }

void LayoutsView::keyPressEvent(QKeyEvent* e) {
    if (isUndo(e)) return undo();
    if (isRedo(e)) return redo();
    TabView::keyPressEvent(e);
}

void ZoneField::undo() { tab_->undo(); }
void ZoneField::redo() { tab_->redo(); }

void ZoneField::keyPressEvent(QKeyEvent* e) {
    if (isUndo(e)) return undo();
    if (isRedo(e)) return redo();
    QLineEdit::keyPressEvent(e);
}

LayoutsTab::LayoutsTab(std::function<void()> refreshAll)
    : view_(new LayoutsView(this)), refreshAll_(std::move(refreshAll)) {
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
    deleteLayoutButton_ = makeButton(tr("Delete"), this, [this] { deleteLayout(); });
    auto* top = row({makeLabel(tr("Layout:")), popup_, makeButton(tr("Save as..."), this, [this] { saveLayout(); }),
                     deleteLayoutButton_});
    // With several monitors, the one whose layout the tab shows and edits, at the right.
    monitorLabel_ = makeLabel(tr("Monitor:"));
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
        self->changed();
        self->syncSelection();
        self->selectZone(self->selected_);
    };
    canvas->addWidget(editor_, 1);
    gridPopup_ = new QComboBox();
    gridPopup_->setMinimumWidth(90);
    for (const GridItem& g : gridItems) gridPopup_->addItem(tr(g.title), g.step);
    connect(gridPopup_, &QComboBox::activated, this, [this] { gridChosen(); });
    canvas->addSpacing(rowSpacing(view_));
    auto* gridRow = row({makeLabel(tr("Snap to grid:")), gridPopup_});
    exportButton_ = makeButton(tr("Export..."), this, [this] { exportLayout(); });
    importButton_ = makeButton(tr("Import..."), this, [this] { importLayout(); });
    gridRow->addWidget(exportButton_);
    gridRow->addWidget(importButton_);
    canvas->addLayout(gridRow);
    canvas->addWidget(
        makeWrap(tr("Click a zone to select it. Drag it to move, drag its edges or corners to resize. "
                    "Hold Shift to turn snapping off. Press Delete to remove the selected zone. The arrow "
                    "keys move it, Shift with an arrow resizes it.")));

    auto* zone = new QVBoxLayout;
    zone->setSpacing(rowSpacing(view_));
    body->addLayout(zone, 0);
    zone->addWidget(makeLabel(tr("Zone"), true, 14));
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

    enabledBox_ = new QCheckBox(tr("Enabled"));
    connect(enabledBox_, &QCheckBox::clicked, this, [this] { enabledToggled(); });
    zone->addWidget(enabledBox_);

    zone->addWidget(makeLabel(tr("Position and size (% of screen)"), false, 11, true));
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(rowSpacing(view_));
    for (int i = 0; i < 4; ++i) {
        auto* f = new ZoneField(this);
        // As wide as the tab was drawn with, or as the widest value, 33.33, needs in a larger font.
        f->setFixedWidth(std::max(76, f->fontMetrics().horizontalAdvance("100.00") + 2 * f->fontMetrics().height()));
        f->setProperty("tag", i);
        connect(f, &QLineEdit::textEdited, this, [this, i] {
            if (!editing_[i] && selected_ < static_cast<int>(EditedLayout::zones().size()))
                typingFrom_ = EditedLayout::zones()[static_cast<std::size_t>(selected_)];
            editing_[i] = true;
            controlTextDidChange();
        });
        connect(f, &QLineEdit::editingFinished, this, [this, i] {
            editing_[i] = false;
            controlTextDidEndEditing();
        });
        fields_[i] = f;
        QLabel* name = makeLabel(valueName(i));
        name->setBuddy(f);
        numbers->addWidget(name, i / 2, (i % 2) * 3);
        numbers->addWidget(f, i / 2, (i % 2) * 3 + 1);
    }
    numbers->setColumnMinimumWidth(2, 12);
    numbers->setColumnStretch(1, 1);
    numbers->setColumnStretch(4, 1);
    zone->addLayout(numbers);
    fieldMessage_ = makeWrap("", 11, false);
    setTone(fieldMessage_, TextTone::warning);
    fieldMessage_->hide();
    zone->addWidget(fieldMessage_);

    zone->addSpacing(rowSpacing(view_) / 2);
    zone->addWidget(makeLabel(tr("Shortcut for this zone"), false, 11, true));
    recorder_ = new RecorderButton();
    recorder_->setLeastWidth(150);
    // A recorded shortcut is a step before it is announced, which may refresh the tab.
    recorder_->beforeSave = weak(&LayoutsTab::recordStep);
    recorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    zone->addLayout(row({recorder_, makeButton(tr("Clear"), this, [this] { clearHotkey(); })}));
    zone->addSpacing(rowSpacing(view_));
    addZoneButton_ = makeButton(tr("Add zone"), this, [this] { addZone(); });
    zone->addLayout(row({addZoneButton_}));
    zone->addSpacing(rowSpacing(view_));
    auto* note =
        makeWrap(tr("Zones are percentages of the usable screen area (the screen less the panels and docks "
                    "that reserve space)."));
    // The column as wide as the tab was drawn with; its note wraps inside it.
    note->setMinimumWidth(230);
    zone->addWidget(note);
    zone->addSpacing(rowSpacing(view_));
    zone->addWidget(makeLabel(tr("Shortcut for this layout"), false, 11, true));
    layoutRecorder_ = new RecorderButton();
    layoutRecorder_->setLeastWidth(150);
    layoutRecorder_->beforeSave = weak(&LayoutsTab::recordStep);
    layoutRecorder_->onChange = weak(&LayoutsTab::refreshAllTabs);
    layoutClear_ = makeButton(tr("Clear"), this, [this] { clearLayoutShortcut(); });
    zone->addLayout(row({layoutRecorder_, layoutClear_}));
    zone->addStretch(1);
}

void LayoutsTab::refresh() {
    // What changed since the last step without the tab (the tray menu, a layout shortcut) is
    // no step of its own; a value being typed or a zone being dragged is the tab's own.
    const bool busy = std::any_of(editing_.begin(), editing_.end(), [](bool e) { return e; }) ||
                      editor_->mode().kind != ZoneEditorView::Mode::none;
    if (!busy) history_.rebase(LayoutsState::of(Store::shared()));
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
    popup_->addItem(qs(Presets::customName()), customTag);
    popup_->insertSeparator(popup_->count());
    popup_->setItemData(popup_->count() - 1, separatorTag);
    const auto& presets = Presets::all();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i)
        popup_->addItem(qs(Presets::shownName(presets[i].name)), i);
    const auto& mine = Store::shared().settings.userLayouts;
    if (!mine.empty()) {
        popup_->insertSeparator(popup_->count());
        popup_->setItemData(popup_->count() - 1, separatorTag);
        for (int j = 0; j < static_cast<int>(mine.size()); ++j)
            popup_->addItem(tr("Mine: %1").arg(qs(mine[j].name)), userLayoutTagBase + j);
    }
    syncSelection();
}

void LayoutsTab::syncSelection() {
    // The layout current there by name, so that of two with the same zones the chosen one shows.
    int tag = customTag;
    if (const auto current = CurrentLayout::named(EditedLayout::monitor ? EditedLayout::monitor->name : "")) {
        const auto& list = current->saved ? Store::shared().settings.userLayouts : Presets::all();
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[static_cast<std::size_t>(i)].name == current->name) {
                tag = current->saved ? userLayoutTagBase + i : i;
                break;
            }
    }
    popup_->setCurrentIndex(popup_->findData(tag));
    deleteLayoutButton_->setEnabled(tag > 999);
    const auto layout = shownLayout();
    if (layout) layoutRecorder_->configure(*layout);
    layoutRecorder_->setEnabled(layout.has_value());
    layoutClear_->setEnabled(layout.has_value());
    if (!layout) layoutRecorder_->setText(qs(KeyNames::describe(std::nullopt)));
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
        monitorPopup_->addItem(i == 0 ? tr("%1 (primary)").arg(name) : name, name);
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
    changed();
    refreshAllTabs();
}

void LayoutsTab::exportLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto shown = shownLayout();
    // Named as the tab shows it.
    const std::string name = shown ? LayoutNames::shown(*shown) : tr("Custom").toStdString();
    const auto path = d->chooseFileToSave(tr("Export layout").toStdString(), name + ".json");
    if (!path) return;
    const auto text = LayoutFile::write(Layout{name, EditedLayout::zones()});
    QSaveFile file(QString::fromStdString(*path));
    // Written whole or not at all: a half-written file would be a bad layout later.
    const bool ok = text && file.open(QIODevice::WriteOnly) &&
                    file.write(text->data(), static_cast<qint64>(text->size())) == static_cast<qint64>(text->size()) &&
                    file.commit();
    if (!ok)
        return showMessage(
            tr("The layout was not exported").toStdString(),
            tr("%1: %2")
                .arg(qs(*path), file.errorString().isEmpty() ? tr("cannot be written") : file.errorString())
                .toStdString());
    showMessage(tr("Layout exported").toStdString(),
                tr("\u201c%1\u201d was written to %2.").arg(qs(name), qs(*path)).toStdString());
}

void LayoutsTab::importLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    const auto path = d->chooseFileToOpen(tr("Import layout").toStdString());
    if (!path) return;
    auto refuse = [&](const std::string& problem) {
        showMessage(tr("The layout was not imported").toStdString(),
                    tr("%1: %2").arg(qs(*path), qs(problem)).toStdString());
    };
    const QFileInfo info(QString::fromStdString(*path));
    // A named pipe or a device would never end; only a regular file is read.
    if (!info.isFile()) return refuse((info.exists() ? tr("not a regular file.") : tr("no such file.")).toStdString());
    if (info.size() > static_cast<qint64>(LayoutFile::maxBytes))
        return refuse(LayoutFile::read(std::string(LayoutFile::maxBytes + 1, ' ')).problem);
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return refuse(tr("%1.").arg(file.errorString()).toStdString());
    const QByteArray bytes = file.read(static_cast<qint64>(LayoutFile::maxBytes) + 1);
    const auto read = LayoutFile::read(bytes.toStdString());
    if (!read.layout) return refuse(read.problem);

    // A new saved layout, current on the monitor shown: a name that a built-in or a saved layout
    // has gets a number, and the message says so.
    AppSettings& s = Store::shared().settings;
    const Layout layout{LayoutNames::freeName(read.layout->name, s.userLayouts), Presets::pad(read.layout->zones)};
    s.userLayouts.push_back(layout);
    (void)CurrentLayout::choose(EditedLayout::monitor, LayoutRef{true, layout.name});
    changed();
    selected_ = 0;
    refreshAllTabs();
    // Whole sentences, so that each language can put the names where it needs them.
    QString told;
    const QString name = qs(layout.name), asRead = qs(read.layout->name);
    if (EditedLayout::monitor) {
        const QString monitor = qs(EditedLayout::monitor->name);
        told = layout.name == read.layout->name
                   ? tr("\u201c%1\u201d is a saved layout now, and the layout of %2.").arg(name, monitor)
                   : tr("A layout named \u201c%1\u201d exists, so the imported one is called \u201c%2\u201d, and "
                        "the layout of %3.")
                         .arg(asRead, name, monitor);
    } else {
        told = layout.name == read.layout->name
                   ? tr("\u201c%1\u201d is a saved layout now, and the current one.").arg(name)
                   : tr("A layout named \u201c%1\u201d exists, so the imported one is called \u201c%2\u201d, and "
                        "the current one.")
                         .arg(asRead, name);
    }
    showMessage(tr("Layout imported").toStdString(), told.toStdString());
}

void LayoutsTab::layoutChosen() {
    const auto layout = shownLayout();
    if (!layout || !CurrentLayout::choose(EditedLayout::monitor, *layout)) return;
    changed();
    selected_ = 0;
    refresh();
    editor_->update();
}

void LayoutsTab::saveLayout() {
    Dialogs* d = services().dialogs;
    if (!d) return;
    d->activateApp();
    const QString ask = tr("Name for this layout:");
    const std::vector<std::string> saveOrCancel = {tr("Save").toStdString(), tr("Cancel").toStdString()};
    AlertSpec spec;
    spec.title = tr("Save layout").toStdString();
    spec.text = ask.toStdString();
    spec.buttons = saveOrCancel;
    spec.hasTextField = true;
    // The saved layout shown is offered, so that saving it again is one click.
    if (const auto shown = shownLayout(); shown && shown->saved) spec.fieldText = shown->name;
    AppSettings& s = Store::shared().settings;
    // Asked again until the name is one a layout may take, or the user cancels; a saved
    // layout's name replaces that layout once the user has said so.
    std::string replacing;
    for (int round = 0; round < maxNamingRounds; ++round) {
        const AlertAnswer answer = d->runAlert(spec);
        if (answer.button != 0) return;
        const std::string name = trimmed(answer.fieldText);
        spec.fieldText = answer.fieldText;
        spec.buttons = saveOrCancel;
        if (name.empty()) {
            spec.text = tr("A layout needs a name. %1").arg(ask).toStdString();
            continue;
        }
        // Else the tray menu, the popup and the commands would show another name than the one stored.
        if (const auto problem = LayoutName::problem(name)) {
            spec.text = tr("%1 Choose another name:").arg(qs(*problem)).toStdString();
            continue;
        }
        const LayoutNames::Holder holder = LayoutNames::holder(name, s.userLayouts);
        if (holder == LayoutNames::Holder::builtIn) {
            spec.text =
                tr("\u201c%1\u201d is the name of a built-in layout. Choose another name:").arg(qs(name)).toStdString();
            continue;
        }
        if (holder == LayoutNames::Holder::saved && name != replacing) {
            replacing = name;
            spec.text = tr("A saved layout is called \u201c%1\u201d. Replace gives it the zones shown now; or choose "
                           "another name:")
                            .arg(qs(name))
                            .toStdString();
            spec.buttons = {tr("Replace").toStdString(), tr("Cancel").toStdString()};
            continue;
        }
        const Layout layout{name, EditedLayout::zones()};
        const auto same =
            std::find_if(s.userLayouts.begin(), s.userLayouts.end(), [&](const Layout& l) { return l.name == name; });
        if (same != s.userLayouts.end())
            *same = layout;
        else
            s.userLayouts.push_back(layout);
        // The zones shown are that layout's now, also where a built-in one has the same.
        CurrentLayout::nameAs(EditedLayout::monitor, LayoutRef{true, name});
        changed();
        rebuildPopup();
        return;
    }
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
    changed();
    rebuildPopup();
}

void LayoutsTab::gridChosen() {
    Store::shared().settings.gridStep = gridPopup_->currentData().toDouble();
    changed(false);
}

void LayoutsTab::selectZone(int i) {
    if (i != selected_) fieldMessage_->hide();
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
    changed();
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
        changed();
        selected_ = i;
        editor_->update();
        syncSelection();
        selectZone(i);
        return;
    }
    showMessage(tr("All 9 zones are in use").toStdString(),
                tr("Remove a zone first (select it and press Delete).").toStdString());
}

void LayoutsTab::clearHotkey() {
    Store::shared().setBinding(std::nullopt, ActionID::zoneActions()[selected_]);
    changed();
    refreshAllTabs();
}

std::optional<Zone> LayoutsTab::typedZone(int i) {
    // The other values as they were when the typing began: a value refused now must not have
    // moved the zone on the way (typing 150 passes 15).
    const Zone& from = typingFrom_;
    const double least = ZoneEditorView::minimumSize;
    const double low[] = {0, 0, least, least};
    const double high[] = {100 - from.w, 100 - from.h, 100 - from.x, 100 - from.y};
    constexpr int others[] = {2, 3, 0, 1};
    const double otherValues[] = {from.w, from.h, from.x, from.y};
    const auto v = parseNumber(fields_[i]->text());
    // Values as the fields show them (two decimals) count as the bound they were rounded from.
    constexpr double shown = 0.005;
    if (v && *v >= low[i] - shown && *v <= high[i] + shown) {
        fieldMessage_->hide();
        Zone z = from;
        double* values[] = {&z.x, &z.y, &z.w, &z.h};
        *values[i] = std::clamp(*v, low[i], high[i]);
        return z;
    }
    const QString name = valueName(i), from_ = qs(fmtNum(low[i])), most = qs(fmtNum(high[i]));
    // The far bound follows from another value unless the zone reaches the edge anyway.
    if (i >= 2 ? otherValues[i] > 0 : true)
        //: %1 is a value's name, %2 and %3 its bounds, %4 the other value that sets the far bound, %5 that value.
        fieldMessage_->setText(tr("%1 can be from %2 to %3, since %4 is %5.")
                                   .arg(name, from_, most, valueName(others[i]), qs(fmtNum(otherValues[i]))));
    else
        fieldMessage_->setText(tr("%1 can be from %2 to %3.").arg(name, from_, most));
    fieldMessage_->show();
    return std::nullopt;
}

void LayoutsTab::controlTextDidChange() {
    if (selected_ >= static_cast<int>(EditedLayout::zones().size())) return;
    auto& zones = EditedLayout::edit();
    for (int i = 0; i < 4; ++i) {
        if (!editing_[i]) continue;
        // A refused value leaves the zone as it was before the typing, and the message says why.
        zones[selected_] = typedZone(i).value_or(typingFrom_);
    }
    Store::shared().save();
    editor_->update();
}

void LayoutsTab::controlTextDidEndEditing() {
    changed();
    syncSelection();
    refreshFields();
}

void LayoutsTab::recordStep() { history_.record(LayoutsState::of(Store::shared()), place()); }

void LayoutsTab::changed(bool announce) {
    recordStep();
    if (announce)
        Store::shared().saveAndNotify();
    else
        Store::shared().save();
}

LayoutsPlace LayoutsTab::place() const {
    LayoutsPlace p;
    if (EditedLayout::monitor) p.monitor = EditedLayout::monitor->name;
    p.zone = selected_;
    return p;
}

void LayoutsTab::undo() {
    // A value being typed is a change made first: undone, it goes.
    if (std::any_of(editing_.begin(), editing_.end(), [](bool e) { return e; })) {
        editing_ = {};
        changed();
    }
    if (auto where = history_.undo(Store::shared())) {
        Store::shared().saveAndNotify();
        showPlace(*where);
    }
}

void LayoutsTab::redo() {
    if (auto where = history_.redo(Store::shared())) {
        Store::shared().saveAndNotify();
        showPlace(*where);
    }
}

void LayoutsTab::showPlace(const LayoutsPlace& where) {
    // The monitor and zone the step was made on, where they are still there.
    if (where.monitor)
        for (const Screen& s : services().screens ? services().screens->screens() : std::vector<Screen>{})
            if (s.name == *where.monitor) EditedLayout::monitor = s;
    selected_ = where.zone;
    fieldMessage_->hide();
    refreshAllTabs();
    editor_->update();
}

void LayoutsTab::refreshAllTabs() {
    // Standing alone (before the window adopts the tab) the tab still shows what it changed.
    if (refreshAll_)
        refreshAll_();
    else
        refresh();
}

}  // namespace mavelorn
