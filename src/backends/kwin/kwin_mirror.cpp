// SPDX-License-Identifier: MIT
// Reads the bridge's reports into the mirror; anything malformed is dropped whole.
#include "backends/kwin/kwin_mirror.h"

#include <algorithm>
#include <cmath>

namespace mavelorn::kwin {

namespace {

using json = nlohmann::json;

double number(const json& o, const char* key, double fallback = 0) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

// A size or count: never negative.
double measure(const json& o, const char* key) { return std::max(0.0, number(o, key)); }

bool flag(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A workspace number the bridge gave: none when it is missing or no whole number from 0.
std::optional<int> desktopFrom(const json& o) {
    const double n = number(o, o.contains("desk") ? "desk" : "n", -1);
    if (n < 0 || n > 100000 || n != std::floor(n)) return std::nullopt;
    return static_cast<int>(n);
}

Rect rect(const json& o, const char* x = "x", const char* y = "y", const char* w = "w", const char* h = "h") {
    return {number(o, x), number(o, y), measure(o, w), measure(o, h)};
}

// The names the bridge gives KWin's window types.
WindowKind kindFrom(const std::string& k) {
    static const std::map<std::string, WindowKind> kinds = {
        {"normal", WindowKind::normal}, {"dialog", WindowKind::dialog},  {"utility", WindowKind::utility},
        {"menu", WindowKind::menu},     {"splash", WindowKind::splash},  {"notification", WindowKind::notification},
        {"dock", WindowKind::dock},     {"desktop", WindowKind::desktop}};
    auto it = kinds.find(k);
    return it == kinds.end() ? WindowKind::normal : it->second;
}

std::optional<OutputRecord> outputFrom(const json& o) {
    if (!o.is_object()) return std::nullopt;
    OutputRecord r;
    r.name = text(o, "name");
    r.frame = rect(o);
    r.usable = rect(o, "ux", "uy", "uw", "uh");
    if (r.frame.width <= 0 || r.frame.height <= 0) return std::nullopt;
    // An area outside its output (KWin without panels gives the output itself) is the output.
    if (r.usable.width <= 0 || r.usable.height <= 0) r.usable = r.frame;
    return r;
}

std::vector<std::string> idList(const json& ids) {
    std::vector<std::string> out;
    for (const json& id : ids)
        if (id.is_string()) out.push_back(id.get<std::string>());
    return out;
}

}  // namespace

WindowId Mirror::idFor(const std::string& kwinId) {
    auto it = ids_.find(kwinId);
    if (it != ids_.end()) return it->second;
    const WindowId id = ++nextId_;
    ids_[kwinId] = id;
    return id;
}

std::optional<Notice> Mirror::upsert(const json& w) {
    if (!w.is_object()) return std::nullopt;
    const std::string kwinId = text(w, "id");
    if (kwinId.empty()) return std::nullopt;
    const bool known = ids_.count(kwinId) != 0;
    WindowRecord r;
    r.id = kwinId;
    WindowFacts& f = r.facts;
    f.id = idFor(kwinId);
    if (const double pid = number(w, "pid"); pid > 0 && pid <= 0x7fffffff) f.pid = static_cast<Pid>(pid);
    f.appClass = text(w, "cls");
    f.instance = text(w, "name");
    f.title = text(w, "title");
    f.kind = kindFrom(text(w, "kind"));
    f.transient = flag(w, "transient");
    f.minimized = flag(w, "minimized");
    f.fullscreen = flag(w, "fullScreen");
    f.maximized = flag(w, "maximized");
    f.above = flag(w, "keepAbove");
    f.below = flag(w, "keepBelow");
    f.opacity = std::clamp(number(w, "opacity", 1), 0.0, 1.0);
    f.frame = rect(w);
    f.hints.minimum = {measure(w, "minW"), measure(w, "minH")};
    f.hints.increment = {measure(w, "incW"), measure(w, "incH")};
    f.hints.base = {measure(w, "baseW"), measure(w, "baseH")};
    r.skipTaskbar = flag(w, "skipTaskbar");
    r.onCurrentDesktop = w.contains("desk") ? flag(w, "desk") : true;
    r.xid = static_cast<std::uint64_t>(std::min(measure(w, "xid"), 4294967295.0));
    r.frameXid = static_cast<std::uint64_t>(std::min(measure(w, "frameXid"), 4294967295.0));
    const WindowId id = f.id;
    const Pid pid = f.pid.value_or(0);
    windows_[id] = std::move(r);
    if (known) return std::nullopt;
    return Notice{Notice::windowAdded, id, pid, {}, {}, false, {}};
}

bool Mirror::update(const json& record) {
    if (!record.is_object() || !ids_.count(text(record, "id"))) return false;
    upsert(record);
    return true;
}

std::vector<Notice> Mirror::apply(const json& report) {
    std::vector<Notice> out;
    if (!report.is_object()) return out;
    const std::string k = text(report, "k");
    if (k == "hello") {
        // A new bridge: what an earlier one said is replaced, and windows it no longer lists are gone.
        const auto& list = report.value("windows", json::array());
        if (!list.is_array()) return out;
        std::map<WindowId, WindowRecord> before;
        before.swap(windows_);
        for (const json& w : list)
            if (auto n = upsert(w)) out.push_back(*n);
        for (const auto& [id, r] : before)
            if (!windows_.count(id)) {
                ids_.erase(r.id);
                out.push_back({Notice::windowGone, id, r.facts.pid.value_or(0), {}, {}, false, {}});
            }
        outputs_.clear();
        for (const json& o : report.value("outputs", json::array()))
            if (auto r = outputFrom(o)) outputs_.push_back(*r);
        stacking_ = idList(report.value("stack", json::array()));
        activeId_ = text(report, "active");
        cursor_ = {number(report, "cx"), number(report, "cy")};
        api_ = static_cast<int>(number(report, "api"));
        token_ = text(report, "token");
        desktop_ = desktopFrom(report);
        moving_.reset();
        live_ = true;
        out.insert(out.begin(), Notice{Notice::hello, 0, 0, cursor_, {}, false, {}});
        return out;
    }
    if (!live_) return out;  // reports of a bridge that has not said hello are not ours yet
    if (k == "win") {
        if (auto n = upsert(report.value("w", json::object()))) out.push_back(*n);
    } else if (k == "gone") {
        auto it = ids_.find(text(report, "id"));
        if (it == ids_.end()) return out;
        const WindowId id = it->second;
        const Pid pid = windows_.count(id) ? windows_[id].facts.pid.value_or(0) : 0;
        windows_.erase(id);
        ids_.erase(it);
        std::erase(stacking_, text(report, "id"));
        if (moving_ == id) moving_.reset();
        out.push_back({Notice::windowGone, id, pid, {}, {}, false, {}});
    } else if (k == "active") {
        activeId_ = text(report, "id");
        const WindowRecord* w = windowByKWinId(activeId_);
        out.push_back({Notice::activated, w ? w->facts.id : 0, w ? w->facts.pid.value_or(0) : 0, {}, {}, false, {}});
    } else if (k == "outputs") {
        std::vector<OutputRecord> list;
        for (const json& o : report.value("outputs", json::array()))
            if (auto r = outputFrom(o)) list.push_back(*r);
        outputs_ = std::move(list);
        out.push_back({Notice::outputs, 0, 0, {}, {}, false, {}});
    } else if (k == "desktop") {
        const auto before = desktop_;
        desktop_ = desktopFrom(report);
        if (desktop_ != before) out.push_back({Notice::desktop, 0, 0, {}, {}, false, {}});
    } else if (k == "stack") {
        const auto& ids = report.value("ids", json::array());
        if (!ids.is_array()) return out;
        stacking_ = idList(ids);
    } else if (k == "move") {
        auto it = ids_.find(text(report, "id"));
        if (it == ids_.end()) return out;
        const WindowId id = it->second;
        WindowRecord& w = windows_[id];
        const std::string phase = text(report, "phase");
        if (phase != "start" && phase != "step" && phase != "end") return out;
        cursor_ = {number(report, "cx"), number(report, "cy")};
        Notice n{Notice::moveStep, id, w.facts.pid.value_or(0), cursor_, {}, false, {}};
        if (report.contains("w")) n.frame = w.facts.frame = rect(report);
        if (phase == "start") {
            moving_ = id;
            moveStart_ = w.facts.frame;
            n.kind = Notice::moveStart;
            n.resize = text(report, "op") == "resize";
        } else if (phase == "end") {
            moving_.reset();
            n.kind = Notice::moveEnd;
        }
        out.push_back(n);
    }
    return out;
}

void Mirror::clear() {
    // Ids handed out die with the windows: a window seen again after KWin returns is new.
    windows_.clear();
    ids_.clear();
    stacking_.clear();
    outputs_.clear();
    activeId_.clear();
    moving_.reset();
    desktop_.reset();
    live_ = false;
}

WindowId Mirror::activeWindow() const {
    auto it = ids_.find(activeId_);
    return it == ids_.end() ? 0 : it->second;
}

const WindowRecord* Mirror::window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowRecord* Mirror::windowByKWinId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : window(it->second);
}

std::vector<const WindowRecord*> Mirror::topFirst() const {
    std::vector<const WindowRecord*> out;
    out.reserve(windows_.size());
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
        if (const WindowRecord* w = windowByKWinId(*it)) out.push_back(w);
    if (out.size() == windows_.size()) return out;
    for (const auto& [id, w] : windows_)
        if (std::find(out.begin(), out.end(), &w) == out.end()) out.push_back(&w);
    return out;
}

}  // namespace mavelorn::kwin
