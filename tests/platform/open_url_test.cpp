// The desktop opener refuses texts that are no URL instead of handing them on.
#include "platform/qt/open_url.h"

#include <gtest/gtest.h>

namespace mavelorn::qt {
namespace {

TEST(OpenURLOnDesktop, RefusesTextsThatAreNoAbsoluteURL) {
    for (const char* text : {"", "not a url", "relative/path", "http://exa mple.org/", "%zz"})
        EXPECT_FALSE(openURLOnDesktop(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace mavelorn::qt
