// SPDX-License-Identifier: MIT
// The actions a hot key or menu item can ask for, with titles, zones and factory keys.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/keys.h"
#include "model/zone.h"

namespace mavelorn {

class ActionID {
public:
    enum Case : int {
        zone1,
        zone2,
        zone3,
        zone4,
        zone5,
        zone6,
        zone7,
        zone8,
        zone9,
        leftHalf,
        rightHalf,
        topHalf,
        bottomHalf,
        maximize,
        center,
        restore,
        nextDisplay,
        previousDisplay,
        arrangeAll,
        // Later actions come after the first nineteen, so that the positions (the hot-key
        // identifiers) and stored names of those never change.
        extendZone1,
        extendZone2,
        extendZone3,
        extendZone4,
        extendZone5,
        extendZone6,
        extendZone7,
        extendZone8,
        extendZone9,
        zoneLeft,
        zoneRight,
        zoneAbove,
        zoneBelow,
        nextInZone,
        previousInZone,
    };
    static constexpr int count = 34;
    // The actions every stored record has known about.
    static constexpr int originalCount = 19;

    constexpr ActionID(Case c) : case_(c) {}  // NOLINT: implicit, so cases read as values

    static const std::array<ActionID, count>& allCases();
    static const std::array<ActionID, 9>& zoneActions();
    static const std::array<ActionID, 9>& extendActions();
    // Exact, case-sensitive match of a case name.
    static std::optional<ActionID> fromRawValue(std::string_view raw);

    constexpr Case value() const { return case_; }
    // Position in allCases, which is also the hot-key identifier.
    constexpr int position() const { return static_cast<int>(case_); }
    std::string rawValue() const;
    // As the user reads it, in the user's language; rawValue is what records and commands name.
    std::string title() const;
    std::optional<int> zoneIndex() const;
    // The zone an "Extend to zone" action reaches, 0 to 8.
    std::optional<int> extendIndex() const;
    // Both kinds of zone-numbered actions: the zone whose enabled flag decides about the hot key.
    std::optional<int> numberedZone() const { return zoneIndex() ? zoneIndex() : extendIndex(); }
    std::optional<Zone> fixedZone() const;
    Shortcut factoryShortcut() const;

    friend constexpr bool operator==(ActionID a, ActionID b) { return a.case_ == b.case_; }
    friend constexpr auto operator<=>(ActionID a, ActionID b) { return a.case_ <=> b.case_; }

private:
    Case case_;
};

namespace Config {
inline constexpr const char* appName = "Mavelorn";
// The installed desktop entry's name without ".desktop", and that of the icons (MAVELORN_APP_ID
// of the build).
inline constexpr const char* appId = "org.mavelorn.Mavelorn";
// The build's version text, "1.0.0" when the build names none.
std::string version();
}  // namespace Config

}  // namespace mavelorn
