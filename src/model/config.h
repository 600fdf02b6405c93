// SPDX-License-Identifier: MIT
// The maker's web addresses, fixed when the program is built.
#pragma once

#include <string>
#include <string_view>

#include "model/action_id.h"  // Config::appName, Config::version

namespace mavelorn::Config {

// Host of the update document and the product page: the CMake cache variable MAVELORN_UPDATE_HOST.
// The default lies under the reserved domain .invalid, so an unconfigured build contacts no one.
std::string updateHost();
// "https://" + host + "/mavelorn/version.json"
std::string updateFeedURL();
// "https://" + host + "/mavelorn/", the product page and the download page of last resort.
std::string websiteURL();
// The maker's support mailbox, the address of the About tab's "Email support".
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
