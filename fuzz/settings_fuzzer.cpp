// SPDX-License-Identifier: MIT
// Fuzzes the settings reader: no crash, numbers within the settings window's ranges, and whatever
// reads must survive a write and a re-read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/settings.h"

namespace {

bool inRange(const mavelorn::Zone& z) {
    using mavelorn::minimumZoneSize;
    return z.x >= 0 && z.y >= 0 && z.w >= minimumZoneSize && z.h >= minimumZoneSize && z.x + z.w <= 100 &&
           z.y + z.h <= 100;
}

bool inRange(const mavelorn::AppSettings& s) {
    if (!(s.gap >= 0 && s.gap <= mavelorn::maximumGap && s.margin >= 0 && s.margin <= mavelorn::maximumMargin))
        return false;
    for (const auto& z : s.zones)
        if (!inRange(z)) return false;
    for (const auto& l : s.userLayouts)
        for (const auto& z : l.zones)
            if (!inRange(z)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto s = mavelorn::readSettings(text);
    if (!s) return 0;
    if (!inRange(*s)) std::abort();
    auto written = mavelorn::writeSettings(*s);
    if (!written) return 0;  // invalid text cannot be written
    auto again = mavelorn::readSettings(*written);
    if (!again || !(*again == *s)) std::abort();
    return 0;
}
