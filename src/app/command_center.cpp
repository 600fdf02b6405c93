// SPDX-License-Identifier: MIT
// The commands over the store, the action runner and the seams; the checks come first, so that a
// command that would do nothing says why instead.
#include "app/command_center.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "app/status_menu.h"
#include "base/l10n.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "model/text.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_access.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"
#include "system/window_manager.h"

namespace mavelorn {

using CommandProtocol::Error;
using CommandProtocol::Failure;
using nlohmann::json;

namespace {

// How soon a desktop that answered too slowly is asked again, after a status was answered.
constexpr double probeSeconds = 1;

// Seconds, for how long the desktop took to answer.
double now() {
    if (Clock* clock = services().clock) return clock->now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// As xwininfo and xdotool print window ids.
std::string hex(std::uint64_t id) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(id));
    return buf;
}

std::string shortcutOf(ActionID action) {
    const auto binding = Store::shared().binding(action);
    return binding ? KeyNames::describe(binding) : "";
}

CommandCenter::ActionInfo infoOf(ActionID action) { return {action.rawValue(), action.title(), shortcutOf(action)}; }

json toJson(const CommandCenter::ActionInfo& a) {
    return {{"name", a.name}, {"title", a.title}, {"shortcut", a.shortcut}};
}

// The layout a zone is looked up in, as a message names it: with several monitors by its
// monitor, since each may have a layout of its own, and by its name where it has one.
std::string layoutOfMonitor(const std::optional<Screen>& on) {
    const bool several = services().screens && services().screens->screens().size() > 1;
    std::string text = several && on && !on->name.empty()
                           ? l10n::arg(l10n::translate("mavelorn::CommandCenter", "the layout of %1"), {on->name})
                           : l10n::translate("mavelorn::CommandCenter", "the current layout");
    if (const auto named = CurrentLayout::named(on ? on->name : std::string())) text += " (" + named->name + ")";
    return text;
}

std::string done(const CommandCenter::Outcome& outcome) {
    return outcome ? CommandProtocol::failure(*outcome) : CommandProtocol::success();
}

}  // namespace

CommandCenter::CommandCenter(Hooks hooks) : hooks_(std::move(hooks)) {}

CommandCenter::Outcome CommandCenter::runAction(const std::string& name, std::uint64_t window) {
    const auto action = ActionID::fromRawValue(name);
    if (!action) return CommandProtocol::unknownAction(name);
    return act(*action, window);
}

CommandCenter::Outcome CommandCenter::snap(std::int64_t zone, std::uint64_t window) {
    const auto& zones = ActionID::zoneActions();
    if (zone < 1 || zone > static_cast<std::int64_t>(zones.size())) return CommandProtocol::unknownZone(zone);
    return act(zones[static_cast<std::size_t>(zone - 1)], window);
}

CommandCenter::Outcome CommandCenter::act(ActionID action, std::uint64_t window) {
    // The checks and the action look at the desktop once, as a hot key does.
    Session* session = services().session;
    if (!session) return actNow(action, window);
    Outcome out;
    session->asOneLook([&] { out = actNow(action, window); });
    return out;
}

CommandCenter::Outcome CommandCenter::actNow(ActionID action, std::uint64_t window) {
    // The order of the action runner's own conditions: the pause first, then the window manager.
    if (Runtime::paused)
        return Failure{Error::paused, l10n::translate("mavelorn::CommandCenter",
                                                      "Mavelorn is paused; 'mavelorn resume' turns it back on.")};
    if (!WindowManager::runs())
        return Failure{
            Error::noWindowManager,
            l10n::translate("mavelorn::CommandCenter", "No window manager is running, so no window can be moved.")};
    // The window a script names, read once for every check below.
    std::optional<WindowFacts> target;
    bool named = false;
    if (window) {
        Windows* windows = services().windows;
        const auto id = windows ? windows->byUserId(window) : std::nullopt;
        if (id) target = WindowAccess::facts(*id);
        named = true;
    } else {
        target = WindowAccess::focused();
    }
    if (auto i = action.numberedZone()) {
        // The layout of the monitor the window is on.
        std::optional<Screen> on;
        if (target) on = Geo::screen(target->frame);
        const auto& zones = on ? CurrentLayout::zones(*on) : Store::shared().settings.zones;
        const auto index = static_cast<std::size_t>(*i);
        if (index >= zones.size() || !zones[index].enabled)
            return Failure{Error::zoneDisabled,
                           //: %2 is "the current layout" or "the layout of" a monitor.
                           l10n::arg(l10n::translate("mavelorn::CommandCenter", "Zone %1 is switched off in %2."),
                                     {std::to_string(*i + 1), layoutOfMonitor(on)})};
    }
    if (named && !target)
        return Failure{Error::unknownWindow,
                       l10n::arg(l10n::translate("mavelorn::CommandCenter",
                                                 "There is no window %1 (a client window or its frame)."),
                                 {hex(window)})};
    // Arranging takes only the screen from the window, and the main screen without one.
    if (action != ActionID::arrangeAll) {
        if (!target)
            return Failure{Error::noWindow, l10n::translate("mavelorn::CommandCenter", "No window has the focus.")};
        // Whole sentences for the named window and the focused one.
        if (WindowAccess::isIgnored(*target))
            return Failure{Error::notMovable,
                           window ? l10n::arg(l10n::translate("mavelorn::CommandCenter",
                                                              "Window %1 belongs to an application whose windows are "
                                                              "never moved."),
                                              {hex(window)})
                                  : l10n::translate("mavelorn::CommandCenter",
                                                    "The focused window belongs to an application whose "
                                                    "windows are never moved.")};
        if (!WindowAccess::isUsable(*target))
            return Failure{Error::notMovable,
                           window ? l10n::arg(l10n::translate("mavelorn::CommandCenter",
                                                              "Window %1 is minimised, full screen or not an "
                                                              "application's window."),
                                              {hex(window)})
                                  : l10n::translate("mavelorn::CommandCenter",
                                                    "The focused window is minimised, full screen or not an "
                                                    "application's window.")};
    }
    if (hooks_.run) hooks_.run(action, named && target ? target->id : WindowId{0});
    return std::nullopt;
}

CommandCenter::Outcome CommandCenter::setLayout(const std::string& name) {
    // A built-in layout's name is never a saved one's too, so the first match is the only one.
    const auto& presets = Presets::all();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name) {
            if (hooks_.applyLayout) hooks_.applyLayout(static_cast<int>(i));
            return std::nullopt;
        }
    const auto& mine = Store::shared().settings.userLayouts;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (mine[i].name == name) {
            if (hooks_.applyLayout) hooks_.applyLayout(StatusMenu::userLayoutTagBase + static_cast<int>(i));
            return std::nullopt;
        }
    return Failure{Error::unknownLayout,
                   l10n::arg(l10n::translate("mavelorn::CommandCenter",
                                             "There is no layout named '%1'; 'mavelorn layouts' lists them."),
                             {CommandProtocol::shown(name)})};
}

std::string CommandCenter::layout() const {
    for (const LayoutInfo& l : layouts())
        if (l.current) return l.name;
    return "";
}

std::string CommandCenter::currentMonitor() const {
    const Store& store = Store::shared();
    // Where no monitor has a layout of its own, every monitor has the same: nothing to ask.
    if (store.layouts.monitorZones.empty()) return "";
    // Current on the monitor a layout command would change: the focused window's.
    if (known_->slow) {
        followSlowDesktop();
        return known_->monitor.value_or("");
    }
    const double asked = now();
    const auto on = LayoutSwitch::targetScreen();
    if (now() - asked > slowAnswerSeconds) {
        known_->slow = true;
        followSlowDesktop();
        if (!on) return known_->monitor.value_or("");
    }
    if (on) known_->monitor = on->name;
    return on ? on->name : "";
}

std::optional<std::string> CommandCenter::windowManagerName() const {
    Session* session = services().session;
    if (!session) return std::nullopt;
    if (known_->slow) {
        followSlowDesktop();
        return known_->windowManager;
    }
    const double asked = now();
    auto name = session->windowManagerName();
    if (now() - asked > slowAnswerSeconds) {
        // No answer in time says nothing about the window manager: the name told before stands.
        known_->slow = true;
        followSlowDesktop();
        return name ? name : known_->windowManager;
    }
    known_->windowManager = name;
    return name;
}

void CommandCenter::followSlowDesktop() const {
    const std::weak_ptr<Known> weak = known_;
    // News of a window comes only from a desktop that answers again.
    if (Windows* windows = services().windows; windows && !known_->following) {
        known_->following = true;
        windows->subscribe([weak](const WindowNotice&) {
            if (auto known = weak.lock()) known->slow = false;
        });
    }
    // Asked again after the answer is out, once at a time, so the next status may be fresh.
    MainQueue* queue = services().mainQueue;
    if (!queue || known_->probing) return;
    known_->probing = true;
    queue->after(probeSeconds, [weak] {
        const auto known = weak.lock();
        if (!known) return;
        known->probing = false;
        Session* session = services().session;
        if (!known->slow || !session) return;
        const double asked = now();
        auto name = session->windowManagerName();
        if (now() - asked > slowAnswerSeconds) return;
        known->windowManager = name;
        known->slow = false;
    });
}

std::vector<CommandCenter::WindowInfo> CommandCenter::windows() const {
    std::vector<WindowInfo> out;
    Windows* seam = services().windows;
    if (!seam) return out;
    seam->frontToBack([&](const WindowFacts& f) {
        // Only windows a command can name: the others are reached as the focused window.
        if (const auto id = seam->userId(f.id))
            out.push_back({*id, Text::validUtf8(f.appClass), Text::validUtf8(f.title)});
        return true;
    });
    return out;
}

std::vector<CommandCenter::LayoutInfo> CommandCenter::layouts() const {
    const AppSettings& settings = Store::shared().settings;
    // Current on the monitor a layout command would change; one at most, by name.
    const auto current = CurrentLayout::named(currentMonitor());
    std::vector<LayoutInfo> out;
    for (const Layout& l : Presets::all()) out.push_back({l.name, true, current == LayoutRef{false, l.name}});
    for (const Layout& l : settings.userLayouts) out.push_back({l.name, false, current == LayoutRef{true, l.name}});
    return out;
}

std::vector<CommandCenter::ActionInfo> CommandCenter::actions() const {
    std::vector<ActionInfo> out;
    for (ActionID a : ActionID::allCases()) out.push_back(infoOf(a));
    return out;
}

void CommandCenter::pause() {
    if (hooks_.setPaused) hooks_.setPaused(true);
}

void CommandCenter::resume() {
    if (hooks_.setPaused) hooks_.setPaused(false);
}

void CommandCenter::showSettings() {
    if (hooks_.showSettings) hooks_.showSettings();
}

void CommandCenter::quit() {
    if (hooks_.quit) hooks_.quit();
}

CommandCenter::Status CommandCenter::status() const {
    Status s;
    s.version = Config::version();
    s.paused = Runtime::paused;
    s.layout = layout();
    s.windowManager = windowManagerName();
    if (hooks_.takenShortcuts)
        for (ActionID a : hooks_.takenShortcuts()) s.takenShortcuts.push_back(infoOf(a));
    return s;
}

std::string CommandCenter::answer(const std::string& requestLine) {
    using CommandProtocol::Verb;
    const CommandProtocol::Parsed parsed = CommandProtocol::parse(requestLine);
    if (!parsed.command) return CommandProtocol::failure(parsed.failure);
    const CommandProtocol::Command& c = *parsed.command;
    switch (c.verb) {
        case Verb::action:
            return done(runAction(c.name, c.window));
        case Verb::snap:
            return done(snap(c.zone, c.window));
        case Verb::layout:
            if (c.name.empty()) return CommandProtocol::success({{"layout", layout()}});
            return done(setLayout(c.name));
        case Verb::layouts: {
            json list = json::array();
            for (const LayoutInfo& l : layouts())
                list.push_back({{"name", l.name}, {"builtIn", l.builtIn}, {"current", l.current}});
            return CommandProtocol::success({{"layouts", list}});
        }
        case Verb::actions: {
            json list = json::array();
            for (const ActionInfo& a : actions()) list.push_back(toJson(a));
            return CommandProtocol::success({{"actions", list}});
        }
        case Verb::pause:
            pause();
            return CommandProtocol::success();
        case Verb::resume:
            resume();
            return CommandProtocol::success();
        case Verb::settings:
            showSettings();
            return CommandProtocol::success();
        case Verb::quit:
            quit();
            return CommandProtocol::success();
        case Verb::windows: {
            json list = json::array();
            for (const WindowInfo& w : windows())
                list.push_back({{"id", w.id}, {"class", w.appClass}, {"title", w.title}});
            return CommandProtocol::success({{"windows", list}});
        }
        case Verb::status: {
            const Status s = status();
            json taken = json::array();
            for (const ActionInfo& a : s.takenShortcuts) taken.push_back(toJson(a));
            return CommandProtocol::success({{"running", true},
                                             {"version", s.version},
                                             {"paused", s.paused},
                                             {"layout", s.layout},
                                             {"windowManager", s.windowManager ? json(*s.windowManager) : json()},
                                             {"takenShortcuts", taken}});
        }
    }
    return CommandProtocol::failure(
        {Error::unknownCommand, l10n::translate("mavelorn::CommandCenter", "This copy of Mavelorn cannot do that.")});
}

}  // namespace mavelorn
