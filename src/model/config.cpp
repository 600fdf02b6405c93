// SPDX-License-Identifier: MIT
// The build's web addresses and the checks of address texts.
#include "model/config.h"

#include <cctype>

namespace mavelorn {

std::string Config::updateHost() {
#ifdef MAVELORN_UPDATE_HOST
    return MAVELORN_UPDATE_HOST;
#else
    return "updates.mavelorn.invalid";
#endif
}

std::string Config::updateFeedURL() { return "https://" + updateHost() + "/mavelorn/version.json"; }

std::string Config::websiteURL() { return "https://" + updateHost() + "/mavelorn/"; }

std::string Config::supportEmail() { return "support@mavelorn.invalid"; }

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved, reserved (general and sub-delimiters) and '%', as URL texts may hold them.
bool isURLChar(char c) {
    return isAlpha(c) || isDigit(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// The scheme, when the text starts with one (letters, digits, + - . before the first ':').
std::string_view schemeOf(std::string_view text) {
    const auto colon = text.find(':');
    const auto delim = text.find_first_of("/?#");
    if (colon == std::string_view::npos || (delim != std::string_view::npos && delim < colon)) return {};
    return text.substr(0, colon);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool formsURL(std::string_view text) {
    if (text.empty()) return false;
    int fragments = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isURLChar(c)) return false;
        if (c == '#' && ++fragments > 1) return false;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    const auto colon = text.find(':');
    const auto delim = text.find_first_of("/?#");
    if (colon != std::string_view::npos && (delim == std::string_view::npos || colon < delim)) {
        const std::string_view scheme = text.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme.front())) return false;
        for (char c : scheme)
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool isWebURL(std::string_view text) {
    if (!formsURL(text)) return false;
    const std::string_view scheme = schemeOf(text);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    std::string_view rest = text.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return !host.empty() && host != "[]";
}

}  // namespace mavelorn
