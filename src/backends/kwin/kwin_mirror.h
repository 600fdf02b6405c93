// SPDX-License-Identifier: MIT
// What the bridge inside KWin has reported: windows with their facts, outputs, focus, stacking
// and moves, with the window ids the seams hand out. Plain data, fed one report at a time.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/windows.h"

namespace mavelorn::kwin {

struct WindowRecord {
    std::string id;     // KWin's own identifier of the window
    WindowFacts facts;  // facts.id is the WindowId handed out for it (counting up from 1), never reused
    std::uint64_t xid = 0, frameXid = 0;  // X window ids of an Xwayland window, 0 for a Wayland one
    bool onCurrentDesktop = true;
    bool skipTaskbar = false;
};

struct OutputRecord {
    std::string name;
    Rect frame;   // desktop coordinates
    Rect usable;  // less panels
    friend bool operator==(const OutputRecord&, const OutputRecord&) = default;
};

// What a report changed, for the listeners of the main thread; key is the press of a shortcut,
// which comes as a call of its own.
struct Notice {
    enum Kind {
        hello,
        windowAdded,
        windowGone,
        activated,
        outputs,
        moveStart,
        moveStep,
        moveEnd,
        key,
        desktop
    } kind = hello;
    WindowId window = 0;  // the window concerned, 0 for none
    Pid pid = 0;
    Point cursor;                              // desktop coordinates, for moves
    std::string name;                          // of a shortcut
    bool resize = false;                       // a move's start: the user resizes the window rather than moves it
    std::optional<Rect> frame = std::nullopt;  // a move's step or end: the window's frame then
};

class Mirror {
public:
    // Applies one report; a report that cannot be read changes nothing and yields nothing.
    std::vector<Notice> apply(const nlohmann::json& report);
    // Forgets everything, as when KWin goes away; ids already handed out stay dead.
    void clear();

    bool live() const { return live_; }
    int api() const { return api_; }
    const std::string& token() const { return token_; }

    const WindowRecord* window(WindowId id) const;
    const WindowRecord* windowByKWinId(const std::string& id) const;
    // Stacking order, topmost first; windows not yet placed in it follow.
    std::vector<const WindowRecord*> topFirst() const;
    const std::vector<OutputRecord>& outputs() const { return outputs_; }
    // 0 while the active window is not known (KWin may name it before it reports it).
    WindowId activeWindow() const;
    std::optional<WindowId> movingWindow() const { return moving_; }
    // The window's frame when the move under way began.
    Rect moveStartFrame() const { return moveStart_; }
    Point cursor() const { return cursor_; }
    // The workspace KWin shows, from 0; absent before the bridge said or where it has none.
    std::optional<int> desktop() const { return desktop_; }

    // Replaces a window's record with one the bridge gave as a command's answer; false when the
    // record names no window the mirror knows.
    bool update(const nlohmann::json& record);

private:
    std::optional<Notice> upsert(const nlohmann::json& w);
    WindowId idFor(const std::string& kwinId);

    bool live_ = false;
    int api_ = 0;
    std::string token_;
    std::map<WindowId, WindowRecord> windows_;
    std::map<std::string, WindowId> ids_;  // KWin's id to ours
    std::vector<std::string> stacking_;    // bottom first
    std::vector<OutputRecord> outputs_;
    std::string activeId_;
    std::optional<WindowId> moving_;
    Rect moveStart_;
    Point cursor_;
    std::optional<int> desktop_;
    WindowId nextId_ = 0;
};

}  // namespace mavelorn::kwin
