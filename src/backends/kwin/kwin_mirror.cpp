// SPDX-License-Identifier: MIT
// Reads the bridge's reports into the mirror; anything malformed is dropped whole.
#include "backends/kwin/kwin_mirror.h"

#include <algorithm>

namespace mavelorn::kwin {

namespace {

using json = nlohmann::json;

double number(const json& o, const char* key, double fallback = 0) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

bool flag(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

WindowKind kindFrom(const std::string& k) {
    if (k == "normal") return WindowKind::normal;
    if (k == "dialog") return WindowKind::dialog;
    if (k == "utility") return WindowKind::utility;
    if (k == "splash") return WindowKind::splash;
    return WindowKind::other;
}

std::optional<OutputRecord> outputFrom(const json& o) {
    if (!o.is_object()) return std::nullopt;
    OutputRecord r;
    r.name = text(o, "name");
    r.frame = {number(o, "x"), number(o, "y"), number(o, "w"), number(o, "h")};
    r.usable = {number(o, "ux"), number(o, "uy"), number(o, "uw"), number(o, "uh")};
    if (r.frame.width <= 0 || r.frame.height <= 0) return std::nullopt;
    // An area outside its output (KWin without panels gives the output itself) is the output.
    if (r.usable.width <= 0 || r.usable.height <= 0) r.usable = r.frame;
    return r;
}

}  // namespace

std::uint64_t Mirror::keyFor(const std::string& id) {
    auto it = keys_.find(id);
    if (it != keys_.end()) return it->second;
    const std::uint64_t key = ++nextKey_;
    keys_[id] = key;
    return key;
}

std::optional<Notice> Mirror::upsert(const json& w) {
    if (!w.is_object()) return std::nullopt;
    const std::string id = text(w, "id");
    if (id.empty()) return std::nullopt;
    const bool known = keys_.count(id) != 0;
    WindowRecord r;
    r.id = id;
    r.key = keyFor(id);
    r.pid = static_cast<Pid>(number(w, "pid"));
    r.resourceClass = text(w, "cls");
    r.title = text(w, "title");
    r.frame = {number(w, "x"), number(w, "y"), number(w, "w"), number(w, "h")};
    r.kind = kindFrom(text(w, "kind"));
    r.transient = flag(w, "transient");
    r.minimized = flag(w, "minimized");
    r.fullScreen = flag(w, "fullScreen");
    r.skipTaskbar = flag(w, "skipTaskbar");
    r.keepAbove = flag(w, "keepAbove");
    r.keepBelow = flag(w, "keepBelow");
    r.onCurrentDesktop = w.contains("desk") ? flag(w, "desk") : true;
    r.opacity = number(w, "opacity", 1);
    r.xid = static_cast<std::uint64_t>(std::max(0.0, number(w, "xid")));
    r.frameXid = static_cast<std::uint64_t>(std::max(0.0, number(w, "frameXid")));
    windows_[r.key] = r;
    if (known) return std::nullopt;
    Notice n;
    n.kind = Notice::windowAdded;
    n.window = r.key;
    n.pid = r.pid;
    return n;
}

void Mirror::update(const json& record) {
    if (!record.is_object() || !keys_.count(text(record, "id"))) return;
    upsert(record);
}

std::vector<Notice> Mirror::apply(const json& report) {
    std::vector<Notice> out;
    if (!report.is_object()) return out;
    const std::string k = text(report, "k");
    if (k == "hello") {
        // A new bridge: what an earlier one said is replaced, and windows it no longer lists are gone.
        const auto& list = report.value("windows", json::array());
        if (!list.is_array()) return out;
        std::map<std::uint64_t, WindowRecord> before;
        before.swap(windows_);
        for (const json& w : list)
            if (auto n = upsert(w)) out.push_back(*n);
        for (const auto& [key, r] : before)
            if (!windows_.count(key)) {
                keys_.erase(r.id);
                out.push_back({Notice::windowGone, key, r.pid, {}, {}});
            }
        outputs_.clear();
        for (const json& o : report.value("outputs", json::array()))
            if (auto r = outputFrom(o)) outputs_.push_back(*r);
        stacking_.clear();
        for (const json& id : report.value("stack", json::array()))
            if (id.is_string()) stacking_.push_back(id.get<std::string>());
        activeId_ = text(report, "active");
        cursor_ = {number(report, "cx"), number(report, "cy")};
        api_ = static_cast<int>(number(report, "api"));
        token_ = text(report, "token");
        moving_.reset();
        live_ = true;
        out.insert(out.begin(), Notice{Notice::hello, 0, 0, cursor_, {}});
        return out;
    }
    if (!live_) return out;  // reports of a bridge that has not said hello are not ours yet
    if (k == "win") {
        if (auto n = upsert(report.value("w", json::object()))) out.push_back(*n);
    } else if (k == "gone") {
        auto it = keys_.find(text(report, "id"));
        if (it == keys_.end()) return out;
        const std::uint64_t key = it->second;
        const Pid pid = windows_.count(key) ? windows_[key].pid : 0;
        windows_.erase(key);
        keys_.erase(it);
        if (moving_ == key) moving_.reset();
        out.push_back({Notice::windowGone, key, pid, {}, {}});
    } else if (k == "active") {
        activeId_ = text(report, "id");
        const WindowRecord* w = windowById(activeId_);
        out.push_back({Notice::activated, w ? w->key : 0, w ? w->pid : 0, {}, {}});
    } else if (k == "outputs") {
        std::vector<OutputRecord> list;
        for (const json& o : report.value("outputs", json::array()))
            if (auto r = outputFrom(o)) list.push_back(*r);
        outputs_ = std::move(list);
        out.push_back({Notice::outputs, 0, 0, {}, {}});
    } else if (k == "stack") {
        const auto& ids = report.value("ids", json::array());
        if (!ids.is_array()) return out;
        stacking_.clear();
        for (const json& id : ids)
            if (id.is_string()) stacking_.push_back(id.get<std::string>());
    } else if (k == "move") {
        auto it = keys_.find(text(report, "id"));
        if (it == keys_.end()) return out;
        const std::uint64_t key = it->second;
        cursor_ = {number(report, "cx"), number(report, "cy")};
        const std::string phase = text(report, "phase");
        if (report.contains("w") && windows_.count(key))
            windows_[key].frame = {number(report, "x"), number(report, "y"), number(report, "w"), number(report, "h")};
        Notice n{Notice::moveStep, key, windows_.count(key) ? windows_[key].pid : 0, cursor_, {}};
        if (phase == "start") {
            moving_ = key;
            n.kind = Notice::moveStart;
        } else if (phase == "end") {
            moving_.reset();
            n.kind = Notice::moveEnd;
        } else if (phase != "step") {
            return out;
        }
        out.push_back(n);
    } else if (k == "key") {
        out.push_back({Notice::key, 0, 0, {}, text(report, "name")});
    }
    return out;
}

void Mirror::clear() {
    // Keys handed out die with the windows: a window seen again after KWin returns is new.
    windows_.clear();
    keys_.clear();
    stacking_.clear();
    outputs_.clear();
    activeId_.clear();
    moving_.reset();
    live_ = false;
}

std::uint64_t Mirror::activeWindow() const {
    auto it = keys_.find(activeId_);
    return it == keys_.end() ? 0 : it->second;
}

const WindowRecord* Mirror::window(std::uint64_t key) const {
    auto it = windows_.find(key);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowRecord* Mirror::windowById(const std::string& id) const {
    auto it = keys_.find(id);
    return it == keys_.end() ? nullptr : window(it->second);
}

std::vector<const WindowRecord*> Mirror::topFirst() const {
    std::vector<const WindowRecord*> out;
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
        if (const WindowRecord* w = windowById(*it)) out.push_back(w);
    for (const auto& [key, w] : windows_)
        if (std::find(out.begin(), out.end(), &w) == out.end()) out.push_back(&w);
    return out;
}

}  // namespace mavelorn::kwin
