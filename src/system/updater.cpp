// SPDX-License-Identifier: MIT
// The update check over the URL loader, the clock, the main queue, dialogs and the workspace.
#include "system/updater.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/l10n.h"
#include "model/config.h"
#include "model/store.h"
#include "seams/services.h"

namespace mavelorn::Updater {

namespace {

std::optional<std::string>& feedOverride() {
    static std::optional<std::string> url;
    return url;
}

std::string feedURL() { return feedOverride() ? *feedOverride() : Config::updateFeedURL(); }

// A piece that is not entirely a decimal number with an optional sign, or does not fit 64 bits, is 0.
std::int64_t pieceValue(const std::string& piece) {
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first < '0' || *first > '9') return 0;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return 0;
    return value;
}

std::vector<std::int64_t> pieces(const std::string& version) {
    std::vector<std::int64_t> out;
    std::size_t start = 0;
    while (start <= version.size()) {
        std::size_t dot = version.find('.', start);
        if (dot == std::string::npos) dot = version.size();
        if (dot > start) out.push_back(pieceValue(version.substr(start, dot - start)));
        start = dot + 1;
    }
    return out;
}

// Runs modally after bringing the program to the front; "Download" opens the address.
void alert(const std::string& title, const std::string& text, const std::optional<std::string>& downloadURL) {
    Dialogs* dialogs = services().dialogs;
    if (!dialogs) return;
    dialogs->activateApp();
    AlertSpec spec;
    spec.title = title;
    spec.text = text;
    spec.buttons = downloadURL ? std::vector<std::string>{l10n::translate("mavelorn::Updater", "Download"),
                                                          l10n::translate("mavelorn::Updater", "Later")}
                               : std::vector<std::string>{l10n::translate("mavelorn::Updater", "OK")};
    const AlertAnswer answer = dialogs->runAlert(spec);
    if (!downloadURL || answer.button != 0 || !formsURL(*downloadURL)) return;
    if (Apps* apps = services().apps) apps->openURL(*downloadURL);
}

void failed(const UrlResponse& response, bool manual) {
    if (!manual) return;  // the next launch tries again: lastUpdateCheck is unchanged
    if (response.error) {
        alert(l10n::translate("mavelorn::Updater", "Could not check for updates"),
              l10n::translate("mavelorn::Updater", "Please check your internet connection and try again."),
              std::nullopt);
        return;
    }
    alert(l10n::translate("mavelorn::Updater", "Could not check for updates"),
          l10n::arg(
              l10n::translate("mavelorn::Updater",
                              "The update information is not available right now (code %1). Please try again later."),
              {std::to_string(response.httpStatus.value_or(0))}),
          std::nullopt);
}

void handleReply(const UrlResponse& response, bool manual) {
    if (!response.data) return failed(response, manual);
    const auto document = nlohmann::json::parse(*response.data, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) return failed(response, manual);
    const auto version = document.find("version");
    if (version == document.end() || !version->is_string()) return failed(response, manual);

    Store& store = Store::shared();
    if (Clock* clock = services().clock) store.settings.lastUpdateCheck = clock->now();
    store.save();

    const std::string newest = version->get<std::string>();
    if (isNewer(newest, Config::version())) {
        const auto notes = document.find("notes");
        const auto url = document.find("url");
        const std::string notesText = notes != document.end() && notes->is_string() ? notes->get<std::string>() : "";
        // The document is outside input: only a web address may reach the desktop's opener, which
        // would run a program for a file or custom-scheme address.
        std::string download = Config::websiteURL();
        if (url != document.end() && url->is_string() && isWebURL(url->get<std::string>()))
            download = url->get<std::string>();
        //: %1 is the program's name, %2 the new version.
        alert(l10n::arg(l10n::translate("mavelorn::Updater", "%1 %2 is available"), {Config::appName, newest}),
              l10n::arg(l10n::translate("mavelorn::Updater", "You have version %1."), {Config::version()}) + " " +
                  notesText,
              download);
        return;
    }
    if (manual)
        alert(l10n::translate("mavelorn::Updater", "You are up to date"),
              //: %1 is the program's name, %2 its version.
              l10n::arg(l10n::translate("mavelorn::Updater", "%1 %2 is the latest version."),
                        {Config::appName, Config::version()}),
              std::nullopt);
}

}  // namespace

void checkIfDue() {
    // A build without an update host asks no one, not even once a day.
    if (!Config::checksForUpdates() && !feedOverride()) return;
    Clock* clock = services().clock;
    if (!clock) return;
    if (clock->now() - Store::shared().settings.lastUpdateCheck > checkInterval) check(false);
}

void check(bool manual) {
    const std::string url = feedURL();
    if (!formsURL(url)) return;
    UrlLoader* loader = services().urlLoader;
    if (!loader) return;
    loader->get(url, requestTimeout, [manual](const UrlResponse& response) {
        // Handled on its own turn of the main queue, never inside the loader's callback.
        if (MainQueue* queue = services().mainQueue)
            queue->async([manual, response] { handleReply(response, manual); });
    });
}

bool isNewer(const std::string& a, const std::string& than) {
    const auto x = pieces(a);
    const auto y = pieces(than);
    const std::size_t n = std::max(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t p = i < x.size() ? x[i] : 0;
        const std::int64_t q = i < y.size() ? y[i] : 0;
        if (p != q) return p > q;
    }
    return false;
}

void setFeedURLForTesting(std::optional<std::string> url) { feedOverride() = std::move(url); }

}  // namespace mavelorn::Updater
