// SPDX-License-Identifier: MIT
// Zones, layouts and bindings: the value types every part of the program shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mavelorn {

// One rectangle of a layout, in percent of a screen's usable area (y grows downwards).
struct Zone {
    bool enabled = false;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    friend bool operator==(const Zone&, const Zone&) = default;
};

struct Layout {
    std::string name;
    std::vector<Zone> zones;
    friend bool operator==(const Layout&, const Layout&) = default;
};

// Carbon modifier mask bits of a binding.
namespace CarbonMod {
inline constexpr std::int64_t command = 256;
inline constexpr std::int64_t shift = 512;
inline constexpr std::int64_t option = 2048;
inline constexpr std::int64_t control = 4096;
}  // namespace CarbonMod

// One global hot key: a macOS virtual key code and a Carbon modifier mask.
struct Binding {
    std::int64_t keyCode = 0;
    std::int64_t mods = 0;
    friend bool operator==(const Binding&, const Binding&) = default;
};

}  // namespace mavelorn
