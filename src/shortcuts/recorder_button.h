// SPDX-License-Identifier: MIT
// The push button that shows one action's shortcut and records a new one from the next key press.
#pragma once

#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "model/action_id.h"
#include "model/layout_settings.h"
#include "seams/keys.h"

namespace mavelorn {

class RecorderButton : public QPushButton {
    Q_OBJECT
public:
    // The texts it shows, in English; the button shows them in the user's language.
    static constexpr const char* pressKeysText = QT_TR_NOOP("Press keys...");
    static constexpr const char* needModifierText = QT_TR_NOOP("Add Ctrl, Alt or Super");
    static constexpr const char* takenText = QT_TR_NOOP("Taken by another program");
    static constexpr const char* unusableKeyText = QT_TR_NOOP("This key can't be used");
    static constexpr const char* keptText = QT_TR_NOOP("Kept by the system");
    static constexpr double flashSeconds = 1.3;
    static constexpr KeyCode escapeKey = 1;  // KEY_ESC

    explicit RecorderButton(QWidget* parent = nullptr);
    ~RecorderButton() override;

    // Ends any recording, then shows and records the shortcut of action.
    void configure(ActionID action);
    // The same for a layout's shortcut.
    void configure(const LayoutRef& layout);
    // Shows the action's stored shortcut, unless recording.
    void refresh();
    // The click: starts a recording, or ends the one that runs.
    void toggle();

    // Wide enough for a long combination ("Ctrl+Alt+Super+Page Down", in the user's words) in the button's font,
    // whichever it shows now, so that the column of recorders does not jump or cut one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // At least this wide, as the tab was drawn (a minimum width set on the widget would stand in
    // for the hint, and a longer combination in a larger font would be cut).
    void setLeastWidth(int width) {
        least_ = width;
        updateGeometry();
    }

    ActionID actionID() const { return actionID_; }
    // The layout whose shortcut is shown, when configured for one.
    const std::optional<LayoutRef>& layout() const { return layout_; }
    bool recording() const { return recording_; }
    // Called once a new shortcut is in the store, before it is saved and announced.
    std::function<void()> beforeSave;
    // Called after a new shortcut has been stored.
    std::function<void()> onChange;

private:
    void startRecording();
    void stopRecording();
    void flash(const QString& text);
    // The key monitor's work; false swallows the event.
    bool handleKey(const KeyPress& press);

    // The shortcut shown now, and the text of whatever else holds a combination.
    std::optional<Shortcut> current() const;
    std::optional<std::string> holder(const Shortcut& s) const;

    ActionID actionID_ = ActionID::zone1;
    std::optional<LayoutRef> layout_;
    std::optional<std::uint64_t> monitor_;
    bool recording_ = false;
    int least_ = 0;
};

}  // namespace mavelorn
