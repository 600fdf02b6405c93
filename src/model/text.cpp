// SPDX-License-Identifier: MIT
// A small UTF-8 decoder (maximal subparts replaced, as Unicode recommends) and the characters a
// layout name must not hold.
#include "model/text.h"

#include "base/l10n.h"

namespace mavelorn {

namespace {

constexpr char32_t replacement = 0xFFFD;

struct Decoded {
    char32_t c = replacement;
    std::size_t length = 1;  // bytes taken; for an ill-formed part, its maximal subpart
    bool valid = false;
};

Decoded decode(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t n = 0;
    char32_t c = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= s.size()) return {replacement, k, false};
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < low || b > high) return {replacement, k, false};
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (b & 0x3F);
    }
    return {c, n, true};
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Calls visit(c, at, length) for each character of valid text.
template <typename Visit>
void eachCharacter(std::string_view valid, Visit visit) {
    for (std::size_t i = 0; i < valid.size();) {
        const Decoded d = decode(valid, i);
        visit(d.c, i, d.length);
        i += d.length;
    }
}

}  // namespace

}  // namespace mavelorn

namespace mavelorn::Text {

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (d.valid)
            out.append(text.substr(i, d.length));
        else
            append(out, replacement);
        i += d.length;
    }
    return out;
}

std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace mavelorn::Text

namespace mavelorn::LayoutName {

namespace {

enum class Hidden { none, control, direction, zeroWidth };

Hidden hidden(char32_t c) {
    // C0 and C1 controls, DEL, and the line and paragraph separators: a name is one line.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return Hidden::control;
    // The marks, embeddings, overrides and isolates of the bidirectional algorithm.
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return Hidden::direction;
    if ((c >= 0x200B && c <= 0x200D) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || c == 0x180E)
        return Hidden::zeroWidth;
    return Hidden::none;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

std::optional<std::string> problem(std::string_view name) {
    if (!Text::isValidUtf8(name)) return l10n::translate("mavelorn::LayoutName", "The name is not valid UTF-8.");
    std::optional<Hidden> why;
    eachCharacter(name, [&](char32_t c, std::size_t, std::size_t) {
        if (!why && hidden(c) != Hidden::none) why = hidden(c);
    });
    if (why == Hidden::control)
        return l10n::translate("mavelorn::LayoutName", "The name holds a control character or a line break.");
    if (why == Hidden::direction)
        return l10n::translate("mavelorn::LayoutName", "The name holds a mark or override of the writing direction.");
    if (why == Hidden::zeroWidth)
        return l10n::translate("mavelorn::LayoutName", "The name holds a zero-width character.");
    if (Text::characters(name) > maxLength)
        return l10n::arg(l10n::translate("mavelorn::LayoutName", "The name is longer than %1 characters."),
                         {std::to_string(maxLength)});
    return std::nullopt;
}

std::string madeGood(std::string_view stored) {
    if (!problem(stored) && trimmed(stored).size() == stored.size() && !stored.empty()) return std::string(stored);
    const std::string valid = Text::validUtf8(stored);
    std::string kept;
    eachCharacter(valid, [&](char32_t c, std::size_t at, std::size_t length) {
        if (hidden(c) == Hidden::none) kept.append(valid, at, length);
    });
    std::string name = trimmed(kept);
    // Cut after maxLength characters, at a character's start.
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (++count > maxLength) {
            name = trimmed(std::string_view(name).substr(0, i));
            break;
        }
    }
    return name.empty() ? "Unnamed layout" : name;
}

}  // namespace mavelorn::LayoutName
