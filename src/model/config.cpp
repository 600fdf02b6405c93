// SPDX-License-Identifier: MIT
// The build's web addresses and the checks of address texts.
#include "model/config.h"

#include <cctype>

namespace mavelorn {

namespace {

#ifndef MAVELORN_UPDATE_HOST
#define MAVELORN_UPDATE_HOST "updates.mavelorn.invalid"
#endif
#ifndef MAVELORN_WEBSITE
#define MAVELORN_WEBSITE ""
#endif
#ifndef MAVELORN_SUPPORT_EMAIL
#define MAVELORN_SUPPORT_EMAIL ""
#endif

// The host an address names: of a URL, of a mail address, or a host with an optional port.
std::string hostOf(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
        address = address.substr(0, address.find_first_of("/?#"));
    }
    if (const auto at = address.rfind('@'); at != std::string_view::npos) address.remove_prefix(at + 1);
    std::string host(address.substr(0, address.find(':')));
    while (!host.empty() && host.back() == '.') host.pop_back();
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

// Under .invalid nothing resolves: such an address was given only to contact no one.
bool given(std::string_view address) {
    const std::string host = hostOf(address);
    return !host.empty() && host != "invalid" && !host.ends_with(".invalid");
}

}  // namespace

Config::Addresses Config::builtAddresses() { return {MAVELORN_UPDATE_HOST, MAVELORN_WEBSITE, MAVELORN_SUPPORT_EMAIL}; }

Config::Addresses& Config::addresses() {
    static Addresses a = builtAddresses();
    return a;
}

std::string Config::updateHost() { return addresses().updateHost; }

bool Config::checksForUpdates() { return given(updateHost()); }

std::string Config::updateFeedURL() { return "https://" + updateHost() + "/mavelorn/version.json"; }

std::string Config::websiteURL() {
    if (given(addresses().website)) return addresses().website;
    return checksForUpdates() ? "https://" + updateHost() + "/mavelorn/" : "";
}

std::string Config::supportEmail() { return given(addresses().supportEmail) ? addresses().supportEmail : ""; }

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
