// SPDX-License-Identifier: MIT
// Fuzzes the settings reader: no crash, and whatever reads must survive a write and a re-read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto s = mavelorn::readSettings(text);
    if (!s) return 0;
    auto written = mavelorn::writeSettings(*s);
    if (!written) return 0;  // non-finite numbers or invalid text cannot be written
    auto again = mavelorn::readSettings(*written);
    if (!again || !(*again == *s)) std::abort();
    return 0;
}
