// SPDX-License-Identifier: MIT
// Permissions over the Accessibility and Workspace seams; nothing cached.
#include "system/permissions.h"

#include <cctype>
#include <string>

#include "platform/services.h"

namespace mavelorn::Permissions {

namespace {

constexpr const char* settingsScheme = "x-apple.systempreferences";
constexpr const char* securityPane = "com.apple.preference.security";
constexpr const char* accessibilityAnchor = "Privacy_Accessibility";

// A scheme of a letter followed by letters, digits, "+", "-" or ".", then ":" and a rest
// without blanks or control characters.
bool isValidAddress(const std::string& a) {
    const auto colon = a.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == a.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(a[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = a[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (std::size_t i = colon + 1; i < a.size(); ++i) {
        const unsigned char c = a[i];
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

std::string settingsAddress() { return std::string(settingsScheme) + ":" + securityPane + "?" + accessibilityAnchor; }

}  // namespace

bool isTrusted() {
    Accessibility* ax = services().accessibility;
    return ax && ax->isProcessTrusted();
}

void prompt() {
    if (Accessibility* ax = services().accessibility) ax->promptForTrust();
}

void openSettings() {
    const std::string address = settingsAddress();
    if (!isValidAddress(address)) return;
    if (Workspace* ws = services().workspace) ws->openURL(address);  // the result is not looked at
}

}  // namespace mavelorn::Permissions
