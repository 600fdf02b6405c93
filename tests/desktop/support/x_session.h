// SPDX-License-Identifier: MIT
// The harness's own X connection: reads what the desktop shows, acts as a pager would, and
// gives input through XTEST; every wait is on a condition with a bound.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/action_id.h"

class QSocketNotifier;

namespace mavelorn::desktop {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Box&, const Box&) = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b);

namespace Keysym {
inline constexpr std::uint32_t shift = 0xffe1, control = 0xffe3, alt = 0xffe9, super = 0xffeb;
inline constexpr std::uint32_t left = 0xff51, up = 0xff52, right = 0xff53, down = 0xff54;
inline constexpr std::uint32_t escape = 0xff1b, f5 = 0xffc2;
}  // namespace Keysym

class XSession {
public:
    // With a cookie, connects with it (MIT-MAGIC-COOKIE-1); otherwise as $XAUTHORITY says.
    static std::unique_ptr<XSession> open(const std::string& display, std::string* error,
                                          const std::string& cookie = "");
    ~XSession();

    xcb_connection_t* raw() const { return c_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const std::string& name);

    // Waits until done() holds, at most timeout seconds. With a Qt application it runs the
    // event loop meanwhile (so the backend under test is served); it wakes on every event of
    // this connection, so conditions about the desktop are seen as soon as they hold.
    bool waitFor(const std::function<bool()>& done, double timeout = 10.0);
    // The same for a condition that no event announces (another client's grabs): looked at
    // again every slice seconds.
    bool waitLooking(const std::function<bool()>& done, double timeout = 10.0, double slice = 0.05);
    // One round trip: the server has carried out everything sent so far.
    void sync();

    // Reading.
    std::vector<xcb_window_t> clientList();
    std::vector<xcb_window_t> stackingBottomFirst();
    // These client windows in the order the server stacks their frames, top first.
    std::vector<xcb_window_t> topLevelOrderOf(const std::vector<xcb_window_t>& clients);
    xcb_window_t activeWindow();
    std::vector<std::uint32_t> cardinals(xcb_window_t w, const std::string& property);
    std::vector<xcb_atom_t> atoms(xcb_window_t w, const std::string& property);
    std::optional<std::string> wmClass(xcb_window_t w);
    std::optional<std::uint32_t> pidOf(xcb_window_t w);
    bool hasState(xcb_window_t w, const std::string& state);
    bool wmRunning();
    // No client holds the keyboard: a grab of it would succeed (it is let go at once).
    bool keyboardFree();
    xcb_window_t selectionOwner(const std::string& selection);
    std::optional<Box> clientBox(xcb_window_t w);  // root coordinates
    std::optional<Box> outerBox(xcb_window_t w);   // grown by the window manager's frame
    // What the user sees of the window: its outer box less the shadow a self-decorating program
    // draws around itself (_GTK_FRAME_EXTENTS).
    std::optional<Box> visibleBox(xcb_window_t w);
    // The window manager's frame around a client: its ancestor that is a child of the root.
    xcb_window_t frameOf(xcb_window_t client);
    // WM_STATE is Normal: managed and shown.
    bool isShown(xcb_window_t w);
    std::vector<std::uint32_t> workArea();  // of the first desktop
    // How many client messages of this type about the window were sent to the root so far, as
    // the window manager gets them (requests to it from any client, this one's own included).
    int messagesAbout(xcb_window_t w, const std::string& type);

    // Acting on windows, as a pager does.
    void activate(xcb_window_t w);
    void minimize(xcb_window_t w);
    // Asks the window manager for this many workspaces, and to show one of them.
    void setDesktopCount(std::uint32_t n);
    void showDesktop(std::uint32_t n);
    void setState(xcb_window_t w, bool on, const std::string& state);
    void moveResize(xcb_window_t w, const Box& clientBox);

    // RandR monitors (no outputs of their own); the server sends no event for them.
    bool setMonitor(const std::string& name, const Box& box);
    bool deleteMonitor(const std::string& name);

    // Whether another client holds a key combination (X modifier mask) on the root, by a core
    // grab or an XInput 2 one: tried and let go again at once.
    bool combinationTaken(std::uint32_t keysym, std::uint16_t mods);
    // The same for the factory shortcut of an action.
    bool factoryKeyTaken(ActionID action);

    // Input through XTEST, which also makes the raw events real devices make.
    xcb_keycode_t keycode(std::uint32_t keysym);
    void keyDown(std::uint32_t keysym);
    void keyUp(std::uint32_t keysym);
    // Holds the modifiers, taps the key, lets go in reverse order.
    void chord(const std::vector<std::uint32_t>& modifiers, std::uint32_t key);
    void tapKeycode(xcb_keycode_t keycode);
    void pointerTo(int x, int y);
    void button(int number, bool down);

private:
    XSession() = default;
    void drain();
    void watch(xcb_window_t w);
    std::optional<std::vector<std::uint8_t>> property(xcb_window_t w, xcb_atom_t p, std::uint8_t* format,
                                                      xcb_atom_t* type = nullptr);
    void clientMessage(xcb_window_t w, const std::string& type, std::uint32_t d0, std::uint32_t d1 = 0,
                       std::uint32_t d2 = 0, std::uint32_t d3 = 0, std::uint32_t d4 = 0);
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;
    std::map<std::string, xcb_atom_t> atoms_;
    std::map<xcb_window_t, bool> watched_;
    std::map<xcb_atom_t, bool> selectionsWatched_;
    std::map<std::pair<xcb_atom_t, xcb_window_t>, int> messages_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace mavelorn::desktop
