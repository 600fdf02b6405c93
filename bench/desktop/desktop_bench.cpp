// SPDX-License-Identifier: MIT
// Whole-program benchmarks on the test desktop, in one run, printed as one table: hot key to
// placed window (the program, the window manager's own binding, a hot-key daemon spawning a
// one-shot mover), drag event cost on the real backend, idle wake-ups and memory, start-up,
// and arrangeAll among many windows.
//   mavelorn-desktop-bench [--presses N] [--starts N] [--windows N,N,...] [--out FILE]
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backends/x11/compositing.h"
#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_backend_parts.h"
#include "bench/nine_zones.h"
#include "bench/sim_drag.h"
#include "dragsnap/drag_snap.h"
#include "dragsnap/overlay_controller.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "seams/services.h"
#include "support/program.h"
#include "support/sim/sim_desktop.h"
#include "support/tray_icons.h"
#include "support/virtual_desktop.h"
#include "watch.h"

#ifndef MAVELORN_BENCH_KEYD
#error "MAVELORN_BENCH_KEYD must name the hot-key daemon stand-in"
#endif
#ifndef MAVELORN_BENCH_MOVER
#error "MAVELORN_BENCH_MOVER must name the one-shot mover stand-in"
#endif
#ifndef MAVELORN_DRAGSNAP_BENCH
#error "MAVELORN_DRAGSNAP_BENCH must name the drag and overlay benchmark"
#endif

namespace mavelorn::bench {
namespace {

using desktop::Box;
using desktop::Client;
using desktop::Process;
using desktop::VirtualDesktop;
using desktop::XSession;
namespace Keysym = desktop::Keysym;

constexpr std::uint32_t kBackSpace = 0xff08;

struct Options {
    int presses = 60;
    int warmup = 6;
    int starts = 5;
    double idleSeconds = 10;
    std::vector<int> windowCounts = {10, 50, 100, 200};
    int dragEvents = 2000;
    std::string out;
    std::string wm;  // a window manager of the test matrix for the program's desktop; empty: the test one
    int manyWindows = 2000;
};

void fail(const std::string& why) {
    std::fprintf(stderr, "mavelorn-desktop-bench: %s\n", why.c_str());
    std::exit(1);
}

void note(const std::string& what) {
    std::fprintf(stderr, "== %s\n", what.c_str());
    std::fflush(stderr);
}

std::string self() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

void useDesktop(const VirtualDesktop& d) {
    for (const auto& [k, v] : d.env()) ::setenv(k.c_str(), v.c_str(), 1);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(v.size())));
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}
double median(const std::vector<double>& v) { return percentile(v, 50); }

std::string fmt(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// --- the halves every variant puts the window into -----------------------------------------

struct Halves {
    Box left, right;                     // outer frames
    std::vector<std::uint32_t> extents;  // left, right, top, bottom
};

Halves halvesFor(XSession& x, xcb_window_t window) {
    auto wa = x.workArea();
    if (wa.size() < 4) fail("no work area on the desktop");
    const int w = int(wa[2]) / 2;
    Halves h{{int(wa[0]), int(wa[1]), w, int(wa[3])}, {int(wa[0]) + w, int(wa[1]), int(wa[2]) - w, int(wa[3])}, {}};
    h.extents = x.cardinals(window, "_NET_FRAME_EXTENTS");
    if (h.extents.size() < 4) h.extents = {0, 0, 0, 0};
    return h;
}

// Runs work as the backend runs a hot key's or a drag event's handler: delivered from the event
// loop, after the events that came before it were read.
void delivered(XSession& x, x11::Connection& conn, const std::function<void()>& work) {
    bool done = false;
    conn.post([&] {
        work();
        done = true;
    });
    if (!x.waitFor([&] { return done; }, 60)) fail("delivered work did not run");
}

// --- hot key to placed window --------------------------------------------------------------

struct Presses {
    std::vector<double> first, last;
    // Move-resize requests the window manager got for the window, per press.
    std::vector<double> requests;
    int missed = 0, wrong = 0;
};

// Ctrl+Alt+Left and Ctrl+Alt+Right in turn, each from the other half; the first presses
// warm up and are not counted.
Presses pressAlternating(XSession& x, Watch& w, xcb_window_t window, const Halves& halves, const Options& o) {
    Presses out;
    // The pointer rests on the panel, where no window comes: under a window manager whose focus
    // follows the mouse, a window moving under it would take the focus from the measured one.
    x.pointerTo(700, 12);
    x.activate(window);
    if (!x.waitFor([&] { return x.activeWindow() == window; }, 5)) fail("the client window did not take focus");
    w.watchGeometry(window);
    const xcb_keycode_t left = w.keycode(Keysym::left), right = w.keycode(Keysym::right);
    auto clientOf = [&](const Box& outer) {
        const auto& e = halves.extents;
        return Box{outer.x + int(e[0]), outer.y + int(e[2]), outer.w - int(e[0] + e[1]), outer.h - int(e[2] + e[3])};
    };
    for (int i = 0; i < o.warmup + o.presses; ++i) {
        const bool toRight = i % 2 == 1;
        const Box from = toRight ? halves.left : halves.right;
        // Every press starts from the other half, even after a press that missed, so that one
        // slow press cannot make the next ones look like misses.
        if (x.outerBox(window) != from) {
            x.moveResize(window, clientOf(from));
            x.waitFor([&] { return x.outerBox(window) == from; }, 10.0);
        }
        x.keyDown(Keysym::control);
        x.keyDown(Keysym::alt);
        w.resetGeometry();
        // The harness's own moves above are counted before the press, the press's after it.
        const int asked = x.messagesAbout(window, "_NET_MOVERESIZE_WINDOW");
        const auto start = Clock::now();
        w.tap(toRight ? right : left);
        // A bound far beyond any press on a loaded machine: a slow press is measured, not missed.
        const Watch::Changes c = w.collect(start, 10000, 150);
        x.keyUp(Keysym::alt);
        x.keyUp(Keysym::control);
        const Box want = toRight ? halves.right : halves.left;
        const bool placed = x.waitFor([&] { return x.outerBox(window) == want; }, 5.0);
        if (i < o.warmup) continue;
        out.requests.push_back(double(x.messagesAbout(window, "_NET_MOVERESIZE_WINDOW") - asked));
        if (c.count == 0) {
            ++out.missed;
            note("press " + std::to_string(i) + ": no change seen");
            continue;
        }
        if (!placed) {
            ++out.wrong;
            std::ostringstream m;
            m << "press " << i << ": the window is at " << x.outerBox(window).value_or(Box{}) << ", not at " << want;
            note(m.str());
        }
        out.first.push_back(c.firstMs);
        out.last.push_back(c.lastMs);
    }
    return out;
}

std::optional<Client> openClient(VirtualDesktop& d) {
    auto c = d.openTestClient(desktop::clientAt(200, 200, 600, 400));
    if (!c) fail("the test client did not open\n" + d.logs());
    return c;
}

// (b): the window manager alone, with a binding of its own for each half.
Presses windowManagerBinding(const Options& o, const std::string& folder) {
    // The test configuration with two key bindings added: the same moves as the program's.
    std::ifstream in(MAVELORN_DESKTOP_CONFIG_DIR "/openbox-rc.xml");
    std::stringstream s;
    s << in.rdbuf();
    std::string config = s.str();
    // The window manager takes the frame's corner and the client's size; computed for the
    // test desktop (1440 by 900, a 25-pixel panel at the top) and checked on every press.
    const std::string marker = "<keyboard>";
    const auto at = config.find(marker);
    if (at == std::string::npos) fail("the test configuration has no keyboard section");
    const std::string path = folder + "/openbox-bench-rc.xml";
    // Values as the binding takes them: (x, y, width, height) for each half.
    auto write = [&](const Box& l, const Box& r) {
        auto bind = [&](const char* key, const Box& b) {
            return std::string("<keybind key=\"") + key + "\"><action name=\"MoveResizeTo\"><x>" + std::to_string(b.x) +
                   "</x><y>" + std::to_string(b.y) + "</y><width>" + std::to_string(b.w) + "</width><height>" +
                   std::to_string(b.h) + "</height></action></keybind>";
        };
        std::string c = config;
        c.insert(at + marker.size(), bind("C-A-Left", l) + bind("C-A-Right", r));
        std::ofstream(path) << c;
    };
    auto startDesktop = [&] {
        desktop::DesktopOptions opts;
        opts.windowManagerConfig = path;
        std::string error;
        auto d = VirtualDesktop::start(opts, &error);
        if (!d) fail("the desktop with the window manager's bindings did not start: " + error);
        useDesktop(*d);
        return d;
    };
    // How the window manager reads the values depends on its frame and its idea of the usable
    // area: one press on a first desktop tells the offsets, which the real run then corrects.
    write({0, 0, 700, 800}, {700, 0, 700, 800});
    Box guessLeft, guessRight;
    {
        auto d = startDesktop();
        auto c = openClient(*d);
        const Halves h = halvesFor(d->x(), c->window);
        XSession& x = d->x();
        x.activate(c->window);
        x.waitFor([&] { return x.activeWindow() == c->window; }, 5);
        const Box initial = *x.outerBox(c->window);
        x.chord({Keysym::control, Keysym::alt}, Keysym::left);
        if (!x.waitFor([&] { return x.outerBox(c->window) != initial; }, 5))
            fail("the window manager's binding did not move the window");
        x.waitFor([] { return false; }, 0.3);  // settled
        const Box got = *x.outerBox(c->window);
        const Box probe{0, 0, 700, 800};
        auto corrected = [&](const Box& want) {
            return Box{probe.x + want.x - got.x, probe.y + want.y - got.y, probe.w + want.w - got.w,
                       probe.h + want.h - got.h};
        };
        guessLeft = corrected(h.left);
        guessRight = corrected(h.right);
    }
    write(guessLeft, guessRight);
    auto d = startDesktop();
    auto c = openClient(*d);
    auto w = Watch::open();
    if (!w) fail("the measuring client cannot connect");
    return pressAlternating(d->x(), *w, c->window, halvesFor(d->x(), c->window), o);
}

// (c): the hot-key daemon stand-in running the one-shot mover for every press.
Presses daemonAndMover(VirtualDesktop& d, xcb_window_t window, const Options& o) {
    const Halves h = halvesFor(d.x(), window);
    auto command = [&](const Box& b) {
        const int cw = b.w - int(h.extents[0] + h.extents[1]), ch = b.h - int(h.extents[2] + h.extents[3]);
        return std::string(MAVELORN_BENCH_MOVER) + " " + std::to_string(b.x) + " " + std::to_string(b.y) + " " +
               std::to_string(cw) + " " + std::to_string(ch);
    };
    Process::Options po;
    po.env = d.env();
    po.pipeStdout = true;
    po.logFile = d.folder() + "/keyd.log";
    auto keyd =
        Process::start({MAVELORN_BENCH_KEYD, "control+alt+" + std::to_string(Keysym::left) + "=" + command(h.left),
                        "control+alt+" + std::to_string(Keysym::right) + "=" + command(h.right)},
                       po);
    if (!keyd || keyd->readLine(10) != "ready") fail("the hot-key daemon stand-in did not start");
    auto w = Watch::open();
    if (!w) fail("the measuring client cannot connect");
    Presses p = pressAlternating(d.x(), *w, window, h, o);
    keyd->stop();
    return p;
}

// --- start-up, idle, memory -------------------------------------------------------------------

struct Start {
    double trayMs = -1, keysMs = -1;
    std::optional<Process> process;
    double readyMs() const { return std::max(trayMs, keysMs); }
};

void writeRecord(const std::string& folder) {
    // A returning user who looked for updates a moment ago: nothing but the start-up itself.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream(folder + "/config/mavelorn/mavelorn.settings.v1.json")
        << "{\"hasOnboarded\":true,\"lastUpdateCheck\":" << fmt(now, 0) << "}";
}

// From the fork to the moment both hold: the tray took the icon in, and a hot key no longer
// reaches the focused window (the probe window of the measuring client) because the program
// holds it. The key probed is restore, which does nothing to a window never moved.
Start startProgram(desktop::Program& program, XSession& x, Watch& w, xcb_window_t probe) {
    x.activate(probe);
    if (!x.waitFor([&] { return x.activeWindow() == probe; }, 5)) fail("the probe window did not take focus");
    w.watchNewWindows();
    const xcb_keycode_t key = w.keycode(kBackSpace);
    x.keyDown(Keysym::control);
    x.keyDown(Keysym::alt);
    Start s;
    const auto start = Clock::now();
    s.process = program.start();
    if (!s.process) fail("the program did not start");
    while (msBetween(start, Clock::now()) < 20000 && (s.trayMs < 0 || s.keysMs < 0)) {
        if (s.keysMs < 0) {
            w.tap(key);
            if (!w.probeSawKey(key)) s.keysMs = msBetween(start, Clock::now());
        }
        if (s.trayMs < 0)
            if (auto at = w.embedded()) s.trayMs = msBetween(start, *at);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    x.keyUp(Keysym::alt);
    x.keyUp(Keysym::control);
    if (s.trayMs < 0 || s.keysMs < 0) fail("the program did not finish starting:\n" + program.log());
    if (desktop::trayIcons(x, "Mavelorn").size() != 1) fail("the embedded window is not the program's tray icon");
    return s;
}

std::map<std::string, long> statusOf(const std::string& path) {
    std::map<std::string, long> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        out[line.substr(0, colon)] = std::atol(line.c_str() + colon + 1);
    }
    return out;
}

struct Idle {
    long mainWakeups = 0, allWakeups = 0;
    int threads = 0;
    double rssMiB = 0;
};

long wakeupsOfAll(pid_t pid, int* threads) {
    long sum = 0;
    *threads = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (auto* d = ::opendir(dir.c_str())) {
        while (auto* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            sum += statusOf(dir + "/" + e->d_name + "/status")["voluntary_ctxt_switches"];
            ++*threads;
        }
        ::closedir(d);
    }
    return sum;
}

Idle idleAfterStart(pid_t pid, double seconds) {
    const std::string main = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
    Idle i;
    int threads = 0;
    const long mainBefore = statusOf(main)["voluntary_ctxt_switches"];
    const long allBefore = wakeupsOfAll(pid, &threads);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    i.mainWakeups = statusOf(main)["voluntary_ctxt_switches"] - mainBefore;
    i.allWakeups = wakeupsOfAll(pid, &i.threads) - allBefore;
    i.rssMiB = double(statusOf("/proc/" + std::to_string(pid) + "/status")["VmRSS"]) / 1024.0;
    return i;
}

// Wake-ups of the program's main thread while the pointer moves about without a button, as it
// does most of the day: each motion through XTEST, as a mouse makes it.
long wakeupsDuringMotions(pid_t pid, XSession& x, int motions) {
    const std::string main = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
    const long before = statusOf(main)["voluntary_ctxt_switches"];
    for (int i = 0; i < motions; ++i) x.pointerTo(300 + (i * 7) % 800, 200 + (i * 11) % 500);
    // Time for whatever those motions would wake to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return statusOf(main)["voluntary_ctxt_switches"] - before;
}

// The same while the pointer crosses a window's edge to the bare desktop and back, a pause after
// each crossing so that the program would wake for each if it listened (Qt's own connection does
// on the root, unless told otherwise).
long wakeupsDuringCrossings(pid_t pid, XSession& x, xcb_window_t window, int crossings) {
    const auto box = x.outerBox(window);
    if (!box) fail("the window to cross is not shown");
    const int y = box->y + box->h / 2;
    const std::string main = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
    const long before = statusOf(main)["voluntary_ctxt_switches"];
    for (int i = 0; i < crossings; ++i) {
        x.pointerTo(i % 2 ? box->x + 20 : box->x - 20, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return statusOf(main)["voluntary_ctxt_switches"] - before;
}

// Requests and round trips of the backend's connection in between.
struct Counter {
    x11::Connection& conn;
    unsigned int seq0 = 0;
    std::uint64_t trips0 = 0;
    // NoOperation requests mark the sequence; they are not counted.
    unsigned int mark() { return xcb_no_operation(conn.raw()).sequence; }
    void start() {
        seq0 = mark();
        trips0 = conn.roundTrips();
    }
    std::pair<long, long> stop() {
        const unsigned int seq1 = mark();
        return {long(seq1 - seq0 - 1), long(conn.roundTrips() - trips0)};
    }
};

// --- drag events on the real backend ---------------------------------------------------------

struct DragCost {
    double usPerEvent = 0;
    double instructionsPerEvent = 0;
    double requestsPerEvent = 0, roundTripsPerEvent = 0;
    double pointerQueryUs = 0;  // one pointer query with its answer, alone
};

void useNineZones() {
    Store::resetShared();
    AppSettings& s = Store::shared().settings;
    s.zones = nineZones();
    s.gap = 10;
    s.dragEnabled = true;
    s.dragTrigger = Modifier::shift;
}

// With the X11 backend installed: drags the window by its title bar with Shift held until the
// tracker sees the drag, then hands it `events` drag events, timed; under callgrind only those
// are counted.
DragCost dragEvents(XSession& x, x11::X11Backend& backend, xcb_window_t window, int events) {
    x11::Connection& conn = *backend.parts().conn;
    useNineZones();
    PlacementMemory memory;
    WindowEngine engine(memory);
    DragSnap tracker(engine);
    tracker.start();
    const Box outer = *x.outerBox(window);
    auto extents = x.cardinals(window, "_NET_FRAME_EXTENTS");
    const int top = extents.size() >= 4 ? int(extents[2]) : 20;
    const int px = outer.x + outer.w / 2, py = outer.y + std::max(top / 2, 5);
    x.keyDown(Keysym::shift);
    x.pointerTo(px, py);
    x.button(1, true);
    for (int k = 1; k <= 60 && !tracker.tracking(); ++k) {
        x.pointerTo(px + 4 * k, py + 3 * k);
        x.waitFor([&] { return tracker.tracking().has_value(); }, 0.1);
    }
    if (!tracker.tracking()) fail("the drag was not recognised");
    // The backend's own steps, as they come with each motion: the pointer is asked for each.
    DragEvent e;
    e.phase = DragEvent::step;
    e.window = tracker.tracking()->window;
    e.startFrame = tracker.tracking()->startFrame;
    e.mods = Modifier::shift;
    double ms = 0;
    std::pair<long, long> traffic;
    delivered(x, conn, [&] {
        Counter count{conn};
        count.start();
        CALLGRIND_TOGGLE_COLLECT;
        const auto start = Clock::now();
        for (int i = 0; i < events; ++i) {
            auto r = conn.reply<xcb_query_pointer_reply_t>(xcb_query_pointer(conn.raw(), conn.root()).sequence, 1.0);
            if (r) e.pointer = {double(r->root_x), double(r->root_y)};
            tracker.handle(e);
        }
        ms = msBetween(start, Clock::now());
        CALLGRIND_TOGGLE_COLLECT;
        traffic = count.stop();
    });
    if (!tracker.tracking() || !tracker.tracking()->hit.target) fail("the drag has no target");
    // The pointer's place is the one answer a drag event waits for (raw input events carry no
    // position): its round trip alone, for comparison.
    const auto queries = Clock::now();
    for (int i = 0; i < events; ++i)
        std::free(xcb_query_pointer_reply(conn.raw(), xcb_query_pointer(conn.raw(), conn.root()), nullptr));
    const double queryMs = msBetween(queries, Clock::now());
    x.waitFor([] { return false; }, 0.2);  // the overlay paints
    x.button(1, false);
    x.keyUp(Keysym::shift);
    x.waitFor([] { return false; }, 0.2);  // the drop
    tracker.stop();
    Store::resetShared();
    DragCost c;
    c.usPerEvent = ms * 1000.0 / events;
    c.requestsPerEvent = double(traffic.first) / events;
    c.roundTripsPerEvent = double(traffic.second) / events;
    c.pointerQueryUs = queryMs * 1000.0 / events;
    return c;
}

// The same on the simulated desktop, with an overlay that keeps nothing.
class DiscardingOverlay : public Overlay {
public:
    void show(const std::vector<OverlayScreen>& screens) override {
        kept = screens.empty() ? 0 : screens.front().items.size();
    }
    void hide() override {}
    std::size_t kept = 0;
};

double simDragEvents(int events) {
    bench::SimDrag drag;
    useNineZones();
    DiscardingOverlay overlay;
    if (!drag.begin(&overlay)) fail("the simulated drag was not recognised");
    CALLGRIND_TOGGLE_COLLECT;
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) drag.next();
    const double ms = msBetween(start, Clock::now());
    CALLGRIND_TOGGLE_COLLECT;
    Store::resetShared();
    return ms * 1000.0 / events;
}

// Instructions per event: this program again under callgrind, counting only the loop.
double instructionsUnderCallgrind(const std::vector<std::string>& childArgs, const VirtualDesktop* d, int events,
                                  const std::string& folder) {
    static int n = 0;
    const std::string out = folder + "/callgrind." + std::to_string(++n);
    std::vector<std::string> argv = {"valgrind", "--tool=callgrind", "--collect-atstart=no",
                                     "--callgrind-out-file=" + out, self()};
    argv.insert(argv.end(), childArgs.begin(), childArgs.end());
    Process::Options po;
    if (d) po.env = d->env();
    po.logFile = out + ".log";
    auto p = Process::start(argv, po);
    if (!p || p->wait(600) != 0) fail("the run under callgrind failed; see " + po.logFile);
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1) / events;
    fail("no totals in " + out);
    return 0;
}

// --- one hot-key action in this process: its X traffic --------------------------------------

struct ActionCost {
    double ms = 0;
    long requests = 0, roundTrips = 0;
    double frameRequests = 0;  // to the window manager, the most of any run
};
// --- arrangeAll among many windows --------------------------------------------------------

struct Arranged {
    int windows = 0;
    double ms = 0, cpuMs = 0, scanMs = 0;
    long requests = 0, roundTrips = 0, scanRequests = 0, scanRoundTrips = 0;
    int moved = 0;
};

// The halves in turn through action dispatch, as the hot-key handler calls it; medians.
ActionCost actionTraffic(XSession& x, xcb_window_t window, x11::X11Backend& backend, int n) {
    Store::resetShared();
    x.activate(window);
    x.waitFor([&] { return x.activeWindow() == window; }, 5);
    PlacementMemory memory;
    WindowEngine engine(memory);
    ActionRunner runner(engine);
    Counter count{*backend.parts().conn};
    std::vector<double> ms, requests, trips, asked;
    for (int i = 0; i < n; ++i) {
        std::pair<long, long> traffic;
        const auto frameRequests = backend.parts().windows->frameRequests();
        delivered(x, *backend.parts().conn, [&] {
            count.start();
            const auto start = Clock::now();
            runner.run(i % 2 ? ActionID::rightHalf : ActionID::leftHalf);
            ms.push_back(msBetween(start, Clock::now()));
            traffic = count.stop();
        });
        const auto [r, t] = traffic;
        requests.push_back(double(r));
        trips.push_back(double(t));
        asked.push_back(double(backend.parts().windows->frameRequests() - frameRequests));
        x.waitFor([] { return false; }, 0.05);
    }
    Store::resetShared();
    return {median(ms), long(median(requests)), long(median(trips)), percentile(asked, 100)};
}

// CPU time of the calling thread: the program's own work, without its waits for the server.
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::vector<Arranged> arrangeAmongMany(VirtualDesktop& d, x11::X11Backend& backend, const Options& o) {
    useNineZones();
    PlacementMemory memory;
    WindowEngine engine(memory);
    std::vector<Client> clients;
    std::vector<Arranged> rows;
    XSession& x = d.x();
    Counter count{*backend.parts().conn};
    for (int n : o.windowCounts) {
        while (int(clients.size()) < n) {
            const int i = int(clients.size());
            auto c = d.openTestClient(desktop::clientAt(20 + (i * 37) % 1000, 60 + (i * 53) % 560, 300, 200));
            if (!c) fail("a client did not open among " + std::to_string(i) + "\n" + d.logs());
            clients.push_back(std::move(*c));
        }
        // Everything the desktop did is seen before the measurement.
        x.waitFor([] { return false; }, 0.3);
        Arranged r;
        r.windows = n;
        std::map<xcb_window_t, Box> before;
        for (const Client& c : clients) before[c.window] = x.outerBox(c.window).value_or(Box{});
        const Rect full{0, 0, 1440, 900};
        std::size_t found = 0;
        x11::Connection& conn = *backend.parts().conn;
        delivered(x, conn, [&] {
            count.start();
            const double cpu = threadCpuMs();
            const auto start = Clock::now();
            engine.arrangeAll();
            r.ms = msBetween(start, Clock::now());
            r.cpuMs = threadCpuMs() - cpu;
            std::tie(r.requests, r.roundTrips) = count.stop();
        });
        delivered(x, conn, [&] {
            count.start();
            const auto start = Clock::now();
            found = engine.visibleWindows(full, 9).size();
            r.scanMs = msBetween(start, Clock::now());
            std::tie(r.scanRequests, r.scanRoundTrips) = count.stop();
        });
        if (found != 9) fail("the scan found " + std::to_string(found) + " windows, not 9");
        x.waitFor([] { return false; }, 0.3);
        for (const Client& c : clients)
            if (x.outerBox(c.window).value_or(Box{}) != before[c.window]) ++r.moved;
        rows.push_back(r);
    }
    Store::resetShared();
    return rows;
}

// --- many windows mapped at once, and gone again --------------------------------------------

struct ManyWindows {
    int windows = 0;
    double programCpuS = 0, windowManagerCpuS = 0, wallS = 0;  // the first time they came
    // After they went the first time, and after they came and went again: what the program
    // keeps per window shows as growth from one to the other.
    double rssFirstMiB = 0, rssSecondMiB = 0;
};

// CPU seconds a process has used so far.
double cpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::vector<std::string> f((std::istream_iterator<std::string>(rest)), std::istream_iterator<std::string>());
    if (f.size() < 13) return 0;
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    return double(std::atol(f[11].c_str()) + std::atol(f[12].c_str())) / double(::sysconf(_SC_CLK_TCK));
}

double rssMiBOf(pid_t pid) { return double(statusOf("/proc/" + std::to_string(pid) + "/status")["VmRSS"]) / 1024.0; }

// One client maps n windows at once, as a program that opens many does; the program's CPU until
// it is done with them against the window manager's for the same windows, then they all go.
ManyWindows manyWindowsAtOnce(VirtualDesktop& d, pid_t program, int n) {
    ManyWindows m;
    m.windows = n;
    XSession& x = d.x();
    xcb_connection_t* c = xcb_connect(d.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) fail("the mapping client cannot connect");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::size_t others = x.clientList().size();
    // Done once neither process has used CPU for a second.
    auto settled = [&] {
        for (double p = -1, w = -1;;) {
            const double pn = cpuSecondsOf(program), wn = cpuSecondsOf(d.windowManagerPid());
            if (pn == p && wn == w) return;
            p = pn, w = wn;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    };
    for (int round = 0; round < 2; ++round) {
        const double p0 = cpuSecondsOf(program), w0 = cpuSecondsOf(d.windowManagerPid());
        const auto start = Clock::now();
        std::vector<xcb_window_t> made;
        for (int i = 0; i < n; ++i) {
            const xcb_window_t w = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 20 + (i * 7) % 900, 60 + (i * 11) % 500, 200, 150, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            const char cls[] = "many\0Many\0";
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls - 1,
                                cls);
            xcb_map_window(c, w);
            made.push_back(w);
        }
        xcb_flush(c);
        if (!x.waitFor([&] { return x.clientList().size() >= others + std::size_t(n); }, 600))
            fail("the window manager did not take all the windows");
        settled();
        if (round == 0) {
            m.wallS = msBetween(start, Clock::now()) / 1000.0 - 1;
            m.programCpuS = cpuSecondsOf(program) - p0;
            m.windowManagerCpuS = cpuSecondsOf(d.windowManagerPid()) - w0;
        }
        for (xcb_window_t w : made) xcb_destroy_window(c, w);
        xcb_flush(c);
        x.waitFor([&] { return x.clientList().size() <= others; }, 600);
        settled();
        (round == 0 ? m.rssFirstMiB : m.rssSecondMiB) = rssMiBOf(program);
    }
    xcb_disconnect(c);
    return m;
}

// --- the table ---------------------------------------------------------------------------------

struct Results {
    Presses a, b, c;
    std::vector<Start> starts;
    Idle idle;
    long motionWakeups = -1;    // of the main thread, during the pointer motions without a button
    long crossingWakeups = -1;  // the same, during crossings of a window's edge
    DragCost realDrag, simDrag;
    double overlayRepaintMs = 0, simDragBenchUs = 0;
    ActionCost action;
    std::vector<Arranged> arranged;
    std::optional<ManyWindows> many;
};

std::string machine() {
    std::string cpu;
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) {
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    const long memKiB = statusOf("/proc/meminfo")["MemTotal"];
    return std::to_string(std::thread::hardware_concurrency()) + " CPUs (nproc " +
           std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + "), " + cpu + ", " + fmt(double(memKiB) / 1048576.0, 1) +
           " GiB RAM";
}

std::string table(const Results& r, const Options& o) {
    std::ostringstream t;
    const double am = median(r.a.last), bm = median(r.b.last), cm = median(r.c.last);
    auto yes = [](bool ok) { return ok ? "yes" : "**no**"; };
    t << "Machine: " << machine() << "\n\n";
    t << "| measurement | value | compared with | ratio | target | met |\n";
    t << "|---|---|---|---|---|---|\n";
    auto pressRow = [&](const char* what, const Presses& p) {
        t << "| hot key to placed window, " << what << " (" << p.last.size() << " presses"
          << (p.missed || p.wrong ? ", " + std::to_string(p.missed) + " missed, " + std::to_string(p.wrong) + " wrong"
                                  : std::string())
          << ") | last change: median " << fmt(median(p.last)) << " ms, p90 " << fmt(percentile(p.last, 90))
          << " ms; first change: median " << fmt(median(p.first)) << " ms | | | | |\n";
    };
    pressRow("(a) mavelorn", r.a);
    pressRow("(b) window manager's own binding", r.b);
    pressRow("(c) hot-key daemon spawning a one-shot mover", r.c);
    const double askedMost = r.a.requests.empty() ? 0 : percentile(r.a.requests, 100);
    t << "| (a) move-resize requests the window manager got per press | median " << fmt(median(r.a.requests), 0)
      << ", most " << fmt(askedMost, 0) << " | | | 1 | " << yes(!r.a.requests.empty() && askedMost == 1) << " |\n";
    t << "| (a) the half action itself, in process | " << fmt(r.action.ms) << " ms, " << r.action.requests
      << " requests, " << r.action.roundTrips << " round trips, " << fmt(r.action.frameRequests, 0)
      << " to the window manager at most | | | 1 to the window manager | " << yes(r.action.frameRequests == 1)
      << " |\n";
    t << "| (a) against (b), medians of the last change | " << fmt(am) << " ms | " << fmt(bm) << " ms | "
      << fmt(am / bm) << " | at most 1.5 | " << yes(am <= 1.5 * bm) << " |\n";
    t << "| (c) against (a), medians of the last change | " << fmt(cm) << " ms | " << fmt(am) << " ms | "
      << fmt(cm / am) << " | at least 3 | " << yes(cm >= 3 * am) << " |\n";
    t << "| drag event with nine zones, real backend (incl. the overlay update request) | "
      << fmt(r.realDrag.usPerEvent, 1) << " µs, " << fmt(r.realDrag.instructionsPerEvent, 0) << " instructions, "
      << fmt(r.realDrag.requestsPerEvent, 1) << " requests, " << fmt(r.realDrag.roundTripsPerEvent, 1)
      << " round trips | | | under 50 µs | " << yes(r.realDrag.usPerEvent < 50) << " |\n";
    t << "| one pointer query and its answer alone, same connection | " << fmt(r.realDrag.pointerQueryUs, 1)
      << " µs | | | | |\n";
    t << "| drag event with nine zones, simulated desktop | " << fmt(r.simDrag.usPerEvent, 2) << " µs (benchmark "
      << fmt(r.simDragBenchUs, 2) << " µs), " << fmt(r.simDrag.instructionsPerEvent, 0)
      << " instructions | | | under 50 µs | " << yes(r.simDrag.usPerEvent < 50) << " |\n";
    t << "| overlay repaint at 1440 by 900, nine zones | " << fmt(r.overlayRepaintMs, 2) << " ms | | | | |\n";
    t << "| idle: wake-ups of the main thread in " << fmt(o.idleSeconds, 0) << " s after start-up | "
      << r.idle.mainWakeups << " (all " << r.idle.threads << " threads: " << r.idle.allWakeups << ") | | | 0 | "
      << yes(r.idle.mainWakeups == 0) << " |\n";
    t << "| wake-ups of the main thread during 300 pointer motions without a button | " << r.motionWakeups
      << " | | | 0 | " << yes(r.motionWakeups == 0) << " |\n";
    t << "| wake-ups of the main thread during 200 crossings of a window's edge, without a button | "
      << r.crossingWakeups << " | | | 0 | " << yes(r.crossingWakeups == 0) << " |\n";
    t << "| resident memory after start-up, tray icon shown | " << fmt(r.idle.rssMiB, 1)
      << " MiB | | | at most 40 MiB | " << yes(r.idle.rssMiB <= 40) << " |\n";
    std::vector<double> ready, tray, keys;
    for (const Start& s : r.starts) {
        ready.push_back(s.readyMs());
        tray.push_back(s.trayMs);
        keys.push_back(s.keysMs);
    }
    t << "| start-up: exec to hot keys grabbed and tray icon embedded (" << r.starts.size() << " starts) | median "
      << fmt(median(ready), 1) << " ms, slowest " << fmt(percentile(ready, 100), 1) << " ms (keys "
      << fmt(median(keys), 1) << " ms, tray " << fmt(median(tray), 1) << " ms) | | | under 250 ms | "
      << yes(median(ready) < 250) << " |\n";
    for (const Arranged& a : r.arranged)
        t << "| arrangeAll, 9 zones, " << a.windows << " windows | " << fmt(a.ms, 1) << " ms (" << fmt(a.cpuMs, 1)
          << " ms of CPU), " << a.requests << " requests, " << a.roundTrips << " round trips, " << a.moved
          << " moved; the scan alone afterwards: " << fmt(a.scanMs, 2) << " ms, " << a.scanRequests << " requests, "
          << a.scanRoundTrips << " round trips | | | flat in the number of windows | |\n";
    if (r.many) {
        const ManyWindows& m = *r.many;
        t << "| " << m.windows << " windows mapped at once by one client: CPU of the program | " << fmt(m.programCpuS)
          << " s (the window manager " << fmt(m.windowManagerCpuS) << " s; done after " << fmt(m.wallS, 1)
          << " s) | the window manager's CPU | " << fmt(m.programCpuS / std::max(0.01, m.windowManagerCpuS))
          << " | a few seconds | " << yes(m.programCpuS <= 5) << " |\n";
        t << "| resident memory after those windows came and went, then after they came and went again | "
          << fmt(m.rssFirstMiB, 1) << " MiB, then " << fmt(m.rssSecondMiB, 1) << " MiB | | "
          << fmt(m.rssSecondMiB / m.rssFirstMiB) << " | within 10 % | " << yes(m.rssSecondMiB <= 1.1 * m.rssFirstMiB)
          << " |\n";
    }
    if (!r.arranged.empty()) {
        const Arranged& lo = r.arranged.front();
        const Arranged& hi = r.arranged.back();
        t << "| arrangeAll requests, " << hi.windows << " against " << lo.windows << " windows | " << hi.requests
          << " | " << lo.requests << " | " << fmt(double(hi.requests) / double(std::max(1L, lo.requests))) << " | 1 | "
          << yes(hi.requests <= lo.requests) << " |\n";
    }
    return t.str();
}

// --- the run --------------------------------------------------------------------------------

int child(int argc, char** argv) {
    const std::string mode = argv[2];
    if (mode == "sim-drag" && argc == 4) {
        simDragEvents(std::atoi(argv[3]));
        return 0;
    }
    if (mode == "real-drag" && argc == 5) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        QApplication app(argc, argv);
        std::string error;
        auto backend = x11::X11Backend::install(&error);
        if (!backend) fail(error);
        OverlayController overlay;
        overlay.setCompositingQuery(x11::compositingQuery(*backend));
        services().overlay = &overlay;
        auto x = XSession::open(std::getenv("DISPLAY"), &error);
        if (!x) fail(error);
        dragEvents(*x, *backend, static_cast<xcb_window_t>(std::strtoul(argv[3], nullptr, 0)), std::atoi(argv[4]));
        services().overlay = nullptr;
        return 0;
    }
    fail("unknown child mode");
    return 2;
}

double overlayAndSimBench(Results& r, const std::string& folder) {
    Process::Options po;
    po.logFile = folder + "/dragsnap_bench.log";
    const std::string json = folder + "/dragsnap_bench.json";
    auto p =
        Process::start({MAVELORN_DRAGSNAP_BENCH, "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                        "--benchmark_out_format=json", "--benchmark_out=" + json},
                       po);
    if (!p || p->wait(300) != 0) fail("the drag and overlay benchmark failed");
    std::ifstream in(json);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) fail("the drag and overlay benchmark wrote no results");
    auto inUnit = [](const nlohmann::json& b, double perSecond) {
        const std::string unit = b.value("time_unit", "ns");
        const double v = b.value("cpu_time", 0.0);
        const double s = unit == "ns" ? 1e-9 : unit == "us" ? 1e-6 : unit == "ms" ? 1e-3 : 1;
        return v * s * perSecond;
    };
    for (const auto& b : doc["benchmarks"]) {
        const std::string name = b.value("name", "");
        if (name == "dragEventWithNineZones_median") r.simDragBenchUs = inUnit(b, 1e6);
        if (name == "overlayRepaintAt1440x900_median") r.overlayRepaintMs = inUnit(b, 1e3);
    }
    return 0;
}

int run(const Options& o) {
    Results r;
    char tmpl[] = "/tmp/mavelorn-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) fail("cannot make a folder");
    const std::string folder = tmpl;

    // The window manager's own binding runs on desktops of its own, before the toolkit
    // connects to the one the rest runs on.
    note("hot keys: the window manager's own binding");
    r.b = windowManagerBinding(o, folder);

    note("the drag and overlay benchmark");
    overlayAndSimBench(r, folder);
    r.simDrag.usPerEvent = simDragEvents(o.dragEvents * 50);
    r.simDrag.instructionsPerEvent = instructionsUnderCallgrind({"--child", "sim-drag", std::to_string(o.dragEvents)},
                                                                nullptr, o.dragEvents, folder);

    std::string error;
    desktop::DesktopOptions desktopOptions;
    desktopOptions.stockWindowManager = o.wm;
    auto d = VirtualDesktop::start(desktopOptions, &error);
    if (!d) fail("the test desktop did not start: " + error);
    useDesktop(*d);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int qargc = 1;
    char name[] = "mavelorn-desktop-bench";
    char* qargv[] = {name, nullptr};
    {
        QApplication app(qargc, qargv);
        XSession& x = d->x();
        auto w = Watch::open();
        if (!w) fail("the measuring client cannot connect");
        const xcb_window_t probe = w->makeProbeWindow();
        if (!x.waitFor([&] { return x.isShown(probe); }, 10)) fail("the probe window was not shown");

        note("start-up, idle and memory of the program");
        desktop::Program program(*d, folder + "/program");
        writeRecord(folder + "/program");
        for (int i = 0; i < o.starts; ++i) {
            Start s = startProgram(program, x, *w, probe);
            if (i + 1 < o.starts) {
                s.process->stop();
                x.waitFor([&] { return desktop::trayIcons(x, "Mavelorn").empty(); }, 10);
            } else {
                // Settled for a second, then idle.
                std::this_thread::sleep_for(std::chrono::seconds(1));
                r.idle = idleAfterStart(s.process->pid(), o.idleSeconds);
                r.motionWakeups = wakeupsDuringMotions(s.process->pid(), x, 300);
                r.crossingWakeups = wakeupsDuringCrossings(s.process->pid(), x, probe, 200);
            }
            r.starts.push_back(std::move(s));
        }
        auto client = openClient(*d);
        note("hot keys: mavelorn");
        r.a = pressAlternating(x, *w, client->window, halvesFor(x, client->window), o);
        r.starts.back().process->stop();
        x.waitFor([&] { return desktop::trayIcons(x, "Mavelorn").empty(); }, 10);

        note("hot keys: a hot-key daemon and a one-shot mover");
        r.c = daemonAndMover(*d, client->window, o);
        if (!o.wm.empty()) {
            // On another window manager only the hot keys are compared; the rest needs the test one.
            for (const auto& [what, p] : {std::pair{"(a) mavelorn", &r.a}, std::pair{"(c) daemon and mover", &r.c}})
                std::printf("%s under %s: last change median %s ms, p90 %s ms (%zu presses, %d missed, %d wrong)\n",
                            what, o.wm.c_str(), fmt(median(p->last)).c_str(), fmt(percentile(p->last, 90)).c_str(),
                            p->last.size(), p->missed, p->wrong);
            return 0;
        }

        if (o.manyWindows > 0) {
            // Last of the program's own measurements: what it keeps of the windows stays out of
            // the others.
            note("many windows at once");
            auto again = program.start();
            if (!again || !x.waitFor([&] { return desktop::trayIcons(x, "Mavelorn").size() == 1; }, 20))
                fail("the program did not start again:\n" + program.log());
            r.many = manyWindowsAtOnce(*d, again->pid(), o.manyWindows);
            again->stop();
            x.waitFor([&] { return desktop::trayIcons(x, "Mavelorn").empty(); }, 10);
        }

        note("drag events on the real backend");
        {
            auto backend = x11::X11Backend::install(&error);
            if (!backend) fail(error);
            OverlayController overlay;
            overlay.setCompositingQuery(x11::compositingQuery(*backend));
            services().overlay = &overlay;
            r.action = actionTraffic(x, client->window, *backend, 20);
            dragEvents(x, *backend, client->window, o.dragEvents);  // warm-up
            r.realDrag = dragEvents(x, *backend, client->window, o.dragEvents);
            services().overlay = nullptr;
        }
        r.realDrag.instructionsPerEvent = instructionsUnderCallgrind(
            {"--child", "real-drag", std::to_string(client->window), std::to_string(o.dragEvents / 10)}, d.get(),
            o.dragEvents / 10, folder);

        note("arrangeAll among many windows");
        {
            auto backend = x11::X11Backend::install(&error);
            if (!backend) fail(error);
            r.arranged = arrangeAmongMany(*d, *backend, o);
        }
        client.reset();
    }
    const std::string t = table(r, o);
    std::printf("%s", t.c_str());
    if (!o.out.empty()) std::ofstream(o.out) << t;
    return 0;
}

}  // namespace
}  // namespace mavelorn::bench

int main(int argc, char** argv) {
    using namespace mavelorn::bench;
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--presses") {
            o.presses = std::max(2, std::atoi(v)), ++i;
        } else if (a == "--starts") {
            o.starts = std::max(1, std::atoi(v)), ++i;
        } else if (a == "--idle") {
            o.idleSeconds = std::atof(v), ++i;
        } else if (a == "--windows") {
            o.windowCounts.clear();
            std::stringstream s(v);
            for (std::string n; std::getline(s, n, ',');) o.windowCounts.push_back(std::max(9, std::atoi(n.c_str())));
            ++i;
        } else if (a == "--many") {
            o.manyWindows = std::max(0, std::atoi(v)), ++i;
        } else if (a == "--out") {
            o.out = v, ++i;
        } else if (a == "--wm" && mavelorn::desktop::windowManager(v)) {
            o.wm = v, ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--presses N] [--starts N] [--idle SECONDS] [--windows N,N,...] [--many N] [--out FILE] "
                "[--wm NAME]\n",
                argv[0]);
            return 2;
        }
    }
    return run(o);
}
