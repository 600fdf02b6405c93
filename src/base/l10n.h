// SPDX-License-Identifier: MIT
// Text in the user's language for the parts without Qt: the Qt side installs the lookup.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mavelorn::l10n {

// The translation of source in context (and disambiguation, which may be null), in the plural
// form for n where n is not negative; empty where there is none.
struct Lookup {
    std::string (*find)(const char* context, const char* source, const char* disambiguation, int n) = nullptr;
};
// Without a lookup every text is its English source.
void setLookup(Lookup lookup);

// The text in the user's language, found by its context and its English source, as Qt's translate
// finds it: %n stands for n. The translation files are written from these calls, so context and
// source are string literals at every call.
std::string translate(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);

// text with %1 to %9 replaced by the values in their order, as QString::arg replaces them: a
// translation may move a value but never loses one.
std::string arg(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace mavelorn::l10n

// Marks a text of a table for the translation files; it is translated where it is shown, by
// l10n::translate with the same context.
#define MAVELORN_TRANSLATABLE(context, source) source
