// SPDX-License-Identifier: MIT
// Keys and pointer input through KWin's fake-input protocol, as a device would give them.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

namespace mavelorn::wayland {

// Linux input codes of the keys and the button the tests use.
namespace Key {
inline constexpr unsigned ctrl = 29, alt = 56, shift = 42, super = 125;
inline constexpr unsigned left = 105, right = 106, up = 103, down = 108, c = 46, a = 30, enter = 28, backspace = 14;
inline constexpr unsigned digit1 = 2;  // digits follow in order up to 9 (10), then 0 (11)
inline constexpr unsigned pageUp = 104, pageDown = 109;
inline constexpr unsigned buttonLeft = 0x110, buttonRight = 0x111;
}  // namespace Key

class FakeInput {
public:
    // Connects to the compositor's socket (an absolute path); null when it offers no fake input.
    static std::unique_ptr<FakeInput> connect(const std::string& socketPath);
    ~FakeInput();

    void keyDown(unsigned key);
    void keyUp(unsigned key);
    // Presses the keys in order and lets them go in reverse, as a person types a chord.
    void chord(const std::vector<unsigned>& keys);
    void pointerTo(double x, double y);
    void button(bool down, unsigned button = Key::buttonLeft);
    // Every request so far has reached the compositor.
    void sync();

private:
    FakeInput() = default;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace mavelorn::wayland
