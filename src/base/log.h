// SPDX-License-Identifier: MIT
// Debug messages by category, off unless the program's sink turns a category on (the Qt
// backends map them to logging categories "mavelorn.x11" and so on, which QT_LOGGING_RULES sets).
#pragma once

#include <string>
#include <string_view>

namespace mavelorn::log {

enum class Category { app, store, placement, drag, keys, x11, kwin, gnome };
inline constexpr int categoryCount = 8;

// "app", "store", ...: the part after "mavelorn." of the category's name.
std::string_view name(Category c);

struct Sink {
    bool (*enabled)(Category) = nullptr;
    void (*write)(Category, std::string_view) = nullptr;
};
// Without a sink nothing is written and nothing is formatted.
void setSink(Sink sink);
bool enabled(Category c);
void write(Category c, std::string_view text);

}  // namespace mavelorn::log
