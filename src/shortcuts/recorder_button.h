// SPDX-License-Identifier: MIT
// The push button that shows one action's shortcut and records a new one from the next key press.
#pragma once

#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "model/action_id.h"
#include "platform/event_monitors.h"

namespace mavelorn {

class RecorderButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr const char* pressKeysText = "Press keys...";
    static constexpr const char* needModifierText = "Add Ctrl, Alt or Super";
    static constexpr const char* inUsePrefix = "In use: ";
    static constexpr const char* takenText = "Taken by another program";
    static constexpr const char* unusableKeyText = "This key can't be used";
    static constexpr double flashSeconds = 1.3;
    static constexpr std::int64_t escapeKeyCode = 53;

    explicit RecorderButton(QWidget* parent = nullptr);
    ~RecorderButton() override;

    // Ends any recording, then shows and records the shortcut of action.
    void configure(ActionID action);
    // Shows the action's stored shortcut, unless recording.
    void refresh();
    // The click: starts a recording, or ends the one that runs.
    void toggle();

    ActionID actionID() const { return actionID_; }
    bool recording() const { return recording_; }
    // Called after a new shortcut has been stored.
    std::function<void()> onChange;

private:
    void startRecording();
    void stopRecording();
    void flash(const std::string& text);
    // The key monitor's work; false swallows the event.
    bool handleKey(const KeyEvent& event);

    ActionID actionID_ = ActionID::zone1;
    std::optional<MonitorToken> monitor_;
    bool recording_ = false;
};

}  // namespace mavelorn
