// SPDX-License-Identifier: MIT
// The steps of the Layouts tab's history, and putting one part of the settings back at a time.
#include "editor/layouts_history.h"

#include "model/store.h"

namespace mavelorn {

namespace {

// A part the step changed goes to its value on the far side of the step; one it did not change
// keeps whatever it has now.
template <typename T>
void put(T& part, const T& from, const T& to) {
    if (from != to) part = to;
}

template <typename K, typename V>
void putEach(std::map<K, V>& part, const std::map<K, V>& from, const std::map<K, V>& to) {
    auto one = [&](const K& key) {
        const auto a = from.find(key), b = to.find(key);
        const bool inA = a != from.end(), inB = b != to.end();
        if (inA == inB && (!inA || a->second == b->second)) return;
        if (inB)
            part[key] = b->second;
        else
            part.erase(key);
    };
    for (const auto& [key, value] : from) one(key);
    for (const auto& [key, value] : to) one(key);
}

}  // namespace

LayoutsState LayoutsState::of(const Store& store) {
    LayoutsState s;
    s.zones = store.settings.zones;
    s.savedLayouts = store.settings.userLayouts;
    s.monitorZones = store.layouts.monitorZones;
    s.monitorLayouts = store.layouts.monitorLayouts;
    s.sharedLayout = store.layouts.sharedLayout;
    s.layoutShortcuts = store.layouts.layoutShortcuts;
    for (std::size_t i = 0; i < s.zoneShortcuts.size(); ++i)
        s.zoneShortcuts[i] = store.binding(ActionID::zoneActions()[i]);
    s.gridStep = store.settings.gridStep;
    return s;
}

bool LayoutsHistory::record(const LayoutsState& now, const LayoutsPlace& where) {
    if (!last_ || *last_ == now) {
        last_ = now;
        return false;
    }
    undo_.push_back(Step{*last_, now, where});
    if (undo_.size() > depth) undo_.pop_front();
    redo_.clear();
    last_ = now;
    return true;
}

std::optional<LayoutsPlace> LayoutsHistory::undo(Store& store) { return apply(store, undo_, redo_, true); }

std::optional<LayoutsPlace> LayoutsHistory::redo(Store& store) { return apply(store, redo_, undo_, false); }

std::optional<LayoutsPlace> LayoutsHistory::apply(Store& store, std::deque<Step>& from, std::deque<Step>& to,
                                                  bool back) {
    if (from.empty()) return std::nullopt;
    const Step step = from.back();
    from.pop_back();
    const LayoutsState& a = back ? step.after : step.before;
    const LayoutsState& b = back ? step.before : step.after;
    put(store.settings.zones, a.zones, b.zones);
    put(store.settings.userLayouts, a.savedLayouts, b.savedLayouts);
    putEach(store.layouts.monitorZones, a.monitorZones, b.monitorZones);
    putEach(store.layouts.monitorLayouts, a.monitorLayouts, b.monitorLayouts);
    put(store.layouts.sharedLayout, a.sharedLayout, b.sharedLayout);
    put(store.layouts.layoutShortcuts, a.layoutShortcuts, b.layoutShortcuts);
    for (std::size_t i = 0; i < a.zoneShortcuts.size(); ++i)
        if (a.zoneShortcuts[i] != b.zoneShortcuts[i]) store.setBinding(b.zoneShortcuts[i], ActionID::zoneActions()[i]);
    put(store.settings.gridStep, a.gridStep, b.gridStep);
    to.push_back(step);
    last_ = LayoutsState::of(store);
    return step.where;
}

}  // namespace mavelorn
