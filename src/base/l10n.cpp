// SPDX-License-Identifier: MIT
// The one lookup of the translations, and the placeholders filled in the translated text.
#include "base/l10n.h"

namespace mavelorn::l10n {

namespace {
Lookup lookup;
}  // namespace

void setLookup(Lookup l) { lookup = l; }

std::string translate(const char* context, const char* source, const char* disambiguation, int n) {
    std::string text = lookup.find ? lookup.find(context, source, disambiguation, n) : std::string();
    if (text.empty()) text = source;
    if (n < 0) return text;
    const std::string number = std::to_string(n);
    for (std::size_t at = text.find("%n"); at != std::string::npos; at = text.find("%n", at + number.size()))
        text.replace(at, 2, number);
    return text;
}

std::string arg(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size() + 16 * values.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            out += *(values.begin() + index);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace mavelorn::l10n
