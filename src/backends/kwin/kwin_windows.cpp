// SPDX-License-Identifier: MIT
// Reads never leave the process: the bridge keeps the mirror current. A new frame goes to KWin as
// one command and returns with the frame the window took, or after a short bound.
#include "backends/kwin/kwin_windows.h"

#include <algorithm>
#include <cmath>

#include "backends/kwin/kwin_log.h"

namespace mavelorn::kwin {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// KWin's geometry is whole pixels; a size is at least one.
long pixels(double v) { return std::lround(std::clamp(v, -1e9, 1e9)); }

}  // namespace

std::optional<WindowFacts> KWinWindows::facts(WindowId window) {
    return link_.read([&](const Mirror& m) -> std::optional<WindowFacts> {
        const WindowRecord* w = ask(m).other(window);
        if (!w) return std::nullopt;
        return w->facts;
    });
}

std::optional<Rect> KWinWindows::frame(WindowId window) {
    return link_.read([&](const Mirror& m) -> std::optional<Rect> {
        const WindowRecord* w = ask(m).other(window);
        if (!w) return std::nullopt;
        return w->facts.frame;
    });
}

std::optional<WindowId> KWinWindows::focused() {
    return link_.read([&](const Mirror& m) { return ask(m).focused(); });
}

std::optional<WindowId> KWinWindows::at(Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return link_.read([&](const Mirror& m) { return ask(m).at(p); });
}

bool KWinWindows::frontToBack(const std::function<bool(const WindowFacts&)>& visit) {
    // Copied out first: the visitor may ask the seam again.
    std::optional<std::vector<WindowFacts>> list = link_.read([&](const Mirror& m) {
        std::optional<std::vector<WindowFacts>> out;
        if (!m.live()) return out;
        out.emplace();
        for (const WindowRecord* w : ask(m).frontToBack()) out->push_back(w->facts);
        return out;
    });
    if (!list) return false;
    for (const WindowFacts& f : *list)
        if (!visit(f)) break;
    return true;
}

std::vector<WindowId> KWinWindows::windowsOf(Pid pid) {
    return link_.read([&](const Mirror& m) { return ask(m).windowsOf(pid); });
}

std::optional<WindowId> KWinWindows::byUserId(std::uint64_t id) {
    const auto byId = link_.read([&](const Mirror& m) { return ask(m).byXid(id); });
    if (byId || !id || !xWindowNamer) return byId;
    const auto name = xWindowNamer(id);
    if (!name) return std::nullopt;
    return link_.read([&](const Mirror& m) { return ask(m).byXName(name->pid, name->title, name->appClass); });
}

std::optional<Rect> KWinWindows::setFrame(WindowId window, const Rect& f) {
    if (!finite(f)) return std::nullopt;
    const auto kwinId = link_.read([&](const Mirror& m) -> std::optional<std::string> {
        const WindowRecord* w = ask(m).other(window);
        if (!w) return std::nullopt;
        return w->id;
    });
    if (!kwinId) return std::nullopt;
    // The bridge restores a maximised or full-screen window, sets the whole frame at once and
    // answers once the window has it (a Wayland client takes it in its next frame).
    const nlohmann::json c = {{"op", "frame"},
                              {"id", *kwinId},
                              {"x", pixels(f.x)},
                              {"y", pixels(f.y)},
                              {"w", std::max(1L, pixels(f.width))},
                              {"h", std::max(1L, pixels(f.height))}};
    const Link::Asked a = link_.ask(c, settleBound);
    if (!a.sent) return std::nullopt;
    if (a.reply && !a.reply->value("ok", false)) return std::nullopt;  // KWin has no such window now
    if (a.reply)
        unsettled_.erase(window);
    else
        unsettled_.insert(window);
    // Without an answer in time the window may still take the frame; what it has now is what
    // the mirror shows.
    return frame(window);
}

void KWinWindows::requestFrame(WindowId window, const Rect& f) {
    if (!finite(f)) return;
    const auto kwinId = link_.read([&](const Mirror& m) -> std::optional<std::string> {
        const WindowRecord* w = ask(m).other(window);
        if (!w) return std::nullopt;
        return w->id;
    });
    if (!kwinId) return;
    (void)link_.send({{"op", "frame"},
                      {"passing", true},
                      {"id", *kwinId},
                      {"x", pixels(f.x)},
                      {"y", pixels(f.y)},
                      {"w", std::max(1L, pixels(f.width))},
                      {"h", std::max(1L, pixels(f.height))}});
}

bool KWinWindows::activate(WindowId window) {
    const auto kwinId = link_.read([&](const Mirror& m) -> std::optional<std::string> {
        const WindowRecord* w = ask(m).other(window);
        if (!w) return std::nullopt;
        return w->id;
    });
    if (!kwinId) return false;
    const Link::Asked a = link_.ask({{"op", "activate"}, {"id", *kwinId}}, settleBound);
    if (!a.sent) return false;
    return !a.reply || a.reply->value("ok", false);
}

void KWinWindows::tell(const WindowNotice& n) {
    const auto due = handlers_;
    for (const auto& h : due) h(n);
}

void KWinWindows::noticed(const Notice& n) {
    switch (n.kind) {
        case Notice::windowAdded:
            if (n.pid != ownPid_) tell({WindowNotice::came, n.window});
            break;
        case Notice::windowGone:
            if (n.pid != ownPid_) tell({WindowNotice::went, n.window});
            break;
        case Notice::hello:
        case Notice::activated: {
            const WindowId now = focused().value_or(0);
            if (now == focused_) break;
            focused_ = now;
            tell({WindowNotice::focused, now});
            break;
        }
        default:
            break;
    }
}

}  // namespace mavelorn::kwin
