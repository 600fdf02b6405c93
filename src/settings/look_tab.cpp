// SPDX-License-Identifier: MIT
// Building the Appearance tab and its handlers; each control writes the look at once.
#include "settings/look_tab.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "model/current_layout.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "seams/services.h"

namespace mavelorn {

namespace {

constexpr double previewSeconds = 1.5;

QColor qColour(const Rgb& c) { return QColor(c.r, c.g, c.b); }

Rgb rgb(const QColor& c) {
    const QColor r = c.toRgb();
    return {static_cast<std::uint8_t>(r.red()), static_cast<std::uint8_t>(r.green()),
            static_cast<std::uint8_t>(r.blue())};
}

// The desktop's accent, as the overlay takes it when no colour is chosen.
QColor accent(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Highlight); }

LookTab::ColourChooser dialogChooser(QWidget* parent) {
    return [parent](const Rgb& current, const QString& title) -> std::optional<Rgb> {
        const QColor chosen = QColorDialog::getColor(qColour(current), parent, title);
        if (!chosen.isValid()) return std::nullopt;
        return rgb(chosen);
    };
}

}  // namespace

LookTab::LookTab() : view_(new TabView) { build(); }

// The view may sit in the settings window by now; deleting it takes it out of there too.
LookTab::~LookTab() { delete view_.data(); }

void LookTab::build() {
    auto section = [](const QString& text) { return makeLabel(text, true, 14); };
    auto button = [this](const QString& text, void (LookTab::*action)()) {
        return makeButton(text, this, [this, action] { (this->*action)(); });
    };
    auto checkbox = [this](const QString& text, void (LookTab::*action)()) {
        auto* b = new QCheckBox(text);
        connect(b, &QCheckBox::clicked, this, [this, action] { (this->*action)(); });
        return b;
    };

    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 14, 20, 12);
    root->setSpacing(rowSpacing(view_));
    root->addWidget(section(tr("Zones while dragging")));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(rowSpacing(view_));
    zoneButton_ = button("", &LookTab::chooseZoneColour);
    highlightButton_ = button("", &LookTab::chooseHighlightColour);
    zoneButton_->setAccessibleName(tr("Zone colour"));
    highlightButton_->setAccessibleName(tr("Highlight colour"));
    grid->addWidget(makeLabel(tr("Zone colour")), 0, 0);
    grid->addWidget(zoneButton_, 0, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(tr("Highlight colour")), 1, 0);
    grid->addWidget(highlightButton_, 1, 1, Qt::AlignLeft);
    accentButton_ = button(tr("Use the desktop's colours"), &LookTab::useAccent);
    grid->addWidget(accentButton_, 2, 1, Qt::AlignLeft);
    // A swatch must not make a colour button lower than a button of text alone.
    for (QPushButton* b : {zoneButton_, highlightButton_}) b->setMinimumHeight(accentButton_->sizeHint().height());

    opacitySlider_ = new QSlider(Qt::Horizontal);
    opacitySlider_->setRange(0, 100);
    opacitySlider_->setSingleStep(5);
    opacitySlider_->setPageStep(10);
    opacitySlider_->setAccessibleName(tr("Opacity"));
    opacityLabel_ = makeLabel("100 %", false, 13, true);
    opacityLabel_->setMinimumWidth(opacityLabel_->fontMetrics().horizontalAdvance("100 %") + 4);
    connect(opacitySlider_, &QSlider::valueChanged, this, [this] { opacityChanged(); });
    grid->addWidget(makeLabel(tr("Opacity")), 3, 0);
    grid->addWidget(opacitySlider_, 3, 1);
    grid->addWidget(opacityLabel_, 3, 2);
    // The slider keeps a reasonable length; the room beyond stays empty.
    opacitySlider_->setMinimumWidth(opacitySlider_->fontMetrics().horizontalAdvance("0") * 30);
    grid->setColumnStretch(3, 1);
    root->addLayout(grid);

    numbersBox_ = checkbox(tr("Show zone numbers"), &LookTab::numbersToggled);
    everyMonitorBox_ = checkbox(tr("Show zones on every monitor"), &LookTab::everyMonitorToggled);
    root->addWidget(numbersBox_);
    root->addWidget(everyMonitorBox_);
    root->addWidget(makeWrap(tr("Without a compositor the zones are drawn as outlines in the same colours.")));
    previewButton_ = button(tr("Preview"), &LookTab::preview);
    previewButton_->setToolTip(tr("Shows the zones of this monitor for a moment"));
    root->addLayout(row({previewButton_}));
    root->addStretch(1);
    chooser_ = dialogChooser(view_);
    refresh();
}

void LookTab::showColour(QPushButton* button, const std::optional<Rgb>& colour) {
    const QColor c = colour ? qColour(*colour) : accent(view_);
    const int side = button->fontMetrics().height();
    QPixmap swatch(side * 2, side);
    swatch.fill(c);
    QPainter p(&swatch);
    p.setPen(button->palette().color(QPalette::WindowText));
    p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    p.end();
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setText(colour ? c.name() : tr("Desktop colour"));
}

void LookTab::refresh() {
    const LayoutSettings& more = Store::shared().layouts;
    const OverlayStyle& style = more.overlay;
    showColour(zoneButton_, style.zone);
    showColour(highlightButton_, style.highlight);
    accentButton_->setEnabled(style.zone || style.highlight);
    {
        const QSignalBlocker quiet(opacitySlider_);
        opacitySlider_->setValue(static_cast<int>(std::lround(style.opacity * 100)));
    }
    opacityLabel_->setText(QString::number(opacitySlider_->value()) + " %");
    numbersBox_->setChecked(style.numbers);
    everyMonitorBox_->setChecked(more.overlayOnEveryMonitor);
    // Only worth a choice where there is more than one monitor.
    const Screens* screens = services().screens;
    everyMonitorBox_->setEnabled(!screens || screens->screens().size() > 1 || more.overlayOnEveryMonitor);
}

void LookTab::changed(const OverlayStyle& style) {
    Store::shared().layouts.overlay = style;
    Store::shared().save();
    refresh();
}

void LookTab::choose(std::optional<Rgb> OverlayStyle::*which, const QString& title) {
    OverlayStyle style = Store::shared().layouts.overlay;
    const Rgb current = style.*which ? *(style.*which) : rgb(accent(view_));
    const auto chosen = chooser_ ? chooser_(current, title) : std::nullopt;
    if (!chosen) return;
    style.*which = chosen;
    changed(style);
}

void LookTab::chooseZoneColour() { choose(&OverlayStyle::zone, tr("Zone colour")); }

void LookTab::chooseHighlightColour() { choose(&OverlayStyle::highlight, tr("Highlight colour")); }

void LookTab::useAccent() {
    OverlayStyle style = Store::shared().layouts.overlay;
    style.zone.reset();
    style.highlight.reset();
    changed(style);
}

void LookTab::opacityChanged() {
    OverlayStyle style = Store::shared().layouts.overlay;
    style.opacity = opacitySlider_->value() / 100.0;
    changed(style);
}

void LookTab::numbersToggled() {
    OverlayStyle style = Store::shared().layouts.overlay;
    style.numbers = numbersBox_->isChecked();
    changed(style);
}

void LookTab::everyMonitorToggled() {
    Store::shared().layouts.overlayOnEveryMonitor = everyMonitorBox_->isChecked();
    Store::shared().save();
    refresh();
}

void LookTab::preview() {
    const auto on = LayoutSwitch::targetScreen();
    if (!on) return;
    auto items = LayoutSwitch::zoneItems(CurrentLayout::zones(*on), *on);
    if (items.empty()) return;
    items.front().highlighted = true;  // so the highlight colour shows too
    LayoutSwitch::flash(*on, items, previewSeconds);
}

}  // namespace mavelorn
