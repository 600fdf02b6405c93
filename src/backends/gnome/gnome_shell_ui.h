// SPDX-License-Identifier: MIT
// What the shell draws for the program: the zones' overlay above every window, and the
// program's indicator with its menu in the top bar (GNOME shows no tray).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/gnome/gnome_link.h"
#include "seams/overlay.h"

namespace mavelorn::gnome {

// The overlay drawn by the shell from the items it is sent: each update of a drag is one call
// that nobody waits for, which only moves the shell's actors.
class GnomeOverlay : public Overlay {
public:
    explicit GnomeOverlay(Link& link);
    // The shell draws the zones over one monitor at a time: of several screens, the one with
    // the lit zone (else the first) is shown.
    void show(const std::vector<OverlayScreen>& screens) override;
    void hide() override;
    void setStyle(const OverlayStyle& style) override;
    // An event of the link: an extension that went took its overlay along.
    void noticed(const Event& e);

    // What the last call sent, for the tests.
    std::uint64_t shows() const { return shows_; }

private:
    Link& link_;
    QVariantMap style_;
    bool shown_ = false;
    std::vector<OverlayItem> last_;
    std::optional<int> lastMonitor_;
    std::uint64_t shows_ = 0;
};

// One row of the top bar's menu, as SetMenu takes it.
struct MenuRow {
    enum Kind { item, check, radio, separator, submenu } kind = item;
    std::string id;  // comes back in MenuActivated when the row is chosen
    std::string label, shortcut;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuRow> rows;  // of a submenu
};

class TopBarMenu {
public:
    explicit TopBarMenu(Link& link) : link_(link) {}
    // Shows (or replaces) the indicator with this icon (a name or an absolute path) and rows;
    // kept and shown again whenever the extension comes back.
    void show(const std::string& icon, std::vector<MenuRow> rows);
    void remove();
    // The menu opened (rows may be sent anew now); a row was chosen.
    void setOpened(std::function<void()> opened) { opened_ = std::move(opened); }
    void setActivated(std::function<void(const std::string& id)> activated) { activated_ = std::move(activated); }
    // The rows shown last; absent while no menu is shown.
    const std::vector<MenuRow>* rows() const { return icon_ ? &rows_ : nullptr; }

    // An event of the link, on the main thread.
    void noticed(const Event& e);

private:
    void send();

    Link& link_;
    std::optional<std::string> icon_;
    std::vector<MenuRow> rows_;
    std::function<void()> opened_;
    std::function<void(const std::string&)> activated_;
};

}  // namespace mavelorn::gnome
