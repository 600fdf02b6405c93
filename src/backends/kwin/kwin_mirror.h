// SPDX-License-Identifier: MIT
// What the bridge inside KWin has reported: windows, outputs, focus, stacking and moves, with the
// window keys the seams hand out. Plain data, fed one report at a time.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/accessibility.h"
#include "seams/accessibility_books.h"

namespace mavelorn::kwin {

enum class WindowKind { normal, dialog, utility, splash, other };

struct WindowRecord {
    std::string id;     // KWin's own identifier of the window
    std::uint64_t key;  // the element reference handed out for it (counting up from 1), never reused
    Pid pid = 0;
    std::string resourceClass;
    std::string title;
    Rect frame;  // KWin's global coordinates
    WindowKind kind = WindowKind::other;
    bool transient = false;
    bool minimized = false;
    bool fullScreen = false;
    bool skipTaskbar = false;
    bool keepAbove = false;
    bool keepBelow = false;
    bool onCurrentDesktop = true;
    double opacity = 1;
    std::uint64_t xid = 0, frameXid = 0;  // X window ids of an Xwayland window, 0 for a Wayland one
};

struct OutputRecord {
    std::string name;
    Rect frame;   // global coordinates
    Rect usable;  // less panels
};

// What a report changed, for the listeners of the main thread.
struct Notice {
    enum Kind { hello, windowAdded, windowGone, activated, outputs, moveStart, moveStep, moveEnd, key } kind = hello;
    std::uint64_t window = 0;  // key of the window concerned, 0 for none
    Pid pid = 0;
    Point cursor;      // global coordinates, for moves
    std::string name;  // of a shortcut
};

class Mirror {
public:
    // Applies one report; a report that cannot be read changes nothing and yields nothing.
    std::vector<Notice> apply(const nlohmann::json& report);
    // Forgets everything, as when KWin goes away; keys already handed out stay dead.
    void clear();

    bool live() const { return live_; }
    int api() const { return api_; }
    const std::string& token() const { return token_; }

    const WindowRecord* window(std::uint64_t key) const;
    const WindowRecord* windowById(const std::string& id) const;
    // Stacking order, topmost first; windows not yet placed in it follow.
    std::vector<const WindowRecord*> topFirst() const;
    const std::vector<OutputRecord>& outputs() const { return outputs_; }
    // 0 while the active window is not known (KWin may name it before it reports it).
    std::uint64_t activeWindow() const;
    std::optional<std::uint64_t> movingWindow() const { return moving_; }
    Point cursor() const { return cursor_; }

    // Replaces a window's record with one the bridge gave as a command's answer.
    void update(const nlohmann::json& record);

private:
    std::optional<Notice> upsert(const nlohmann::json& w);
    std::uint64_t keyFor(const std::string& id);

    bool live_ = false;
    int api_ = 0;
    std::string token_;
    std::map<std::uint64_t, WindowRecord> windows_;
    std::map<std::string, std::uint64_t> keys_;  // KWin id to key
    std::vector<std::string> stacking_;          // bottom first
    std::vector<OutputRecord> outputs_;
    std::string activeId_;
    std::optional<std::uint64_t> moving_;
    Point cursor_;
    std::uint64_t nextKey_ = 0;
};

}  // namespace mavelorn::kwin
