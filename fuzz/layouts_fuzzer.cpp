// SPDX-License-Identifier: MIT
// Fuzzes the second record's reader and the layout document reader: no crash; what reads must
// survive a write and a re-read, and a document either gives a layout or names its fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/layout_file.h"
#include "model/layout_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto s = mavelorn::readLayoutSettings(text)) {
        if (auto written = mavelorn::writeLayoutSettings(*s)) {
            auto again = mavelorn::readLayoutSettings(*written);
            if (!again || !(*again == *s)) std::abort();
        }
    }
    const auto doc = mavelorn::LayoutFile::read(text);
    if (doc.layout.has_value() == !doc.problem.empty()) std::abort();
    if (doc.layout) {
        const auto written = mavelorn::LayoutFile::write(*doc.layout);
        if (!written) std::abort();  // what was read in range can always be written
        const auto again = mavelorn::LayoutFile::read(*written);
        if (!again.layout || !(*again.layout == *doc.layout)) std::abort();
    }
    return 0;
}
