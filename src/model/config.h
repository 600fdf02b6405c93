// SPDX-License-Identifier: MIT
// The maker's web addresses, fixed when the program is built.
#pragma once

#include <string>
#include <string_view>

#include "model/action_id.h"  // Config::appName, Config::version

namespace mavelorn::Config {

// The maker's addresses a build is given: the CMake cache variables MAVELORN_UPDATE_HOST,
// MAVELORN_WEBSITE and MAVELORN_SUPPORT_EMAIL. An address that is empty or lies under the
// reserved domain .invalid (the default update host) counts as not given.
struct Addresses {
    std::string updateHost;    // host of the update document, optionally with :port
    std::string website;       // the product's web page; empty: the page on the update host
    std::string supportEmail;  // the support mailbox
};
// This build's addresses. Tests change them for a case and put them back.
Addresses& addresses();
Addresses builtAddresses();

// Host of the update document and the product page, as given.
std::string updateHost();
// True when the build names an update host: only then is there an update check at all.
bool checksForUpdates();
// "https://" + host + "/mavelorn/version.json"
std::string updateFeedURL();
// The website, else "https://" + update host + "/mavelorn/"; empty when the build gives neither.
std::string websiteURL();
// The maker's support mailbox; empty when the build gives none.
std::string supportEmail();

}  // namespace mavelorn::Config

namespace mavelorn {

// True when text reads as a URL reference: only URL characters, well-formed %-escapes, at most one
// fragment, and a well-formed scheme when one is given. Relative references count.
bool formsURL(std::string_view text);
// True for an absolute http or https URL with a host: the only addresses that outside input may
// hand to the desktop's opener, which would also start programs for other schemes.
bool isWebURL(std::string_view text);

}  // namespace mavelorn
