// SPDX-License-Identifier: MIT
// Layouts as small JSON documents of their own, for export and import: the writer, and a
// reader that names what is wrong with a bad document.
#pragma once

#include <optional>
#include <string>

#include "model/text.h"
#include "model/zone.h"

namespace mavelorn::LayoutFile {

// Larger documents are refused before they are read: a layout takes a few hundred bytes.
inline constexpr std::size_t maxBytes = 64 * 1024;
inline constexpr std::size_t maxNameLength = LayoutName::maxLength;

struct ReadResult {
    std::optional<Layout> layout;  // present exactly when the document is good
    std::string problem;           // otherwise a sentence saying what is wrong
};

// {"name": ..., "zones": [{"enabled", "x", "y", "w", "h"}, ...]}, indented; absent when the
// layout holds a number JSON cannot carry or a name that is not UTF-8.
std::optional<std::string> write(const Layout& layout);
// At most nine zones, each inside the area (x and y from 0 to 100, w and h from the smallest zone
// size the settings window gives to 100, not past the right or bottom edge); the name trimmed, not
// empty, and a good layout name (LayoutName::problem). Unknown keys are ignored.
ReadResult read(const std::string& text);

}  // namespace mavelorn::LayoutFile
