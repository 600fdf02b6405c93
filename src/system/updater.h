// SPDX-License-Identifier: MIT
// The update check: reads the maker's version document and offers a newer version to the user.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::Updater {

// Seconds a request may stay without progress before it counts as failed.
inline constexpr double requestTimeout = 15;
// A check is due when the last usable document is more than this many seconds old.
inline constexpr double checkInterval = 86400;

// Called once at launch: an automatic check when the last one that read a usable document is
// more than a day old, in a build that names an update host.
void checkIfDue();
// Starts the request and returns at once; the outcome arrives later on the main thread. A manual
// check always ends in an alert, an automatic one only when a newer version exists.
void check(bool manual);
// True when version a is strictly newer than version b, comparing dotted numbers position by position.
bool isNewer(const std::string& a, const std::string& than);

// Tests point the request at their own server; absent restores Config::updateFeedURL().
void setFeedURLForTesting(std::optional<std::string> url);

}  // namespace mavelorn::Updater
