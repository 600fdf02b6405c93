// SPDX-License-Identifier: MIT
// Our GNOME Shell extension on its own, over D-Bus, in a headless shell of one generation
// (--generation 43, 48 or 51): window facts, placing, key grabs, drags, the overlay, the top-bar
// menu, and what is dropped when the caller goes or the extension is switched off.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/gnome_session.h"
#include "support/shell_values.h"

namespace mavelorn::gnome {
namespace {

GnomeSession* session = nullptr;
std::string skipWhy;

constexpr unsigned modShift = 1, modButton1 = 1 << 8;

class ShellExtension : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session) GTEST_SKIP() << skipWhy;
        s().clearSignals();
    }
    GnomeSession& s() { return *session; }

    // A call that must succeed; its reply's arguments.
    QVariantList ok(const QString& method, const QVariantList& args = {}) {
        const QDBusMessage r = s().shell(method, args);
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << r.errorMessage().toStdString();
        return r.type() == QDBusMessage::ReplyMessage ? r.arguments() : QVariantList{};
    }
    // The D-Bus error a call must end in.
    std::string error(const QString& method, const QVariantList& args = {}) {
        const QDBusMessage r = s().shell(method, args);
        return r.type() == QDBusMessage::ErrorMessage ? r.errorName().toStdString() : "no error";
    }
    Rect workArea() {
        const auto monitors = mapsOf(ok("ListMonitors").value(0));
        return monitors.isEmpty() ? Rect{} : rectOf(monitors.first().value("work-area"));
    }
    // Places a window and waits until the shell has it there.
    // Places a window and waits until the shell has it there.
    void place(const GnomeSession::Window& w, const Rect& r) {
        ok("SetFrame", {id(w), r.x, r.y, r.w, r.h});
        ASSERT_TRUE(s().waitFor([&] { return s().frameOf(w.title) == r; }))
            << w.title << " is at " << s().frameOf(w.title).value_or(Rect{});
    }
    bool focusIs(std::uint64_t id) { return ok("GetFocus").value(0).toULongLong() == id; }
    std::uint64_t frontmost() {
        QList<qulonglong> ids;
        ok("GetStacking").value(0).value<QDBusArgument>() >> ids;
        return ids.isEmpty() ? 0 : ids.first();
    }
    // Raises and focuses a window, and waits until it is in front with the focus.
    void activate(const GnomeSession::Window& w) {
        ok("Activate", {id(w)});
        ASSERT_TRUE(s().waitFor([&] { return focusIs(cur(w)) && frontmost() == cur(w); })) << w.title;
    }
    // The evaluated value in the shell, parsed.
    nlohmann::json js(const std::string& code) {
        const auto out = s().eval(code);
        EXPECT_TRUE(out) << code;
        return out ? nlohmann::json::parse(*out, nullptr, false) : nlohmann::json();
    }
    // A window's id as the shell has it now: the harness finds the window by its title, since a
    // shell may manage a window anew (and so give it a new id) soon after it came.
    std::uint64_t cur(const GnomeSession::Window& w) {
        const auto f = s().facts(w.title);
        const std::uint64_t now = f ? f->value("id").toULongLong() : w.id;
        if (now != w.id) std::fprintf(stderr, "the window \"%s\" has a new id\n", w.title.c_str());
        return now;
    }
    QVariant id(const GnomeSession::Window& w) { return QVariant::fromValue<qulonglong>(cur(w)); }
    // A centre the shell has laid out (before that its numbers are NaN, null in JSON).
    static bool placed(const nlohmann::json& at) {
        return at.is_array() && at.size() == 2 && at[0].is_number() && at[1].is_number();
    }
    // Clicks the centre of a shown actor, once the shell shows it; false when it never does.
    bool clickActor(const std::string& centreCode) {
        nlohmann::json at;
        if (!s().waitFor([&] { return placed(at = js(centreCode)); })) return false;
        s().input().click(at[0].get<int>(), at[1].get<int>());
        return true;
    }
};

QVariant uid(std::uint64_t v) { return QVariant::fromValue<qulonglong>(v); }

TEST_F(ShellExtension, VersionMonitorsAndWorkspaces) {
    const auto v = ok("GetVersion");
    EXPECT_EQ(v.value(0).toUInt(), 1u);
    EXPECT_TRUE(v.value(1).toString().startsWith(QString::number(s().generation().version) + "."))
        << v.value(1).toString().toStdString();

    const auto monitors = mapsOf(ok("ListMonitors").value(0));
    ASSERT_EQ(monitors.size(), 1);
    const QVariantMap m = monitors.first();
    EXPECT_FALSE(m.value("connector").toString().isEmpty());
    EXPECT_TRUE(m.value("primary").toBool());
    EXPECT_EQ(rectOf(m.value("geometry")), (Rect{0, 0, GnomeSession::width, GnomeSession::height}));
    // The top bar is a strut: the work area starts below it and reaches the bottom.
    const Rect area = rectOf(m.value("work-area"));
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.w, GnomeSession::width);
    EXPECT_GT(area.y, 0);
    EXPECT_EQ(area.y + area.h, GnomeSession::height);

    const auto ws = ok("GetWorkspaces");
    EXPECT_GE(ws.value(0).toInt(), 1);
    EXPECT_EQ(ws.value(1).toInt(), 0);
    // A switch to a second workspace is told, and the extension's count follows.
    js("global.workspace_manager.append_new_workspace(true, global.get_current_time()); true");
    EXPECT_TRUE(
        s().waitForSignal("WorkspaceChanged", [](const ShellSignal& sig) { return sig.args.value(1).toInt() == 1; }));
    EXPECT_EQ(ok("GetWorkspaces").value(1).toInt(), 1);
    js("global.workspace_manager.get_workspace_by_index(0).activate(global.get_current_time()); true");
    EXPECT_TRUE(
        s().waitForSignal("WorkspaceChanged", [](const ShellSignal& sig) { return sig.args.value(1).toInt() == 0; }));
}

TEST_F(ShellExtension, WindowsAreListedWithTheirFacts) {
    auto native = s().openWaylandWindow("facts native");
    ASSERT_TRUE(native);
    std::uint64_t xid = 0;
    auto x = s().openX11Window("facts x11", &xid);
    ASSERT_TRUE(x);
    EXPECT_TRUE(s().waitForSignal("WindowAdded",
                                  [&](const ShellSignal& sig) { return sig.args.value(0).toULongLong() == cur(*x); }));

    struct Case {
        GnomeSession::Window* w;
        const char* client;
        std::uint64_t xid;
    };
    for (const Case& c : {Case{&*native, "wayland", 0}, Case{&*x, "x11", xid}}) {
        SCOPED_TRACE(c.w->title);
        const auto f = s().facts(c.w->title);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->value("client").toString(), c.client);
        EXPECT_EQ(f->value("xid").toULongLong(), c.xid);
        EXPECT_EQ(f->value("pid").toInt(), c.w->process.pid());
        EXPECT_EQ(f->value("kind").toString(), "normal");
        EXPECT_EQ(f->value("transient-for").toULongLong(), 0u);
        EXPECT_FALSE(f->value("minimized").toBool());
        EXPECT_FALSE(f->value("fullscreen").toBool());
        EXPECT_EQ(f->value("monitor").toInt(), 0);
        EXPECT_EQ(f->value("workspace").toInt(), 0);
        EXPECT_TRUE(f->value("movable").toBool());
        // The shell's own frame, read a moment later: a window that has just come may still be settling.
        EXPECT_TRUE(
            s().waitFor([&] { return rectOf(s().facts(c.w->title)->value("frame")) == s().frameOf(c.w->title); }));
        // The same record by its id.
        const auto one = ok("GetWindow", {id(*c.w)});
        ASSERT_FALSE(one.isEmpty());
        QVariantMap byId;
        one.value(0).value<QDBusArgument>() >> byId;
        EXPECT_EQ(byId.value("title").toString().toStdString(), c.w->title);
    }
    EXPECT_TRUE(s().facts("facts native")->value("wm-class").toString().startsWith("org.mavelorn.TestClient"));
    EXPECT_TRUE(s().facts("facts x11")->value("wm-class").toString().startsWith("MavelornX"));
    // GNOME 51's mutter gives no class instance (get_wm_class_instance() is null).
    if (s().generation().version < 51) {
        EXPECT_EQ(s().facts("facts x11")->value("wm-class-instance").toString(), "mavelorn-test-client");
    }

    // Focus, stacking and the window under a point follow an activation.
    for (GnomeSession::Window* w : {&*native, &*x}) {
        SCOPED_TRACE(w->title);
        s().clearSignals();
        const bool change = !focusIs(cur(*w));
        activate(*w);
        if (change) {
            EXPECT_TRUE(s().waitForSignal(
                "FocusChanged", [&](const ShellSignal& sig) { return sig.args.value(0).toULongLong() == cur(*w); }));
        }
        const Rect r = *s().frameOf(w->title);
        EXPECT_EQ(ok("WindowAt", {r.x + r.w / 2, r.y + r.h / 2}).value(0).toULongLong(), cur(*w));
        EXPECT_TRUE(s().facts(w->title)->value("focused").toBool());
    }
    EXPECT_EQ(ok("WindowAt", {GnomeSession::width - 2, GnomeSession::height - 2}).value(0).toULongLong(), 0u);

    const std::uint64_t gone = cur(*x);
    x->process.stop(5);
    EXPECT_TRUE(s().waitForSignal("WindowRemoved",
                                  [&](const ShellSignal& sig) { return sig.args.value(0).toULongLong() == gone; }));
    EXPECT_EQ(error("GetWindow", {uid(gone)}), "org.mavelorn.Shell1.Error.NoSuchWindow");
}

TEST_F(ShellExtension, SetFramePlacesNativeAndXwaylandWindowsExactly) {
    auto native = s().openWaylandWindow("place native");
    ASSERT_TRUE(native);
    auto x = s().openX11Window("place x11");
    ASSERT_TRUE(x);
    const Rect area = workArea();
    const std::vector<Rect> targets = {
        {area.x, area.y, area.w / 2, area.h},               // the left half
        {area.x + area.w / 2, area.y, area.w / 2, area.h},  // the right half
        {333, 222, 517, 389},                               // anywhere, odd sizes
    };
    for (GnomeSession::Window* w : {&*native, &*x}) {
        for (const Rect& t : targets) {
            SCOPED_TRACE(w->title + " to " + (std::ostringstream() << t).str());
            s().clearSignals();
            const auto reply = ok("SetFrame", {id(*w), t.x, t.y, t.w, t.h});
            ASSERT_EQ(reply.size(), 2);
            ASSERT_TRUE(s().waitFor([&] { return s().frameOf(w->title) == t; })) << *s().frameOf(w->title);
            // A settled answer is the frame the window took.
            if (reply.value(1).toBool()) {
                EXPECT_EQ(rectOf(reply.value(0)), t);
            }
            EXPECT_TRUE(s().waitForSignal("FrameChanged", [&](const ShellSignal& sig) {
                return sig.args.value(0).toULongLong() == cur(*w) && rectOf(sig.args.value(1)) == t;
            }));
        }
        // A maximized window is unmaximized first.
        SCOPED_TRACE(w->title + " maximized");
        js("(() => { const M = imports.gi.Meta; const w = global.get_window_actors().map(a => a.meta_window)"
           ".find(w => w.get_id() === " +
           std::to_string(cur(*w)) +
           "); if (typeof w.set_maximize_flags === 'function') w.maximize(); else w.maximize(M.MaximizeFlags.BOTH); "
           "return true; })()");
        ASSERT_TRUE(s().waitFor([&] { return s().facts(w->title)->value("maximized-vertically").toBool(); }));
        const Rect t = targets[2];
        ok("SetFrame", {id(*w), t.x, t.y, t.w, t.h});
        EXPECT_TRUE(s().waitFor([&] { return s().frameOf(w->title) == t; })) << *s().frameOf(w->title);
        EXPECT_FALSE(s().facts(w->title)->value("maximized-vertically").toBool());
    }
    EXPECT_EQ(error("SetFrame", {id(*x), 0, 0, 0, 100}), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("SetFrame", {id(*x), 0, 0, 100, -5}), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("SetFrame", {uid(12345), 0, 0, 100, 100}), "org.mavelorn.Shell1.Error.NoSuchWindow");
}

TEST_F(ShellExtension, SetFrameKeepsThePositionOfAWindowThatSizesInSteps) {
    auto term = s().openTerminal("place terminal");
    ASSERT_TRUE(term);
    // Sizes that are no whole number of xterm's character cells.
    for (const Rect& t : {Rect{37, 61, 701, 503}, Rect{611, 333, 555, 411}}) {
        SCOPED_TRACE((std::ostringstream() << t).str());
        const auto reply = ok("SetFrame", {id(*term), t.x, t.y, t.w, t.h});
        ASSERT_EQ(reply.size(), 2);
        ASSERT_TRUE(s().waitFor([&] {
            const auto r = s().frameOf(term->title);
            return r && r->x == t.x && r->y == t.y && std::abs(r->w - t.w) < 30 && std::abs(r->h - t.h) < 40;
        })) << *s().frameOf(term->title);
        const Rect r = *s().frameOf(term->title);
        // Within one cell of the size asked, never beyond it.
        EXPECT_LE(r.w, t.w);
        EXPECT_LE(r.h, t.h);
        if (reply.value(1).toBool()) {
            EXPECT_EQ(rectOf(reply.value(0)), r);
        }
    }
}

TEST_F(ShellExtension, GrabsFireOnTheirKeysAndTakenOnesAreRefused) {
    const QString one = "<Control><Alt>1", two = "<Control><Alt>2";
    EXPECT_TRUE(ok("GrabAccelerator", {one}).value(0).toBool());
    EXPECT_TRUE(ok("GrabAccelerator", {one}).value(0).toBool()) << "held already by the same caller";
    s().input().chord({Input::ctrl, Input::alt}, Input::digit(1));
    EXPECT_TRUE(
        s().waitForSignal("AcceleratorActivated", [&](const ShellSignal& sig) { return sig.args.value(0) == one; }));

    // GNOME switches workspaces with these.
    for (const char* taken : {"<Control><Alt>Left", "<Control><Alt>Right", "<Super>Up"})
        EXPECT_FALSE(ok("GrabAccelerator", {QString(taken)}).value(0).toBool()) << taken;
    for (const char* bad : {"", "Ctrl+Alt+1", "<Control><Alt>", "<Control>1 "})
        EXPECT_EQ(error("GrabAccelerator", {QString(bad)}), "org.freedesktop.DBus.Error.InvalidArgs") << bad;

    EXPECT_TRUE(ok("UngrabAccelerator", {one}).value(0).toBool());
    EXPECT_FALSE(ok("UngrabAccelerator", {one}).value(0).toBool());
    // Released: the key no longer fires; a second grab's press, later, shows that the first was seen.
    EXPECT_TRUE(ok("GrabAccelerator", {two}).value(0).toBool());
    s().clearSignals();
    s().input().chord({Input::ctrl, Input::alt}, Input::digit(1));
    s().input().chord({Input::ctrl, Input::alt}, Input::digit(2));
    ASSERT_TRUE(
        s().waitForSignal("AcceleratorActivated", [&](const ShellSignal& sig) { return sig.args.value(0) == two; }));
    for (const ShellSignal& sig : s().heard())
        EXPECT_FALSE(sig.name == "AcceleratorActivated" && sig.args.value(0) == one);
    EXPECT_TRUE(ok("UngrabAccelerator", {two}).value(0).toBool());
}

TEST_F(ShellExtension, TitleBarDragGivesMoveBeginStepsModifiersAndEnd) {
    auto native = s().openWaylandWindow("drag native");
    ASSERT_TRUE(native);
    auto x = s().openX11Window("drag x11");
    ASSERT_TRUE(x);
    for (GnomeSession::Window* w : {&*native, &*x}) {
        SCOPED_TRACE(w->title);
        const Rect start{200, 200, 500, 350};
        place(*w, start);
        activate(*w);
        s().clearSignals();
        const int fx = start.x + start.w / 2, fy = start.y + 20, tx = fx + 300, ty = fy + 150;
        bool shiftSeen = false;
        const auto begun = [&] { return s().waitForSignal("GrabOpBegin", {}, 0).has_value(); };
        EXPECT_TRUE(s().input().drag(fx, fy, tx, ty, begun, [&] {
            // Shift alone, the pointer at rest: the change is told all the same.
            s().input().key(Input::shift, true);
            shiftSeen =
                s().waitForSignal("GrabOpModifiers",
                                  [](const ShellSignal& sig) { return (sig.args.value(2).toUInt() & modShift) != 0; })
                    .has_value();
            s().input().pointerTo(tx + 10, ty + 5);
            s().input().pointerTo(tx + 20, ty + 10);
        })) << "no move began";
        s().input().key(Input::shift, false);
        const auto begin = s().waitForSignal("GrabOpBegin");
        ASSERT_TRUE(begin);
        EXPECT_EQ(begin->args.value(0).toULongLong(), cur(*w));
        EXPECT_EQ(begin->args.value(1).toString(), "move");
        const auto [bx, by] = pointOf(begin->args.value(2));
        EXPECT_NEAR(bx, fx, 24);
        EXPECT_NEAR(by, fy, 24);
        EXPECT_TRUE(begin->args.value(3).toUInt() & modButton1);
        EXPECT_TRUE(shiftSeen);
        const auto end = s().waitForSignal("GrabOpEnd");
        ASSERT_TRUE(end);
        const auto [ex, ey] = pointOf(end->args.value(1));
        EXPECT_EQ(ex, tx + 20);
        EXPECT_EQ(ey, ty + 10);
        EXPECT_EQ(rectOf(end->args.value(3)), s().frameOf(w->title));
        int steps = 0, shiftedSteps = 0;
        for (const ShellSignal& sig : s().heard()) {
            if (sig.name != "GrabOpStep") continue;
            ++steps;
            if (sig.args.value(2).toUInt() & modShift) ++shiftedSteps;
        }
        EXPECT_GE(steps, 2);
        EXPECT_GE(shiftedSteps, 1);
    }
}

// A resize from the keyboard (GNOME's Alt+F8): a pointer press in a frame's thin resize border
// proved too uncertain to aim at in a headless shell (about one in three missed it).
TEST_F(ShellExtension, KeyboardResizeGivesBeginStepsAndEnd) {
    auto x = s().openX11Window("resize x11");
    ASSERT_TRUE(x);
    const Rect start{300, 250, 500, 350};
    place(*x, start);
    activate(*x);
    s().clearSignals();
    Input& in = s().input();
    in.chord({Input::alt}, Input::f8);
    const auto begin = s().waitForSignal("GrabOpBegin");
    ASSERT_TRUE(begin);
    EXPECT_EQ(begin->args.value(0).toULongLong(), cur(*x));
    EXPECT_EQ(begin->args.value(1).toString(), "keyboard-resize");
    // The first arrow picks the edge, the next ones move it.
    for (int i = 0; i < 3; ++i) in.chord({}, Input::right);
    for (int i = 0; i < 3; ++i) in.chord({}, Input::down);
    ASSERT_TRUE(s().waitForSignal("GrabOpStep", [&](const ShellSignal& sig) {
        const Rect r = rectOf(sig.args.value(3));
        return r.w > start.w && r.h > start.h;
    })) << "no step with the grown frame";
    in.chord({}, Input::enter);
    const auto end = s().waitForSignal("GrabOpEnd");
    ASSERT_TRUE(end);
    ASSERT_TRUE(s().waitFor([&] { return s().frameOf(x->title) == rectOf(end->args.value(3)); }));
    const Rect r = rectOf(end->args.value(3));
    EXPECT_EQ(r.x, start.x);
    EXPECT_EQ(r.y, start.y);
    EXPECT_GT(r.w, start.w);
    EXPECT_GT(r.h, start.h);
}

// The colour of a screenshot's pixel as (r, g, b).
struct Rgb {
    int r, g, b;
};
Rgb at(const QImage& i, int x, int y) {
    const QRgb p = i.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

TEST_F(ShellExtension, OverlayShowsAboveWindowsAndTakesNoInput) {
    auto x = s().openX11Window("overlay x11");
    ASSERT_TRUE(x);
    auto native = s().openWaylandWindow("overlay native");
    ASSERT_TRUE(native);
    place(*x, {100, 100, 600, 400});
    place(*native, {800, 100, 500, 400});
    activate(*native);

    const QVariantMap style{
        {"zone-color", "#ff0000"}, {"highlight-color", "#00ff00"}, {"opacity", 1.0}, {"numbers", true}};
    OverlayItems items{{{100, 100, 600, 400}, false, "1"}, {{800, 550, 300, 300}, true, "2"}};
    ok("ShowOverlay", {0, QVariant::fromValue(items), style});
    ASSERT_TRUE(s().waitFor([&] {
        return js("!!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')") == true;
    }));
    auto shot = s().screenshot("overlay");
    ASSERT_TRUE(shot);
    // A red edge round the plain zone over the white X window, the lit zone green over the
    // background; the plain zone's number white on a dark backing.
    const Rgb onWindow = at(*shot, 101, 300), onDesk = at(*shot, 1000, 800);
    EXPECT_GT(onWindow.r, onWindow.g + 60);
    EXPECT_GT(onWindow.r, onWindow.b + 60);
    EXPECT_GT(onDesk.g, onDesk.r + 40);
    const Rgb backing = at(*shot, 382, 300);
    EXPECT_LT(backing.r + backing.g + backing.b, 300) << "the number's backing";
    EXPECT_TRUE(focusIs(cur(*native))) << "the overlay took the focus";

    // A click inside a zone reaches the window below: it takes the focus.
    s().input().click(400, 300);
    EXPECT_TRUE(s().waitFor([&] { return focusIs(cur(*x)); })) << "the click did not reach the window below";

    // Updated in place: the lit zone moves.
    items = {{{100, 100, 600, 400}, true, "1"}, {{800, 550, 300, 300}, false, "2"}};
    ok("ShowOverlay", {0, QVariant::fromValue(items), style});
    ASSERT_TRUE(s().waitFor([&] {
        const auto again = s().screenshot("overlay-lit");
        if (!again) return false;
        const Rgb c = at(*again, 150, 400);
        return c.g > c.r + 60;
    }));

    ok("HideOverlay");
    ASSERT_TRUE(s().waitFor([&] {
        return js("!!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')") == false;
    }));
    shot = s().screenshot("overlay-hidden");
    ASSERT_TRUE(shot);
    const Rgb plain = at(*shot, 150, 400);
    EXPECT_GT(plain.r, 200);
    EXPECT_GT(plain.g, 200);

    EXPECT_EQ(error("ShowOverlay", {7, QVariant::fromValue(items), style}), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("ShowOverlay", {0, QVariant::fromValue(items), QVariantMap{{"zone-color", "red; x: y"}}}),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("ShowOverlay", {0, QVariant::fromValue(OverlayItems{{{0, 0, 0, 5}, false, ""}}), QVariantMap{}}),
              "org.freedesktop.DBus.Error.InvalidArgs");
}

Records menuRows() {
    const Records layouts{{{"id", "layout-grid"}, {"label", "Grid"}, {"kind", "radio"}, {"checked", true}},
                          {{"id", "layout-columns"}, {"label", "Columns"}, {"kind", "radio"}}};
    return {{{"id", "snap-left"}, {"label", "Left Half"}, {"shortcut", "Ctrl+Alt+Left"}},
            {{"kind", "separator"}},
            {{"id", "pause"}, {"label", "Pause"}, {"kind", "check"}, {"checked", true}},
            {{"id", "greyed"}, {"label", "Greyed"}, {"enabled", false}},
            {{"kind", "submenu"}, {"label", "Layouts"}, {"rows", QVariant::fromValue(layouts)}},
            {{"id", "settings"}, {"label", "Settings…"}}};
}

// The centre of an actor on the screen, found in the shell by code that yields it.
std::string centreOf(const std::string& actor) {
    return "(() => { const a = " + actor +
           "; if (!a || !a.visible) return null; const [x, y] = a.get_transformed_position(); "
           "const [w, h] = a.get_transformed_size(); return [Math.round(x + w / 2), Math.round(y + h / 2)]; })()";
}

TEST_F(ShellExtension, MenuShowsAnIndicatorWhoseRowsActivate) {
    const std::string icon = s().folder() + "/bin/mavelorn-symbolic.svg";
    std::filesystem::copy_file(MAVELORN_SYMBOLIC_ICON, icon, std::filesystem::copy_options::overwrite_existing);
    ok("SetMenu", {QString::fromStdString(icon), QVariant::fromValue(menuRows())});
    const std::string indicator = "Main.panel.statusArea['" MAVELORN_GNOME_UUID "']";
    ASSERT_TRUE(s().waitFor([&] { return placed(js(centreOf(indicator))); }));
    // The rows as the shell shows them: labels, greyed, marked.
    const auto rows = js("JSON.stringify(" + indicator +
                         ".menu._getMenuItems().map(i => [i.label ? i.label.text : '', i.sensitive ?? i.reactive]))");
    ASSERT_TRUE(rows.is_string());
    const auto list = nlohmann::json::parse(rows.get<std::string>());
    ASSERT_EQ(list.size(), 6u) << list.dump();
    EXPECT_EQ(list[0][0], "Left Half");
    EXPECT_EQ(list[3][0], "Greyed");
    EXPECT_EQ(list[3][1], false);
    EXPECT_EQ(list[4][0], "Layouts");

    // A row of the submenu: the submenu opens inside the menu.
    ASSERT_TRUE(clickActor(centreOf(indicator)));
    ASSERT_TRUE(s().waitForSignal("MenuOpened"));
    const std::string layouts = indicator + ".menu._getMenuItems().find(i => i.label && i.label.text === 'Layouts')";
    ASSERT_TRUE(clickActor(centreOf(layouts)));
    const std::string columns = layouts + ".menu._getMenuItems().find(i => i.label && i.label.text === 'Columns')";
    ASSERT_TRUE(s().waitFor([&] { return placed(js(centreOf(columns))); }));
    ASSERT_TRUE(s().screenshot("menu-layouts"));
    ASSERT_TRUE(clickActor(centreOf(columns)));
    EXPECT_TRUE(s().waitForSignal("MenuActivated",
                                  [](const ShellSignal& sig) { return sig.args.value(0) == "layout-columns"; }));

    s().clearSignals();
    ASSERT_TRUE(s().waitFor([&] { return js(indicator + ".menu.isOpen") == false; }));
    ASSERT_TRUE(clickActor(centreOf(indicator)));
    ASSERT_TRUE(s().waitForSignal("MenuOpened"));
    const std::string settingsRow =
        indicator + ".menu._getMenuItems().find(i => i.label && i.label.text === 'Settings…')";
    ASSERT_TRUE(s().waitFor([&] { return placed(js(centreOf(settingsRow))); }));
    ASSERT_TRUE(s().screenshot("menu-open"));
    ASSERT_TRUE(clickActor(centreOf(settingsRow)));
    EXPECT_TRUE(
        s().waitForSignal("MenuActivated", [](const ShellSignal& sig) { return sig.args.value(0) == "settings"; }));

    const auto with = [](Records rows, const QString& key, const QVariant& value) {
        rows[0][key] = value;
        return QVariant::fromValue(rows);
    };
    EXPECT_EQ(error("SetMenu", {QString::fromStdString(icon), with(menuRows(), "id", "")}),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("SetMenu", {QString::fromStdString(icon), with(menuRows(), "kind", "button")}),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(error("SetMenu", {QString::fromStdString(icon), with(menuRows(), "enabled", "yes")}),
              "org.freedesktop.DBus.Error.InvalidArgs");
    Records nested = menuRows();
    nested[4]["rows"] = QVariant::fromValue(
        Records{{{"kind", "submenu"}, {"label", "Deeper"}, {"rows", QVariant::fromValue(Records{})}}});
    EXPECT_EQ(error("SetMenu", {QString::fromStdString(icon), QVariant::fromValue(nested)}),
              "org.freedesktop.DBus.Error.InvalidArgs");

    ok("RemoveMenu");
    EXPECT_TRUE(s().waitFor([&] { return js(indicator + " === undefined") == true; }));
}

TEST_F(ShellExtension, TheCallersDisconnectDropsItsGrabsOverlayAndMenu) {
    const QString key = "<Control><Alt>3";
    {
        // A stand-in for the program, on a connection of its own.
        QDBusConnection program = QDBusConnection::connectToBus(QString::fromStdString(s().busAddress()), "stand-in");
        ASSERT_TRUE(program.isConnected());
        auto call = [&](const QString& method, const QVariantList& args) {
            auto m = QDBusMessage::createMethodCall("org.mavelorn.Shell", "/org/mavelorn/Shell", "org.mavelorn.Shell1",
                                                    method);
            m.setArguments(args);
            return program.call(m, QDBus::Block, 5000);
        };
        const QDBusMessage grab = call("GrabAccelerator", {key});
        ASSERT_EQ(grab.type(), QDBusMessage::ReplyMessage);
        EXPECT_TRUE(grab.arguments().value(0).toBool());
        EXPECT_FALSE(ok("GrabAccelerator", {key}).value(0).toBool()) << "another caller's grab was given away";
        EXPECT_EQ(
            call("ShowOverlay", {0, QVariant::fromValue(OverlayItems{{{10, 40, 300, 200}, true, "1"}}), QVariantMap{}})
                .type(),
            QDBusMessage::ReplyMessage);
        EXPECT_EQ(
            call("SetMenu", {QStringLiteral("dialog-information-symbolic"), QVariant::fromValue(menuRows())}).type(),
            QDBusMessage::ReplyMessage);
        EXPECT_EQ(js("!!Main.panel.statusArea['" MAVELORN_GNOME_UUID "'] && "
                     "!!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')"),
                  true);
    }
    QDBusConnection::disconnectFromBus("stand-in");
    EXPECT_TRUE(s().waitFor([&] {
        return js("!Main.panel.statusArea['" MAVELORN_GNOME_UUID
                  "'] && "
                  "!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')") == true;
    }));
    EXPECT_TRUE(s().waitFor([&] { return ok("GrabAccelerator", {key}).value(0).toBool(); })) << "the grab stayed";
    EXPECT_TRUE(ok("UngrabAccelerator", {key}).value(0).toBool());
}

TEST_F(ShellExtension, DisableAndEnableLeaveItCleanAndWorking) {
    const QString key = "<Control><Alt>4";
    EXPECT_TRUE(ok("GrabAccelerator", {key}).value(0).toBool());
    ok("SetMenu", {QStringLiteral("dialog-information-symbolic"), QVariant::fromValue(menuRows())});
    ok("ShowOverlay", {0, QVariant::fromValue(OverlayItems{{{10, 40, 300, 200}, true, "1"}}), QVariantMap{}});

    ASSERT_TRUE(s().setExtensionEnabled(false));
    EXPECT_EQ(js("!Main.panel.statusArea['" MAVELORN_GNOME_UUID "'] && "
                 "!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')"),
              true);
    // The key is free again: the shell grants it to anyone (and lets it go at once).
    EXPECT_EQ(js("(() => { const a = global.display.grab_accelerator('<Control><Alt>4', 0); "
                 "if (a) global.display.ungrab_accelerator(a); return a !== 0; })()"),
              true);

    ASSERT_TRUE(s().setExtensionEnabled(true));
    EXPECT_EQ(ok("GetVersion").value(0).toUInt(), 1u);
    EXPECT_TRUE(ok("GrabAccelerator", {key}).value(0).toBool());
    s().clearSignals();
    s().input().chord({Input::ctrl, Input::alt}, Input::digit(4));
    EXPECT_TRUE(
        s().waitForSignal("AcceleratorActivated", [&](const ShellSignal& sig) { return sig.args.value(0) == key; }));
    EXPECT_TRUE(ok("UngrabAccelerator", {key}).value(0).toBool());
}

}  // namespace
}  // namespace mavelorn::gnome

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int version = 43;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--generation") == 0) version = std::atoi(argv[i + 1]);
    using namespace mavelorn::gnome;
    std::unique_ptr<GnomeSession> owned;
    if (const auto g = findGeneration(version, &skipWhy)) {
        std::string why;
        owned = GnomeSession::start(*g, &why);
        // A shell that is there but does not come up is a failure, not a skip.
        if (!owned) {
            std::fprintf(stderr, "GNOME %d did not start: %s\n", version, why.c_str());
            return 1;
        }
        session = owned.get();
    } else {
        skipWhy = "GNOME " + std::to_string(version) + ": " + skipWhy;
    }
    int result = RUN_ALL_TESTS();
    // Whatever our extension did wrong inside the shell (an exception in a signal handler, a
    // warning) shows in the shell's log with its file's name.
    if (session) {
        const auto lines = session->shellLogLines(MAVELORN_GNOME_UUID "/");
        for (const std::string& line : lines) std::fprintf(stderr, "the shell logged: %s\n", line.c_str());
        if (!lines.empty()) result = 1;
    }
    session = nullptr;
    owned.reset();
    return result;
}
