// SPDX-License-Identifier: MIT
// The Appearance tab: the colours, strength and numbers of the zones shown while dragging, and
// whether every monitor shows its zones.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <optional>

#include "kit/controls_kit.h"
#include "seams/overlay.h"

namespace mavelorn {

class LookTab : public QObject {
    Q_OBJECT
public:
    // Asks the user for a colour, starting at the one given; none when the user cancels.
    using ColourChooser = std::function<std::optional<Rgb>(const Rgb& current, const QString& title)>;

    LookTab();
    ~LookTab() override;

    // Copies the stored look into the controls.
    void refresh();
    // The dialog the colour buttons open (a colour dialog unless set, as tests do).
    void setColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // Control actions.
    void chooseZoneColour();
    void chooseHighlightColour();
    void useAccent();
    void opacityChanged();
    void numbersToggled();
    void everyMonitorToggled();
    void preview();

    TabView* view() const { return view_; }
    QPushButton* zoneButton() const { return zoneButton_; }
    QPushButton* highlightButton() const { return highlightButton_; }
    QPushButton* accentButton() const { return accentButton_; }
    QSlider* opacitySlider() const { return opacitySlider_; }
    QLabel* opacityLabel() const { return opacityLabel_; }
    QCheckBox* numbersBox() const { return numbersBox_; }
    QCheckBox* everyMonitorBox() const { return everyMonitorBox_; }
    QPushButton* previewButton() const { return previewButton_; }

private:
    void build();
    void choose(std::optional<Rgb> OverlayStyle::*which, const QString& title);
    void changed(const OverlayStyle& style);
    void showColour(QPushButton* button, const std::optional<Rgb>& colour);

    QPointer<TabView> view_;
    QPushButton* zoneButton_ = nullptr;
    QPushButton* highlightButton_ = nullptr;
    QPushButton* accentButton_ = nullptr;
    QSlider* opacitySlider_ = nullptr;
    QLabel* opacityLabel_ = nullptr;
    QCheckBox* numbersBox_ = nullptr;
    QCheckBox* everyMonitorBox_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    ColourChooser chooser_;
};

}  // namespace mavelorn
