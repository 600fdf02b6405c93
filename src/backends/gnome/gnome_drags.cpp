// SPDX-License-Identifier: MIT
// Drags of this program's own windows are left out, like its windows everywhere else.
#include "backends/gnome/gnome_drags.h"

#include <QTimer>
#include <cmath>

#include "backends/gnome/gnome_log.h"

namespace mavelorn::gnome {

std::optional<GrabKind> grabKindOf(const std::string& name) {
    if (name == "move") return GrabKind{GrabOp::move, {}};
    const std::string prefix = "resize-";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return std::nullopt;
    GrabKind k{GrabOp::resize, {}};
    for (char c : name.substr(prefix.size())) {
        switch (c) {
            case 'n':
                k.edges.top = true;
                break;
            case 's':
                k.edges.bottom = true;
                break;
            case 'e':
                k.edges.right = true;
                break;
            case 'w':
                k.edges.left = true;
                break;
            default:
                return std::nullopt;
        }
    }
    return k;
}

void GnomeDrags::afterMoveEnds(double bound, std::function<void()> work) {
    (void)bound;
    if (work) QTimer::singleShot(0, &timers_, std::move(work));
}

void GnomeDrags::noticed(const Event& e) {
    const auto modifiers = [&] { return Modifiers::fromBits(static_cast<std::uint8_t>(e.modifiers & 15)); };
    DragEvent d;
    switch (e.kind) {
        case Event::grabBegin: {
            // A grab that began while another lasted ends the other.
            if (moving_) {
                DragEvent end = *moving_;
                end.phase = DragEvent::end;
                moving_.reset();
                if (handler_) handler_(end);
            }
            const auto kind = grabKindOf(e.text);
            const WindowRecord* w = link_.mirror().byShellId(e.shellId);
            if (!kind || !w || w->facts.pid == ownPid_) return;
            d.phase = DragEvent::begin;
            d.window = w->facts.id;
            d.op = kind->op;
            d.edges = kind->edges;
            d.startFrame = e.frame;
            moving_ = d;
            shellId_ = e.shellId;
            break;
        }
        case Event::grabStep:
        case Event::grabModifiers:
        case Event::grabEnd:
            if (!moving_ || e.shellId != shellId_) return;
            d = *moving_;
            d.phase = e.kind == Event::grabStep  ? DragEvent::step
                      : e.kind == Event::grabEnd ? DragEvent::end
                                                 : DragEvent::keys;
            if (e.kind == Event::grabEnd) moving_.reset();
            break;
        case Event::down:
            // The extension went in the middle of a drag: it ended where the pointer was.
            if (!moving_) return;
            d = *moving_;
            d.phase = DragEvent::end;
            moving_.reset();
            if (handler_) handler_(d);
            return;
        default:
            return;
    }
    d.pointer = e.pointer;
    d.mods = modifiers();
    if (d.phase != DragEvent::step)
        debug([&] {
            static const char* const phases[] = {"begin", "step", "keys", "end"};
            return std::string("drag ") + phases[d.phase] + " of " + std::to_string(d.window) + " at " +
                   std::to_string(std::lround(d.pointer.x)) + "," + std::to_string(std::lround(d.pointer.y)) +
                   " keys " + std::to_string(d.mods.bits);
        });
    if (handler_) handler_(d);
}

}  // namespace mavelorn::gnome
