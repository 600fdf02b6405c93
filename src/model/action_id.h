// SPDX-License-Identifier: MIT
// The nineteen actions a hot key or menu item can ask for, with titles, zones and factory keys.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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
    };
    static constexpr int count = 19;

    constexpr ActionID(Case c) : case_(c) {}  // NOLINT: implicit, so cases read as values

    static const std::array<ActionID, count>& allCases();
    static const std::array<ActionID, 9>& zoneActions();
    // Exact, case-sensitive match of a case name.
    static std::optional<ActionID> fromRawValue(std::string_view raw);

    constexpr Case value() const { return case_; }
    // Position in allCases, which is also the hot-key identifier.
    constexpr int position() const { return static_cast<int>(case_); }
    std::string rawValue() const;
    std::string title() const;
    std::optional<int> zoneIndex() const;
    std::optional<Zone> fixedZone() const;
    Binding defaultBinding() const;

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
