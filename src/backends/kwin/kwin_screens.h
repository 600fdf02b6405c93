// SPDX-License-Identifier: MIT
// Screens from KWin's outputs as the bridge reports them, and the coordinate spaces they define.
#pragma once

#include <functional>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "seams/screens.h"

namespace mavelorn::kwin {

// KWin's global coordinates against AX space (origin at the first output's top-left corner)
// and Cocoa space (y up from the first output's bottom edge).
struct Space {
    double x = 0, y = 0, height = 0;
    static Space of(const Mirror& m);
    Rect toAX(const Rect& r) const { return {r.x - x, r.y - y, r.width, r.height}; }
    Point toAX(Point p) const { return {p.x - x, p.y - y}; }
    Rect fromAX(const Rect& r) const { return {r.x + x, r.y + y, r.width, r.height}; }
    Rect toCocoa(const Rect& r) const { return {r.x - x, height - (r.y - y) - r.height, r.width, r.height}; }
    Point toCocoa(Point p) const { return {p.x - x, height - (p.y - y)}; }
};

class KWinScreens : public Screens {
public:
    explicit KWinScreens(Link& link) : link_(link) {}
    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;
    void subscribe(std::function<void()> changed) override { listeners_.push_back(std::move(changed)); }
    // A report of the bridge, on the main thread: outputs that came, went or changed.
    void noticed(const Notice& n);

private:
    Link& link_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace mavelorn::kwin
