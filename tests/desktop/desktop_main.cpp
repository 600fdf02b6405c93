// SPDX-License-Identifier: MIT
// main() of the desktop tests on the default desktop: 1440 by 900, panel, compositor.
#include "support/desktop_test.h"

int main(int argc, char** argv) { return mavelorn::desktop::runDesktopTests(argc, argv); }
