// SPDX-License-Identifier: MIT
// The one sink of the debug messages.
#include "base/log.h"

namespace mavelorn::log {

namespace {
Sink sink;
}  // namespace

std::string_view name(Category c) {
    switch (c) {
        case Category::app:
            return "app";
        case Category::store:
            return "store";
        case Category::placement:
            return "placement";
        case Category::drag:
            return "drag";
        case Category::keys:
            return "keys";
        case Category::x11:
            return "x11";
        case Category::kwin:
            return "kwin";
        case Category::gnome:
            return "gnome";
    }
    return "app";
}

void setSink(Sink s) { sink = s; }

bool enabled(Category c) { return sink.enabled && sink.write && sink.enabled(c); }

void write(Category c, std::string_view text) {
    if (enabled(c)) sink.write(c, text);
}

}  // namespace mavelorn::log
