// SPDX-License-Identifier: MIT
// xcb's XKB header, which names a field "explicit" and so cannot be read as C++ as it stands.
#pragma once

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
