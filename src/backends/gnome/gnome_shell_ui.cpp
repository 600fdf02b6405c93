// SPDX-License-Identifier: MIT
// Both are calls nobody waits for: a shell that does not answer holds up no drag and no menu.
#include "backends/gnome/gnome_shell_ui.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace mavelorn::gnome {

namespace {

// One overlay item as the interface carries it: ((iiii) rect, b lit, s label).
struct ShellItem {
    int x = 0, y = 0, w = 0, h = 0;
    bool lit = false;
    QString label;
};
using ShellItems = QList<ShellItem>;

}  // namespace
}  // namespace mavelorn::gnome

Q_DECLARE_METATYPE(mavelorn::gnome::ShellItem)

namespace mavelorn::gnome {

namespace {

QDBusArgument& operator<<(QDBusArgument& a, const ShellItem& item) {
    a.beginStructure();
    a.beginStructure();
    a << item.x << item.y << item.w << item.h;
    a.endStructure();
    a << item.lit << item.label;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, ShellItem& item) {
    a.beginStructure();
    a.beginStructure();
    a >> item.x >> item.y >> item.w >> item.h;
    a.endStructure();
    a >> item.lit >> item.label;
    a.endStructure();
    return a;
}

void registerTypes() {
    static const bool once = [] {
        qDBusRegisterMetaType<ShellItem>();
        qDBusRegisterMetaType<ShellItems>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
        return true;
    }();
    (void)once;
}

int pixels(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

QString hex(const QColor& c) { return c.name(QColor::HexRgb); }

const char* kindName(MenuRow::Kind k) {
    switch (k) {
        case MenuRow::check:
            return "check";
        case MenuRow::radio:
            return "radio";
        case MenuRow::separator:
            return "separator";
        case MenuRow::submenu:
            return "submenu";
        case MenuRow::item:
            break;
    }
    return "item";
}

QList<QVariantMap> rowsValue(const std::vector<MenuRow>& rows) {
    QList<QVariantMap> out;
    for (const MenuRow& r : rows) {
        QVariantMap m;
        m[QStringLiteral("kind")] = QString::fromUtf8(kindName(r.kind));
        if (r.kind != MenuRow::separator) {
            m[QStringLiteral("label")] = QString::fromStdString(r.label);
            m[QStringLiteral("enabled")] = r.enabled;
        }
        if (r.kind == MenuRow::item || r.kind == MenuRow::check || r.kind == MenuRow::radio) {
            m[QStringLiteral("id")] = QString::fromStdString(r.id);
            m[QStringLiteral("checked")] = r.checked;
            if (!r.shortcut.empty()) m[QStringLiteral("shortcut")] = QString::fromStdString(r.shortcut);
        }
        if (r.kind == MenuRow::submenu) m[QStringLiteral("rows")] = QVariant::fromValue(rowsValue(r.rows));
        out << m;
    }
    return out;
}

}  // namespace

GnomeOverlay::GnomeOverlay(Link& link) : link_(link) {
    registerTypes();
    setStyle(OverlayStyle{});
}

void GnomeOverlay::setStyle(const OverlayStyle& style) {
    // A colour left out is left to the shell, which takes the desktop's accent colour.
    const auto color = [](const Rgb& c) { return QColor(c.r, c.g, c.b); };
    style_.clear();
    if (style.zone) style_[QStringLiteral("zone-color")] = hex(color(*style.zone));
    if (style.highlight) style_[QStringLiteral("highlight-color")] = hex(color(*style.highlight));
    style_[QStringLiteral("opacity")] = std::clamp(style.opacity, 0.0, 1.0);
    style_[QStringLiteral("numbers")] = style.numbers;
    // The next show sends its items again, in the new look.
    last_.clear();
}

void GnomeOverlay::show(const std::vector<OverlayScreen>& screens) {
    if (screens.empty()) return hide();
    const OverlayScreen* chosen = &screens.front();
    for (const OverlayScreen& s : screens)
        if (std::any_of(s.items.begin(), s.items.end(), [](const OverlayItem& i) { return i.highlighted; })) {
            chosen = &s;
            break;
        }
    const Screen& on = chosen->on;
    const std::vector<OverlayItem>& items = chosen->items;
    const auto monitor = monitorIndexOf(link_.mirror(), on);
    if (!monitor) return;
    // A drag sends the same items again as the pointer moves within one zone.
    if (shown_ && lastMonitor_ == monitor && last_ == items) return;
    ShellItems list;
    for (const OverlayItem& i : items) {
        if (i.rect.width < 1 || i.rect.height < 1) continue;
        list << ShellItem{pixels(i.rect.x),
                          pixels(i.rect.y),
                          std::max(1, pixels(i.rect.width)),
                          std::max(1, pixels(i.rect.height)),
                          i.highlighted,
                          QString::fromStdString(i.label)};
    }
    if (!link_.send(QStringLiteral("ShowOverlay"), {*monitor, QVariant::fromValue(list), style_})) return;
    ++shows_;
    shown_ = true;
    last_ = items;
    lastMonitor_ = monitor;
}

void GnomeOverlay::hide() {
    if (!shown_) return;
    shown_ = false;
    last_.clear();
    (void)link_.send(QStringLiteral("HideOverlay"));
}

void GnomeOverlay::noticed(const Event& e) {
    if (e.kind != Event::down && e.kind != Event::up) return;
    shown_ = false;
    last_.clear();
}

void TopBarMenu::show(const std::string& icon, std::vector<MenuRow> rows) {
    registerTypes();
    icon_ = icon;
    rows_ = std::move(rows);
    send();
}

void TopBarMenu::remove() {
    if (!icon_) return;
    icon_.reset();
    rows_.clear();
    (void)link_.send(QStringLiteral("RemoveMenu"));
}

void TopBarMenu::send() {
    if (!icon_) return;
    (void)link_.send(QStringLiteral("SetMenu"),
                     {QString::fromStdString(*icon_), QVariant::fromValue(rowsValue(rows_))});
}

void TopBarMenu::noticed(const Event& e) {
    switch (e.kind) {
        case Event::up:
            // A new extension shows nothing of ours yet.
            send();
            break;
        case Event::menuOpened:
            if (opened_) opened_();
            break;
        case Event::menuActivated:
            if (activated_) activated_(e.text);
            break;
        default:
            break;
    }
}

}  // namespace mavelorn::gnome
