// The executable's own path from the process's link to it.
#include "platform/qt/desktop_parts.h"

#include <limits.h>
#include <unistd.h>

namespace mavelorn::qt {

std::string DesktopParts::ownExecutable() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace mavelorn::qt
