// SPDX-License-Identifier: MIT
// One Wayland connection of the harness that asks for fake input once and sends every event.
#include "support/fake_input.h"

#include <wayland-client.h>

#include <cstring>

#include "fake-input-client-protocol.h"

namespace mavelorn::wayland {

namespace {

void announced(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    auto** input = static_cast<org_kde_kwin_fake_input**>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        *input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener listener = {announced, withdrawn};

}  // namespace

std::unique_ptr<FakeInput> FakeInput::connect(const std::string& socketPath) {
    std::unique_ptr<FakeInput> f(new FakeInput());
    f->display_ = wl_display_connect(socketPath.c_str());
    if (!f->display_) return nullptr;
    f->registry_ = wl_display_get_registry(f->display_);
    wl_registry_add_listener(f->registry_, &listener, &f->input_);
    wl_display_roundtrip(f->display_);
    if (!f->input_ || wl_proxy_get_version(reinterpret_cast<wl_proxy*>(f->input_)) < 4) return nullptr;
    org_kde_kwin_fake_input_authenticate(f->input_, "Mavelorn tests", "input for the desktop tests");
    f->sync();
    return f;
}

FakeInput::~FakeInput() {
    if (input_) org_kde_kwin_fake_input_destroy(input_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
}

void FakeInput::sync() { wl_display_roundtrip(display_); }

void FakeInput::keyDown(unsigned key) {
    org_kde_kwin_fake_input_keyboard_key(input_, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    sync();
}

void FakeInput::keyUp(unsigned key) {
    org_kde_kwin_fake_input_keyboard_key(input_, key, WL_KEYBOARD_KEY_STATE_RELEASED);
    sync();
}

void FakeInput::chord(const std::vector<unsigned>& keys) {
    for (unsigned k : keys) keyDown(k);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) keyUp(*it);
}

void FakeInput::pointerTo(double x, double y) {
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x), wl_fixed_from_double(y));
    sync();
}

void FakeInput::button(bool down, unsigned button) {
    org_kde_kwin_fake_input_button(input_, button,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    sync();
}

}  // namespace mavelorn::wayland
