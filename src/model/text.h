// SPDX-License-Identifier: MIT
// Text that reaches the records: valid UTF-8 always, and layout names that show as they are stored.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mavelorn::Text {

bool isValidUtf8(std::string_view text);
// The text with every ill-formed part of it (as Unicode counts them) replaced by U+FFFD; valid
// text comes back as it is. Names from other programs' windows pass through this where they
// enter the program, so that whatever holds them can be written as JSON.
std::string validUtf8(std::string_view text);
// Characters, not bytes: UTF-8's continuation bytes do not count.
std::size_t characters(std::string_view text);

}  // namespace mavelorn::Text

namespace mavelorn::LayoutName {

inline constexpr std::size_t maxLength = 100;  // characters

// What keeps a name from being a layout's, as a sentence in the user's language: it is not
// UTF-8, holds a character that does not show as itself (control characters and line breaks,
// marks and overrides of the writing direction, zero-width characters), or is longer than
// maxLength. Absent for a good name. Leading and trailing blanks are the caller's to trim.
std::optional<std::string> problem(std::string_view name);
// A name from a stored record made good: ill-formed parts replaced, hidden characters left out,
// blanks trimmed, cut to maxLength; a name with nothing left is called "Unnamed layout" (in
// English, as every name a record holds).
std::string madeGood(std::string_view stored);

}  // namespace mavelorn::LayoutName
