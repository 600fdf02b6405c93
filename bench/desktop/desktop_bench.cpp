// SPDX-License-Identifier: MIT
// Whole-program benchmarks on the test desktop, in one run, printed as one table of ratios: each
// path of the running program against a reference measured side by side in the same run (the
// window manager's own key binding, a hot key, a shell loop of wmctrl, minimal programs, the
// window manager's own CPU and memory), with its target and whether it was met.
//   mavelorn-desktop-bench [--rounds N] [--presses N] [--starts N] [--motions N] [--triggers N] [--idle S]
//                          [--windows N,N,...] [--many N] [--kwin-rows FILE] [--out FILE] [--wm NAME]
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/nine_zones.h"
#include "model/settings.h"
#include "requests.h"
#include "support/program.h"
#include "support/tray_icons.h"
#include "support/virtual_desktop.h"
#include "watch.h"

#ifndef MAVELORN_BENCH_KEYD
#error "MAVELORN_BENCH_KEYD must name the hot-key daemon stand-in"
#endif
#ifndef MAVELORN_BENCH_MOVER
#error "MAVELORN_BENCH_MOVER must name the one-shot mover stand-in"
#endif
#ifndef MAVELORN_BENCH_GRAB
#error "MAVELORN_BENCH_GRAB must name the minimal grabbing program"
#endif
#ifndef MAVELORN_BENCH_QT_GRAB
#error "MAVELORN_BENCH_QT_GRAB must name the minimal grabbing program with Qt"
#endif
#ifndef MAVELORN_BENCH_FLOOD
#error "MAVELORN_BENCH_FLOOD must name the flood client"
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
constexpr std::uint16_t xControl = 4, xMod1 = 8;

struct Options {
    int rounds = 3;    // each side-by-side comparison is made this many times; the table shows the median
    int presses = 12;  // of each kind in a round
    int starts = 5;
    int motions = 300;
    int triggers = 60;
    double idleSeconds = 5;
    std::vector<int> windowCounts = {10, 50, 200, 1000};
    int manyWindows = 1000;
    std::string kwinRows;  // the rows the KWin benchmark wrote, if it ran
    std::string out;
    std::string wm;  // a window manager of the test matrix: only the hot keys there
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "mavelorn-desktop-bench: %s\n", why.c_str());
    std::exit(1);
}

void note(const std::string& what) {
    std::fprintf(stderr, "== %s\n", what.c_str());
    std::fflush(stderr);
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

// --- what the benchmark reads of other processes ------------------------------------------------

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

template <class F>
void eachThread(pid_t pid, F f) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') f(dir + "/" + e->d_name);
        ::closedir(d);
    }
}

// CPU time of every thread of a process so far, in milliseconds (the scheduler's own account,
// in nanoseconds, where the clock ticks of /proc/<pid>/stat are too coarse for one motion).
double cpuMsOf(pid_t pid) {
    double ns = 0;
    eachThread(pid, [&](const std::string& task) {
        std::ifstream in(task + "/schedstat");
        double run = 0;
        if (in >> run) ns += run;
    });
    return ns / 1e6;
}

long wakeupsOf(pid_t pid, bool mainOnly) {
    if (mainOnly)
        return statusOf("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                        "/status")["voluntary_ctxt_switches"];
    long sum = 0;
    eachThread(pid, [&](const std::string& task) { sum += statusOf(task + "/status")["voluntary_ctxt_switches"]; });
    return sum;
}

double rssMiBOf(pid_t pid) { return double(statusOf("/proc/" + std::to_string(pid) + "/status")["VmRSS"]) / 1024.0; }

// Until the process has used no CPU for quietMs (it has done what it was woken for), at most boundS.
void quietCpu(pid_t pid, double quietMs = 200, double boundS = 120) {
    const auto start = Clock::now();
    double last = cpuMsOf(pid);
    auto since = Clock::now();
    while (msBetween(start, Clock::now()) < boundS * 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double now = cpuMsOf(pid);
        if (now - last > 0.05) {
            last = now;
            since = Clock::now();
        } else if (msBetween(since, Clock::now()) >= quietMs) {
            return;
        }
    }
}

void useDesktop(const VirtualDesktop& d) {
    for (const auto& [k, v] : d.env()) ::setenv(k.c_str(), v.c_str(), 1);
}

// --- the table ------------------------------------------------------------------------------------

struct Row {
    std::string path, now, reference, ratio, target;
    std::optional<bool> met;  // absent: no target
};

// Several rounds of the same comparison: the median ratio, with the range when there are more.
struct Ratios {
    std::vector<double> v;
    void add(double program, double reference) {
        if (reference > 0) v.push_back(program / reference);
    }
    double mid() const { return median(v); }
    std::string text() const {
        if (v.empty()) return "—";
        std::string s = fmt(mid()) + "×";
        if (v.size() > 1) s += " (" + fmt(percentile(v, 0)) + "–" + fmt(percentile(v, 100)) + ")";
        return s;
    }
};

std::string ms(double v) { return fmt(v, v < 10 ? 2 : 1) + " ms"; }

// --- the window manager's own binding, beside the program's ------------------------------------

// The test configuration with the reference bindings: Super+Alt+Left and Right move the focused
// window as the program's Ctrl+Alt+Left and Right do, so that both are pressed on one desktop.
std::string bindingConfig(const Box& left, const Box& right) {
    std::ifstream in(MAVELORN_DESKTOP_CONFIG_DIR "/openbox-rc.xml");
    std::stringstream s;
    s << in.rdbuf();
    std::string config = s.str();
    const std::string marker = "<keyboard>";
    const auto at = config.find(marker);
    if (at == std::string::npos) fail("the test configuration has no keyboard section");
    auto bind = [&](const char* key, const Box& b) {
        return std::string("<keybind key=\"") + key + "\"><action name=\"MoveResizeTo\"><x>" + std::to_string(b.x) +
               "</x><y>" + std::to_string(b.y) + "</y><width>" + std::to_string(b.w) + "</width><height>" +
               std::to_string(b.h) + "</height></action></keybind>";
    };
    config.insert(at + marker.size(), bind("W-A-Left", left) + bind("W-A-Right", right));
    return config;
}

struct Halves {
    Box left, right;                     // outer frames
    std::vector<std::uint32_t> extents;  // left, right, top, bottom
    Box clientOf(const Box& outer) const {
        const auto& e = extents;
        return Box{outer.x + int(e[0]), outer.y + int(e[2]), outer.w - int(e[0] + e[1]), outer.h - int(e[2] + e[3])};
    }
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

// --- the program's socket -------------------------------------------------------------------------

// One request on the running copy's socket, as a script sends it: connected first, then the line.
class SocketRequest {
public:
    explicit SocketRequest(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            fail("cannot connect to the program's socket " + path);
    }
    ~SocketRequest() {
        if (fd_ >= 0) ::close(fd_);
    }
    void send(const std::string& line) {
        const std::string l = line + "\n";
        if (::write(fd_, l.data(), l.size()) != ssize_t(l.size())) fail("cannot write to the program's socket");
    }
    // The answer line, waited for at most boundS.
    std::string answer(double boundS) {
        std::string got;
        const auto start = Clock::now();
        while (got.find('\n') == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            const double left = boundS * 1000 - msBetween(start, Clock::now());
            if (left <= 0 || ::poll(&p, 1, int(left) + 1) <= 0) break;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, std::size_t(n));
        }
        return got;
    }

private:
    int fd_ = -1;
};

// --- hot keys, commands and the window manager's binding, pressed in turn ----------------------

enum class Kind { hotKey, binding, socket };

struct Press {
    double lastMs = -1;  // the last geometry change; negative when none came
    double requests = 0;
    double windowManagerRequests = 0;  // move-resize messages the window manager got
    bool placed = false;
};

struct Bench {
    Options o;
    std::string folder;
    std::unique_ptr<VirtualDesktop> d;
    std::unique_ptr<desktop::Program> program;
    std::optional<Process> running;
    std::optional<Watch> w;
    std::unique_ptr<RequestCount> requests;
    std::optional<Client> client;
    Halves halves;
    std::vector<Row> rows, further;

    XSession& x() { return d->x(); }
    pid_t pid() { return running->pid(); }
    pid_t wmPid() { return d->windowManagerPid(); }

    Press press(Kind kind, bool toRight, xcb_window_t window) {
        const Box from = toRight ? halves.left : halves.right;
        const Box want = toRight ? halves.right : halves.left;
        // Every press starts from the other half, even after one that missed.
        if (x().outerBox(window) != from) {
            x().moveResize(window, halves.clientOf(from));
            x().waitFor([&] { return x().outerBox(window) == from; }, 10.0);
        }
        std::optional<SocketRequest> request;
        const auto mods = kind == Kind::binding ? Keysym::super : Keysym::control;
        if (kind == Kind::socket) {
            request.emplace(program->socketPath());
        } else {
            x().keyDown(mods);
            x().keyDown(Keysym::alt);
        }
        w->resetGeometry();
        const int asked = x().messagesAbout(window, "_NET_MOVERESIZE_WINDOW");
        const auto names = requests->byName();
        const std::uint64_t before = requests->total();
        const auto start = Clock::now();
        if (kind == Kind::socket)
            request->send(std::string(R"({"command":"action","name":")") + (toRight ? "rightHalf" : "leftHalf") +
                          "\"}");
        else
            w->tap(w->keycode(toRight ? Keysym::right : Keysym::left));
        // A bound far beyond any press on a loaded machine: a slow press is measured, not missed.
        const Watch::Changes c = w->collect(start, 10000, 100);
        if (request) request->answer(10);
        if (kind != Kind::socket) {
            x().keyUp(Keysym::alt);
            x().keyUp(mods);
        }
        Press p;
        // What the last of each asked, after the quiet above.
        if (kind != Kind::binding)
            (kind == Kind::socket ? socketAsked_ : hotKeyAsked_) = RequestCount::difference(names, requests->byName());
        p.placed = x().waitFor([&] { return x().outerBox(window) == want; }, 5.0);
        p.lastMs = c.count ? c.lastMs : -1;
        p.requests = double(requests->total() - before);
        p.windowManagerRequests = double(x().messagesAbout(window, "_NET_MOVERESIZE_WINDOW") - asked);
        return p;
    }

    // --- set-up ---

    void writeRecord(const std::string& programFolder) {
        AppSettings s;
        s.zones = nineZones();
        s.hasOnboarded = true;
        // A returning user who looked for updates a moment ago, and whose windows the benchmark's
        // floods must not teach the program: nothing but the paths measured.
        s.lastUpdateCheck = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        s.rememberApps = false;
        const auto json = writeSettings(s);
        if (!json) fail("the benchmark's record cannot be written");
        std::ofstream(programFolder + "/config/mavelorn/mavelorn.settings.v1.json") << *json;
    }

    std::optional<Process> startProgram(desktop::Program& p) {
        auto r = p.start();
        if (!r || !x().waitFor([&] { return desktop::trayIcons(x(), "Mavelorn").size() == 1; }, 30))
            fail("the program did not start:\n" + p.log());
        // It listens on its socket once the icon is there; its X clients are all connected.
        quietCpu(r->pid());
        return r;
    }
    void stopProgram(std::optional<Process>& p) {
        p->stop();
        p.reset();
        x().waitFor([&] { return desktop::trayIcons(x(), "Mavelorn").empty(); }, 10);
    }

    // The desktop with the reference bindings: one press on a first version of them tells how
    // the window manager reads the values (its frame, its idea of the usable area), then the
    // corrected ones are loaded and checked.
    void startDesktop() {
        const std::string rc = folder + "/openbox-bench-rc.xml";
        const Box probe{0, 0, 700, 800};
        std::ofstream(rc) << bindingConfig(probe, probe);
        desktop::DesktopOptions opts;
        opts.windowManagerConfig = rc;
        std::string error;
        d = VirtualDesktop::start(opts, &error);
        if (!d) fail("the test desktop did not start: " + error);
        useDesktop(*d);
        w.reset();
        if (auto opened = Watch::open()) w.emplace(std::move(*opened));
        if (!w) fail("the measuring client cannot connect");
        client = d->openTestClient(desktop::clientAt(200, 200, 600, 400));
        if (!client) fail("the test client did not open\n" + d->logs());
        const xcb_window_t c = client->window;
        halves = halvesFor(x(), c);
        x().activate(c);
        if (!x().waitFor([&] { return x().activeWindow() == c; }, 5)) fail("the test client did not take focus");
        const Box initial = *x().outerBox(c);
        x().chord({Keysym::super, Keysym::alt}, Keysym::left);
        if (!x().waitFor([&] { return x().outerBox(c) != initial; }, 5))
            fail("the window manager's binding did not move the window");
        x().waitFor([&] { return false; }, 0.3);  // settled
        const Box got = *x().outerBox(c);
        auto corrected = [&](const Box& want) {
            return Box{probe.x + want.x - got.x, probe.y + want.y - got.y, probe.w + want.w - got.w,
                       probe.h + want.h - got.h};
        };
        std::ofstream(rc) << bindingConfig(corrected(halves.left), corrected(halves.right));
        auto reconfigure = Process::start({"openbox", "--reconfigure"}, Process::Options{d->env(), "", false, false});
        if (!reconfigure || reconfigure->wait(10) != 0) fail("openbox --reconfigure failed");
        // The new values hold once a press puts the window exactly into its half.
        bool exact = false;
        for (int i = 0; i < 50 && !exact; ++i) {
            x().moveResize(c, halves.clientOf(halves.right));
            x().waitFor([&] { return x().outerBox(c) == halves.right; }, 5);
            x().chord({Keysym::super, Keysym::alt}, Keysym::left);
            exact = x().waitFor([&] { return x().outerBox(c) == halves.left; }, 0.5);
        }
        if (!exact) fail("the window manager's binding does not put the window into the left half");
    }

    // --- the measurements ---

    void hotKeysAndCommands() {
        note("hot keys, the window manager's binding and commands from the socket, in turn");
        const xcb_window_t c = client->window;
        x().pointerTo(700, 12);  // on the panel, where no window comes
        x().activate(c);
        x().waitFor([&] { return x().activeWindow() == c; }, 5);
        w->watchGeometry(c);
        Ratios hotVsBinding, socketVsHot, socketRequestsVsHot;
        std::vector<double> hot, binding, socket, hotReq, socketReq, wmReq;
        int missed = 0, wrong = 0;
        for (int warm = 0; warm < 4; ++warm)
            for (Kind k : {Kind::hotKey, Kind::binding, Kind::socket}) press(k, warm % 2 == 1, c);
        for (int round = 0; round < o.rounds; ++round) {
            std::vector<double> h, b, s, hr, sr;
            for (int i = 0; i < o.presses; ++i)
                for (Kind k : {Kind::hotKey, Kind::binding, Kind::socket}) {
                    const Press p = press(k, i % 2 == 1, c);
                    if (p.lastMs < 0) {
                        ++missed;
                        continue;
                    }
                    if (!p.placed) ++wrong;
                    (k == Kind::hotKey ? h : k == Kind::binding ? b : s).push_back(p.lastMs);
                    if (k == Kind::hotKey) hr.push_back(p.requests), wmReq.push_back(p.windowManagerRequests);
                    if (k == Kind::socket) sr.push_back(p.requests);
                }
            hotVsBinding.add(median(h), median(b));
            socketVsHot.add(median(s), median(h));
            socketRequestsVsHot.add(median(sr), median(hr));
            hot.insert(hot.end(), h.begin(), h.end());
            binding.insert(binding.end(), b.begin(), b.end());
            socket.insert(socket.end(), s.begin(), s.end());
            hotReq.insert(hotReq.end(), hr.begin(), hr.end());
            socketReq.insert(socketReq.end(), sr.begin(), sr.end());
        }
        const std::string counts =
            " (" + std::to_string(hot.size()) + " presses" +
            (missed || wrong ? ", " + std::to_string(missed) + " missed, " + std::to_string(wrong) + " elsewhere"
                             : std::string()) +
            ")";
        rows.push_back(
            {"hot key → window placed (openbox)" + counts, ms(median(hot)) + ", p90 " + ms(percentile(hot, 90)),
             "openbox's own binding " + ms(median(binding)), hotVsBinding.text(), "≤ 1.2×", hotVsBinding.mid() <= 1.2});
        rows.push_back({"a command from the socket → window placed",
                        ms(median(socket)) + ", " + fmt(median(socketReq), 0) + " X requests",
                        "the hot key " + ms(median(hot)) + ", " + fmt(median(hotReq), 0) + " X requests",
                        socketVsHot.text() + " time, " + socketRequestsVsHot.text() + " requests", "≤ 2×",
                        socketVsHot.mid() <= 2 && socketRequestsVsHot.mid() <= 2});
        further.push_back({"move-resize requests the window manager got per hot key",
                           "median " + fmt(median(wmReq), 0) + ", most " + fmt(percentile(wmReq, 100), 0), "", "", "1",
                           !wmReq.empty() && percentile(wmReq, 100) == 1});
        bindingMs_ = median(binding);
        further.push_back({"what the last hot key asked the X server", hotKeyAsked_, "", "", "", std::nullopt});
        further.push_back({"what the last command asked the X server", socketAsked_, "", "", "", std::nullopt});
    }

    // The title bar's middle of a window at its place now.
    std::pair<int, int> titleBar(xcb_window_t window) {
        const Box outer = *x().outerBox(window);
        auto extents = x().cardinals(window, "_NET_FRAME_EXTENTS");
        const int top = extents.size() >= 4 ? int(extents[2]) : 20;
        return {outer.x + outer.w / 2, outer.y + std::max(top / 2, 5)};
    }

    // A move by the title bar as a hand makes it: pressed, nudged until the window manager moves
    // the window; false when it never did.
    bool beginMove(xcb_window_t window, const Box& neutral) {
        if (x().outerBox(window) != neutral) {
            x().moveResize(window, halves.clientOf(neutral));
            if (!x().waitFor([&] { return x().outerBox(window) == neutral; }, 10)) return false;
        }
        auto [px, py] = titleBar(window);
        x().pointerTo(px, py);
        x().button(1, true);
        for (int nudge = 1; nudge < 200; ++nudge) {
            x().pointerTo(px + nudge, py);
            if (x().waitFor([&] { return x().outerBox(window) != neutral; }, 0.05)) return true;
        }
        x().button(1, false);
        return false;
    }

    // Moves the pointer to (tx, ty) in steps, as a hand does, until the window follows it there.
    void moveTo(xcb_window_t window, int tx, int ty) {
        const Box start = *x().outerBox(window);
        xcb_query_pointer_reply_t* p =
            xcb_query_pointer_reply(x().raw(), xcb_query_pointer(x().raw(), x().root()), nullptr);
        const int px = p ? p->root_x : tx, py = p ? p->root_y : ty;
        std::free(p);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) x().pointerTo(px + (tx - px) * i / steps, py + (ty - py) * i / steps);
        const Box want{start.x + tx - px, start.y + ty - py, start.w, start.h};
        x().waitFor([&] { return x().outerBox(window) == want; }, 5);
    }

    Box neutralFrame() const {
        // Small enough that its title bar reaches every zone's middle with the frame on screen.
        return Box{560, 360, 300 + int(halves.extents[0] + halves.extents[1]),
                   200 + int(halves.extents[2] + halves.extents[3])};
    }

    void dropAfterDrag() {
        note("the drop after a drag, beside the window manager's binding");
        const xcb_window_t c = client->window;
        w->watchGeometry(c);
        w->watchNewWindows();
        Ratios ratio;
        std::vector<double> drops, bindings;
        int missed = 0, failed = 0;
        const int perRound = std::max(4, o.presses / 2);
        for (int round = 0; round < o.rounds; ++round) {
            std::vector<double> dr, bi;
            for (int i = 0; i < perRound; ++i) {
                // Into the top left or the top right zone of the nine.
                const bool right = i % 2 == 1;
                x().keyDown(Keysym::shift);
                if (!beginMove(c, neutralFrame())) {
                    x().keyUp(Keysym::shift);
                    ++failed;
                    continue;
                }
                moveTo(c, right ? 1200 : 240, 170);
                // The zones are shown; then the release.
                w->waitOverrideMapped(Clock::now(), 1000);
                w->resetGeometry();
                const auto start = Clock::now();
                xcb_test_fake_input(w->raw(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
                xcb_flush(w->raw());
                const Watch::Changes ch = w->collect(start, 10000, 100);
                x().keyUp(Keysym::shift);
                if (ch.count == 0) {
                    ++missed;
                    continue;
                }
                dr.push_back(ch.lastMs);
                // The reference, on the same window from the same kind of place.
                const Press p = press(Kind::binding, false, c);
                if (p.lastMs >= 0) bi.push_back(p.lastMs);
                if (round == 0 && i == 0) rssAfterDrag_ = rssMiBOf(pid());
            }
            ratio.add(median(dr), median(bi));
            drops.insert(drops.end(), dr.begin(), dr.end());
            bindings.insert(bindings.end(), bi.begin(), bi.end());
        }
        w->waitOverrideUnmapped(1000);
        rows.push_back({"button release → window in its zone after a drag (" + std::to_string(drops.size()) + " drops" +
                            (missed || failed ? ", " + std::to_string(missed) + " placed nothing, " +
                                                    std::to_string(failed) + " moves not begun"
                                              : std::string()) +
                            ")",
                        ms(median(drops)) + ", p90 " + ms(percentile(drops, 90)),
                        "openbox's own binding " + ms(median(bindings)), ratio.text(), "≤ 2×",
                        !drops.empty() && ratio.mid() <= 2});
    }

    void triggerAlone() {
        note("the trigger key pressed while the mouse is still");
        const xcb_window_t c = client->window;
        w->watchNewWindows();
        std::vector<double> shown;
        int within = 0, never = 0;
        bool moving = false;
        for (int i = 0; i < o.triggers; ++i) {
            if (!moving) {
                // A move without the trigger: no zones until it is pressed.
                if (!beginMove(c, neutralFrame())) fail("the window manager did not begin a move");
                moveTo(c, 700, 300);
                moving = true;
            }
            const auto start = Clock::now();
            xcb_test_fake_input(w->raw(), XCB_KEY_PRESS, w->keycode(Keysym::shift), XCB_CURRENT_TIME, XCB_WINDOW_NONE,
                                0, 0, 0);
            xcb_flush(w->raw());
            const auto at = w->waitOverrideMapped(start, 300);
            xcb_test_fake_input(w->raw(), XCB_KEY_RELEASE, w->keycode(Keysym::shift), XCB_CURRENT_TIME, XCB_WINDOW_NONE,
                                0, 0, 0);
            xcb_flush(w->raw());
            if (!at) {
                ++never;
            } else {
                shown.push_back(*at);
                if (*at <= 16) ++within;
            }
            // Gone again with the key: the next press starts from no zones.
            if (!w->waitOverrideUnmapped(1000) || i % 20 == 19) {
                x().button(1, false);
                moving = false;
            }
        }
        if (moving) x().button(1, false);
        rows.push_back(
            {"trigger key pressed with the mouse still → zones shown",
             std::to_string(within) + " of " + std::to_string(o.triggers) + " within 16 ms" +
                 (shown.empty() ? std::string()
                                : "; median " + ms(median(shown)) + ", slowest " + ms(percentile(shown, 100))) +
                 (never ? "; " + std::to_string(never) + " not within 300 ms" : std::string()),
             "one frame, 16 ms", "", "all within 16 ms", within == o.triggers});
    }

    struct Cpu {
        double programMs = 0, windowManagerMs = 0;
    };

    // One drag with the trigger held over the zones, motions at a mouse's pace; the CPU each
    // process used per motion, everything the program does for it (painting included).
    Cpu cpuPerMotion(VirtualDesktop& desk, pid_t program, xcb_window_t window) {
        XSession& xs = desk.x();
        Cpu cpu;
        xs.keyDown(Keysym::shift);
        if (!beginMove(window, neutralFrame())) fail("the window manager did not begin a move");
        // Along the top row of zones and back along the middle one, four pixels a motion.
        std::vector<std::pair<int, int>> path;
        for (int i = 0; int(path.size()) < o.motions; ++i) {
            const int leg = (i * 4) / 1000, along = (i * 4) % 1000;
            path.push_back({leg % 2 ? 1200 - along : 200 + along, leg % 2 ? 460 : 170});
        }
        moveTo(window, path[0].first, path[0].second);
        quietCpu(program, 100, 10);
        const double p0 = cpuMsOf(program), w0 = cpuMsOf(desk.windowManagerPid());
        const auto start = Clock::now();
        for (std::size_t i = 0; i < path.size(); ++i) {
            xs.pointerTo(path[i].first, path[i].second);
            // A mouse's pace: 125 motions a second.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(8 * (i + 1)));
        }
        quietCpu(program, 100, 10);
        quietCpu(desk.windowManagerPid(), 100, 10);
        cpu.programMs = (cpuMsOf(program) - p0) / double(path.size());
        cpu.windowManagerMs = (cpuMsOf(desk.windowManagerPid()) - w0) / double(path.size());
        // The drop into the zone under the pointer comes right after the window manager's move
        // ends: it is waited for, so that it does not land after the next move's start.
        const auto atRelease = xs.outerBox(window);
        xs.button(1, false);
        xs.waitFor([&] { return xs.outerBox(window) != atRelease; }, 1);
        xs.keyUp(Keysym::shift);
        return cpu;
    }

    void dragCpu() {
        note("CPU per motion of a drag, with the compositor");
        Ratios with;
        std::vector<Cpu> withC;
        for (int round = 0; round < o.rounds; ++round) {
            withC.push_back(cpuPerMotion(*d, pid(), client->window));
            with.add(withC.back().programMs, withC.back().windowManagerMs);
        }
        std::vector<double> pw, ww;
        for (const Cpu& c : withC) pw.push_back(c.programMs), ww.push_back(c.windowManagerMs);
        rows.push_back({"program CPU per pointer motion while dragging, with a compositor",
                        fmt(median(pw) * 1000, 0) + " µs", "openbox " + fmt(median(ww) * 1000, 0) + " µs", with.text(),
                        "≤ 2×", with.mid() <= 2});
        withoutCompositor_ = [this] {
            note("CPU per motion of a drag, without a compositor");
            desktop::DesktopOptions opts;
            opts.compositor = false;
            std::string error;
            auto bare = VirtualDesktop::start(opts, &error);
            if (!bare) fail("the desktop without a compositor did not start: " + error);
            // Everything below asks this desktop.
            std::swap(d, bare);
            useDesktop(*d);
            desktop::Program p(*d, folder + "/program-without");
            writeRecord(p.folder());
            auto r = startProgram(p);
            auto c = d->openTestClient(desktop::clientAt(200, 200, 600, 400));
            if (!c) fail("the test client did not open\n" + d->logs());
            Ratios without;
            std::vector<double> pn, wn;
            for (int round = 0; round < o.rounds; ++round) {
                const Cpu cpu = cpuPerMotion(*d, r->pid(), c->window);
                without.add(cpu.programMs, cpu.windowManagerMs);
                pn.push_back(cpu.programMs), wn.push_back(cpu.windowManagerMs);
            }
            stopProgram(r);
            c.reset();
            std::swap(d, bare);
            useDesktop(*d);
            rows.push_back({"program CPU per pointer motion while dragging, without a compositor",
                            fmt(median(pn) * 1000, 0) + " µs", "openbox " + fmt(median(wn) * 1000, 0) + " µs",
                            without.text(), "≤ 2×", without.mid() <= 2});
        };
    }

    // --- resizing two placed windows together ---

    // Zone 1 and zone 2 of the nine, side by side, each put there by the program from its socket;
    // the right side of the first is grabbed by its grip and moved to and fro at a mouse's pace.
    // The CPU of the program and of openbox per motion, and the frame requests the neighbour got.
    void resizeCpu() {
        note("CPU per motion of a resize that the neighbour follows");
        auto a = d->openTestClient(desktop::clientAt(100, 150, 300, 200).withGrips());
        auto b = d->openTestClient(desktop::clientAt(700, 150, 300, 200));
        if (!a || !b) fail("the test clients did not open\n" + d->logs());
        // Named by its X id, so that the program's idea of the focus does not matter; the first
        // time until the window moves, then until it is back at that frame.
        std::map<xcb_window_t, Box> zoneFrames;
        auto place = [&](xcb_window_t window, const char* zone) {
            const auto before = x().outerBox(window);
            SocketRequest request(program->socketPath());
            request.send(std::string(R"({"command":"action","name":")") + zone + R"(","window":)" +
                         std::to_string(window) + "}");
            const std::string answer = request.answer(10);
            if (answer.find("\"ok\":true") == std::string::npos) fail(std::string(zone) + " answered " + answer);
            const auto known = zoneFrames.find(window);
            if (!x().waitFor(
                    [&] {
                        const auto now = x().outerBox(window);
                        return known == zoneFrames.end() ? now != before : now == known->second;
                    },
                    10))
                fail("the program did not place it in " + std::string(zone));
            zoneFrames.emplace(window, *x().outerBox(window));
        };
        Ratios r;
        std::vector<double> pm, wm, perMotion;
        for (int round = 0; round < o.rounds; ++round) {
            place(a->window, "zone1");
            place(b->window, "zone2");
            const auto ab = x().outerBox(a->window), bb = x().outerBox(b->window);
            if (!ab || !bb || bb->x != ab->x + ab->w) fail("zones 1 and 2 do not share an edge here");
            const auto inner = x().clientBox(a->window);
            const auto start = x().outerBox(a->window);
            if (!inner || !start) fail("the grabbed client is gone");
            const int px = inner->x + inner->w - 3, py = inner->y + inner->h / 2;
            x().activate(a->window);
            x().waitFor([&] { return x().activeWindow() == a->window; }, 10);
            x().pointerTo(px, py);
            const int asked0 = x().messagesAbout(a->window, "_NET_WM_MOVERESIZE");
            x().button(1, true);
            x().waitFor([&] { return x().messagesAbout(a->window, "_NET_WM_MOVERESIZE") > asked0; }, 10);
            int at = px;
            for (int dx = 4; dx <= 40 && x().outerBox(a->window) == start; dx += 4) {
                at = px + dx;
                x().pointerTo(at, py);
                x().waitFor([&] { return x().outerBox(a->window) != start; }, 0.5);
            }
            if (x().outerBox(a->window) == start) fail("openbox did not resize the window by its grip");
            // To and fro over 200 pixels, four a motion.
            std::vector<int> path;
            for (int i = 0; int(path.size()) < o.motions; ++i) {
                const int k = (i * 4) % 400;
                path.push_back(at + (k < 200 ? k : 400 - k));
            }
            quietCpu(pid(), 100, 10);
            const double p0 = cpuMsOf(pid()), w0 = cpuMsOf(wmPid());
            const int asked = x().messagesAbout(b->window, "_NET_MOVERESIZE_WINDOW");
            const auto began = Clock::now();
            for (std::size_t i = 0; i < path.size(); ++i) {
                x().pointerTo(path[i], py);
                std::this_thread::sleep_until(began + std::chrono::milliseconds(8 * (i + 1)));
            }
            quietCpu(pid(), 100, 10);
            quietCpu(wmPid(), 100, 10);
            pm.push_back((cpuMsOf(pid()) - p0) / double(path.size()));
            wm.push_back((cpuMsOf(wmPid()) - w0) / double(path.size()));
            perMotion.push_back(double(x().messagesAbout(b->window, "_NET_MOVERESIZE_WINDOW") - asked) /
                                double(path.size()));
            r.add(pm.back(), wm.back());
            x().button(1, false);
            // The release's settling placement of the neighbour, before the next round moves them.
            x().waitFor(
                [&] {
                    const auto ab = x().outerBox(a->window), bb = x().outerBox(b->window);
                    return ab && bb && bb->x == ab->x + ab->w;
                },
                5);
        }
        note("resizing together: program " + fmt(median(pm) * 1000, 0) + " µs, openbox " + fmt(median(wm) * 1000, 0) +
             " µs a motion, " + r.text() + "; " + fmt(median(perMotion), 2) + " frame requests a motion");
        rows.push_back({"program CPU per pointer motion while resizing two placed windows together",
                        fmt(median(pm) * 1000, 0) + " µs", "openbox " + fmt(median(wm) * 1000, 0) + " µs", r.text(),
                        "≤ 2×", r.mid() <= 2});
        further.push_back({"frame requests the following neighbour got per motion of a resize",
                           fmt(median(perMotion), 2), "one per motion at the most", "", "≤ 1", median(perMotion) <= 1});
    }

    // --- arrangeAll among the windows of one application ---

    void arrange() {
        note("arrangeAll among many windows of one application, beside a wmctrl loop");
        w->stopWatchingNewWindows();
        const std::vector<xcb_window_t> list0 = x().clientList();
        std::vector<double> perPlaced;
        bool linear = true;
        double lastRatio = 0;
        for (int n : o.windowCounts) {
            Process::Options po;
            po.env = d->env();
            po.pipeStdout = true;
            po.pipeStdin = true;
            po.logFile = folder + "/flood.log";
            auto flood = Process::start({MAVELORN_BENCH_FLOOD, std::to_string(n)}, po);
            if (!flood || flood->readLine(120) != "mapped") fail("the flood client did not map its windows");
            const std::set<xcb_window_t> earlier(list0.begin(), list0.end());
            auto fresh = [&] {
                std::size_t k = 0;
                for (xcb_window_t win : x().clientList()) k += earlier.count(win) == 0;
                return k;
            };
            if (!x().waitFor([&] { return fresh() >= std::size_t(n); }, 600))
                fail("the window manager did not take the flood's windows");
            quietCpu(wmPid());
            quietCpu(pid());
            std::vector<xcb_window_t> mine;
            for (xcb_window_t win : x().clientList())
                if (x().wmClass(win) == std::optional<std::string>("MavelornFlood")) mine.push_back(win);
            std::map<xcb_window_t, Box> before, beforeClient;
            for (xcb_window_t win : mine) {
                before[win] = x().outerBox(win).value_or(Box{});
                beforeClient[win] = x().clientBox(win).value_or(Box{});
            }
            auto putBack = [&](const std::map<xcb_window_t, Box>& moved) {
                for (const auto& [win, b] : moved) x().moveResize(win, beforeClient[win]);
                x().waitFor(
                    [&] {
                        for (const auto& [win, b] : moved)
                            if (x().outerBox(win) != before[win]) return false;
                        return true;
                    },
                    30);
                quietCpu(pid());
            };
            std::vector<double> ours, loop, reqs;
            std::size_t placed = 0;
            for (int rep = 0; rep < 2; ++rep) {
                // The program, from the socket, as a script asks it.
                const std::uint64_t r0 = requests->total();
                const auto names = requests->byName();
                SocketRequest request(program->socketPath());
                const auto start = Clock::now();
                request.send(R"({"command":"action","name":"arrangeAll"})");
                const std::string answer = request.answer(120);
                ours.push_back(msBetween(start, Clock::now()));
                if (answer.find("\"ok\":true") == std::string::npos) fail("arrangeAll answered " + answer);
                quietCpu(pid());
                reqs.push_back(double(requests->total() - r0));
                arrangeAsked_ = RequestCount::difference(names, requests->byName());
                std::map<xcb_window_t, Box> moved, movedClient;
                for (xcb_window_t win : mine) {
                    const auto now = x().outerBox(win);
                    if (now && *now != before[win]) moved[win] = *now, movedClient[win] = *x().clientBox(win);
                }
                placed = moved.size();
                putBack(moved);
                // The same placements by a shell loop of wmctrl, each a process of its own.
                std::string script;
                for (const auto& [win, b] : moved) {
                    const Box& cl = movedClient[win];
                    char line[160];
                    std::snprintf(line, sizeof line, "wmctrl -i -r 0x%x -e 0,%d,%d,%d,%d\n", win, b.x, b.y, cl.w, cl.h);
                    script += line;
                }
                const auto loopStart = Clock::now();
                auto sh = Process::start({"sh", "-c", script}, Process::Options{d->env(), "", false, false});
                if (!sh || sh->wait(60) != 0) fail("the wmctrl loop failed (is wmctrl installed?)");
                x().waitFor(
                    [&] {
                        for (const auto& [win, b] : moved)
                            if (x().outerBox(win) != b) return false;
                        return true;
                    },
                    30);
                loop.push_back(msBetween(loopStart, Clock::now()));
                putBack(moved);
            }
            flood->closeStdin();
            flood->wait(30);
            x().waitFor([&] { return fresh() == 0; }, 600);
            quietCpu(pid());
            const double req = median(reqs);
            perPlaced.push_back(placed ? req / double(placed) : 0);
            if (perPlaced.size() > 1 && perPlaced.back() > perPlaced.front() * 1.1 + 1) linear = false;
            lastRatio = median(loop) > 0 ? median(ours) / median(loop) : 0;
            rows.push_back({"arrangeAll, " + std::to_string(n) + " windows of one application, " +
                                std::to_string(placed) + " placed",
                            ms(median(ours)) + ", " + fmt(req, 0) + " X requests (" +
                                fmt(placed ? req / double(placed) : 0, 1) + " per window placed)",
                            "a wmctrl loop of the same placements " + ms(median(loop)), fmt(lastRatio) + "× time",
                            n == o.windowCounts.back() ? "≤ 1× at the most windows" : "",
                            n == o.windowCounts.back() ? std::optional<bool>(lastRatio <= 1) : std::nullopt});
            further.push_back({"what arrangeAll asked the X server among " + std::to_string(n) + " windows",
                               arrangeAsked_, "", "", "", std::nullopt});
        }
        std::string seq;
        for (std::size_t i = 0; i < perPlaced.size(); ++i) seq += (i ? ", " : "") + fmt(perPlaced[i], 1);
        rows.push_back({"arrangeAll: X requests per window placed, at " + std::to_string(o.windowCounts.front()) +
                            " to " + std::to_string(o.windowCounts.back()) + " windows",
                        seq, "the same at " + std::to_string(o.windowCounts.front()) + " windows", "",
                        "no growth with the windows (10 %)", linear});
    }

    // --- start-up, idle and memory ---

    struct Started {
        std::vector<double> program, qt, tray, xcb;
    };

    // From the fork to the moment a tapped Ctrl+Alt+BackSpace no longer reaches the focused
    // probe window, because the started process holds it.
    double untilGrabbed(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                        std::optional<Process>& started) {
        const xcb_keycode_t key = w->keycode(kBackSpace);
        x().keyDown(Keysym::control);
        x().keyDown(Keysym::alt);
        // Nobody holds it yet: the probe sees it.
        bool free = false;
        for (int i = 0; i < 1000 && !free; ++i) {
            w->tap(key);
            free = w->probeSawKey(key);
        }
        if (!free) fail("the probe window does not get the key");
        Process::Options po;
        po.env = env;
        po.logFile = folder + "/start.log";
        const auto start = Clock::now();
        started = Process::start(argv, po);
        if (!started) fail("cannot start " + argv[0]);
        double at = -1;
        while (at < 0 && msBetween(start, Clock::now()) < 20000) {
            w->tap(key);
            if (!w->probeSawKey(key)) at = msBetween(start, Clock::now());
        }
        x().keyUp(Keysym::alt);
        x().keyUp(Keysym::control);
        if (at < 0) fail(argv[0] + " held no key within 20 s");
        return at;
    }

    void startUp(xcb_window_t probe) {
        note("start-up to the first key grab, beside minimal grabbing programs");
        desktop::Program p(*d, folder + "/program-starts");
        writeRecord(p.folder());
        x().activate(probe);
        if (!x().waitFor([&] { return x().activeWindow() == probe; }, 5)) fail("the probe window did not take focus");
        const std::string key = std::to_string(w->keycode(kBackSpace)), mods = std::to_string(xControl | xMod1);
        std::map<std::string, std::string> env = d->env();
        std::map<std::string, std::string> programEnv = env;
        programEnv["XDG_CONFIG_HOME"] = p.folder() + "/config";
        programEnv["XDG_RUNTIME_DIR"] = p.folder() + "/runtime";
        Started s;
        Ratios vsQt;
        for (int i = 0; i < o.starts; ++i) {
            std::optional<Process> proc;
            s.program.push_back(untilGrabbed({desktop::Program::builtProgram()}, programEnv, proc));
            if (!x().waitFor([&] { return desktop::trayIcons(x(), "Mavelorn").size() == 1; }, 30))
                fail("the program did not show its icon:\n" + p.log());
            stopProgram(proc);
            s.qt.push_back(untilGrabbed({MAVELORN_BENCH_QT_GRAB, key, mods}, env, proc));
            proc->stop();
            s.tray.push_back(untilGrabbed({MAVELORN_BENCH_QT_GRAB, "--tray", key, mods}, env, proc));
            proc->stop();
            s.xcb.push_back(untilGrabbed({MAVELORN_BENCH_GRAB, key, mods}, env, proc));
            proc->stop();
            vsQt.add(s.program.back(), s.tray.back());
        }
        const double prog = median(s.program), qt = median(s.qt), tray = median(s.tray), xcb = median(s.xcb);
        Ratios vsXcb;
        vsXcb.add(prog, xcb);
        rows.push_back({"start-up to the first key grab (" + std::to_string(o.starts) + " starts)",
                        ms(prog) + ": Qt's loading " + ms(qt - xcb) + ", its tray icon " + ms(tray - qt) + ", ours " +
                            ms(prog - tray),
                        "a minimal grabbing program " + ms(xcb) + "; after making Qt's application " + ms(qt) +
                            "; after showing a tray icon too, as the start-up order has it, " + ms(tray),
                        vsXcb.text() + "; " + vsQt.text() + " of the last",
                        "≤ 20 ms, or ≤ 1.2× the last where Qt takes longer", prog <= std::max(20.0, 1.2 * tray)});
    }

    void idle(xcb_window_t probe) {
        note("idle wake-ups and memory");
        const long main0 = wakeupsOf(pid(), true), all0 = wakeupsOf(pid(), false);
        std::this_thread::sleep_for(std::chrono::duration<double>(o.idleSeconds));
        const long idleMain = wakeupsOf(pid(), true) - main0, idleAll = wakeupsOf(pid(), false) - all0;
        // The pointer about the desktop without a button, as it goes most of the day.
        long before = wakeupsOf(pid(), true);
        for (int i = 0; i < 300; ++i) x().pointerTo(300 + (i * 7) % 800, 200 + (i * 11) % 500);
        quietCpu(pid(), 300, 10);
        const long motions = wakeupsOf(pid(), true) - before;
        // Across a window's edge to the bare desktop and back, a pause after each crossing so that
        // the program would wake for each if it listened.
        const auto box = x().outerBox(probe);
        if (!box) fail("the probe window is not shown");
        before = wakeupsOf(pid(), true);
        for (int i = 0; i < 200; ++i) {
            x().pointerTo(i % 2 ? box->x + 20 : box->x - 20, box->y + box->h / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        quietCpu(pid(), 300, 10);
        const long crossings = wakeupsOf(pid(), true) - before;
        rows.push_back({"wake-ups while the mouse crosses window edges, no button (200 crossings)",
                        std::to_string(crossings) + " (300 motions within windows: " + std::to_string(motions) +
                            "; idle " + fmt(o.idleSeconds, 0) + " s: " + std::to_string(idleMain) + ", all threads " +
                            std::to_string(idleAll) + ")",
                        "none when idle", "", "0", crossings == 0 && motions == 0 && idleMain == 0});
        rssStart_ = rssMiBOf(pid());
    }

    void memory() {
        const double wm = rssMiBOf(wmPid());
        Ratios r;
        r.add(rssAfterDrag_ > 0 ? rssAfterDrag_ : rssStart_, wm);
        rows.push_back({"RSS",
                        fmt(rssStart_, 1) + " MiB after start, " + fmt(rssAfterDrag_, 1) + " MiB after the first drag",
                        "openbox " + fmt(wm, 1) + " MiB", r.text(), "", std::nullopt});
    }

    // --- many windows at once ---

    // How many of these windows the window manager lists as its clients.
    std::size_t managed(const std::vector<xcb_window_t>& windows) {
        const auto list = x().clientList();
        const std::set<xcb_window_t> listed(list.begin(), list.end());
        std::size_t k = 0;
        for (xcb_window_t w : windows) k += listed.count(w);
        return k;
    }

    void manyWindowsAtOnce(int n) {
        note("many windows at once");
        w->stopWatchingNewWindows();
        xcb_connection_t* c = xcb_connect(d->display().c_str(), nullptr);
        if (xcb_connection_has_error(c)) fail("the mapping client cannot connect");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        double programCpu = 0, wmCpu = 0, wall = 0, rssFirst = 0, rssSecond = 0;
        for (int round = 0; round < 2; ++round) {
            const double p0 = cpuMsOf(pid()), w0 = cpuMsOf(wmPid());
            const auto start = Clock::now();
            std::vector<xcb_window_t> made;
            for (int i = 0; i < n; ++i) {
                const xcb_window_t win = xcb_generate_id(c);
                xcb_create_window(c, XCB_COPY_FROM_PARENT, win, root, 20 + (i * 7) % 900, 60 + (i * 11) % 500, 200, 150,
                                  0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
                const char cls[] = "many\0Many\0";
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                    sizeof cls - 1, cls);
                xcb_map_window(c, win);
                made.push_back(win);
            }
            xcb_flush(c);
            if (!x().waitFor([&] { return managed(made) == made.size(); }, 600))
                fail("the window manager did not take all the windows");
            quietCpu(wmPid(), 500, 600);
            quietCpu(pid(), 500, 600);
            if (round == 0) {
                wall = msBetween(start, Clock::now()) / 1000.0;
                programCpu = (cpuMsOf(pid()) - p0) / 1000.0;
                wmCpu = (cpuMsOf(wmPid()) - w0) / 1000.0;
            }
            for (xcb_window_t win : made) xcb_destroy_window(c, win);
            xcb_flush(c);
            x().waitFor([&] { return managed(made) == 0; }, 600);
            quietCpu(pid(), 500, 600);
            (round == 0 ? rssFirst : rssSecond) = rssMiBOf(pid());
        }
        xcb_disconnect(c);
        Ratios cpu;
        cpu.add(programCpu, wmCpu);
        further.push_back({std::to_string(n) + " windows mapped at once by one client: CPU of the program",
                           fmt(programCpu) + " s (all taken in after " + fmt(wall, 1) + " s)",
                           "openbox " + fmt(wmCpu) + " s", cpu.text(), "a few seconds", programCpu <= 5});
        Ratios rss;
        rss.add(rssSecond, rssFirst);
        further.push_back({"RSS after those windows came and went, then after they came and went again",
                           fmt(rssFirst, 1) + " MiB, then " + fmt(rssSecond, 1) + " MiB", "", rss.text(), "within 10 %",
                           rssSecond <= 1.1 * rssFirst});
    }

    double bindingMs_ = 0, rssStart_ = 0, rssAfterDrag_ = 0;
    std::string hotKeyAsked_, socketAsked_, arrangeAsked_;
    std::function<void()> withoutCompositor_;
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
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    return std::to_string(std::thread::hardware_concurrency()) + " CPUs (" + std::to_string(usable) +
           " usable by the benchmark), " + cpu + ", " + fmt(double(memKiB) / 1048576.0, 1) + " GiB RAM";
}

std::string table(const std::vector<Row>& rows) {
    std::ostringstream t;
    t << "| path | now | reference in the same run | ratio | target | met |\n";
    t << "|---|---|---|---|---|---|\n";
    for (const Row& r : rows)
        t << "| " << r.path << " | " << r.now << " | " << r.reference << " | " << r.ratio << " | " << r.target << " | "
          << (r.met ? (*r.met ? "yes" : "**no**") : "") << " |\n";
    return t.str();
}

// The KWin benchmark's rows, in the same columns, where it ran.
std::vector<std::string> kwinRows(const std::string& file) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| ", 0) == 0) out.push_back(line);
    return out;
}

// --- another window manager: only the hot keys, beside a hot-key daemon and a one-shot mover -----

int otherWindowManager(const Options& o, const std::string& folder) {
    desktop::DesktopOptions opts;
    opts.stockWindowManager = o.wm;
    std::string error;
    Bench b;
    b.o = o;
    b.folder = folder;
    b.d = VirtualDesktop::start(opts, &error);
    if (!b.d) fail("the desktop did not start: " + error);
    useDesktop(*b.d);
    if (auto opened = Watch::open()) b.w.emplace(std::move(*opened));
    b.client = b.d->openTestClient(desktop::clientAt(200, 200, 600, 400));
    if (!b.w || !b.client) fail("the measuring client or the test client did not come");
    b.halves = halvesFor(b.x(), b.client->window);
    b.program = std::make_unique<desktop::Program>(*b.d, folder + "/program");
    b.writeRecord(b.program->folder());
    b.running = b.startProgram(*b.program);
    if (!(b.requests = RequestCount::of(b.d->display(), b.pid(), &error))) fail(error);
    const xcb_window_t c = b.client->window;
    b.x().pointerTo(700, 12);
    b.x().activate(c);
    b.w->watchGeometry(c);
    std::vector<double> ours, theirs;
    for (int i = 0; i < o.presses * o.rounds; ++i)
        if (auto p = b.press(Kind::hotKey, i % 2 == 1, c); p.lastMs >= 0) ours.push_back(p.lastMs);
    b.stopProgram(b.running);
    const Halves& h = b.halves;
    auto command = [&](const Box& box) {
        const Box cl = h.clientOf(box);
        return std::string(MAVELORN_BENCH_MOVER) + " " + std::to_string(box.x) + " " + std::to_string(box.y) + " " +
               std::to_string(cl.w) + " " + std::to_string(cl.h);
    };
    Process::Options po;
    po.env = b.d->env();
    po.pipeStdout = true;
    auto keyd =
        Process::start({MAVELORN_BENCH_KEYD, "control+alt+" + std::to_string(Keysym::left) + "=" + command(h.left),
                        "control+alt+" + std::to_string(Keysym::right) + "=" + command(h.right)},
                       po);
    if (!keyd || keyd->readLine(10) != "ready") fail("the hot-key daemon stand-in did not start");
    for (int i = 0; i < o.presses * o.rounds; ++i)
        if (auto p = b.press(Kind::hotKey, i % 2 == 1, c); p.lastMs >= 0) theirs.push_back(p.lastMs);
    keyd->stop();
    Ratios r;
    r.add(median(ours), median(theirs));
    std::printf("%s", table({{"hot key → window placed (" + o.wm + ")",
                              ms(median(ours)),
                              "a hot-key daemon spawning a one-shot mover " + ms(median(theirs)),
                              r.text(),
                              "",
                              {}}})
                          .c_str());
    return 0;
}

int run(const Options& o) {
    char tmpl[] = "/tmp/mavelorn-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) fail("cannot make a folder");
    const std::string folder = tmpl;
    if (!o.wm.empty()) return otherWindowManager(o, folder);

    const auto began = Clock::now();
    Bench b;
    b.o = o;
    b.folder = folder;
    b.startDesktop();
    const xcb_window_t probe = b.w->makeProbeWindow();
    if (!b.x().waitFor([&] { return b.x().isShown(probe); }, 10)) fail("the probe window was not shown");
    b.startUp(probe);

    b.program = std::make_unique<desktop::Program>(*b.d, folder + "/program");
    b.writeRecord(b.program->folder());
    b.running = b.startProgram(*b.program);
    std::string error;
    b.requests = RequestCount::of(b.d->display(), b.pid(), &error);
    if (!b.requests) fail("cannot count the program's X requests: " + error);
    b.x().activate(probe);
    b.idle(probe);
    b.hotKeysAndCommands();
    b.dropAfterDrag();
    b.triggerAlone();
    b.dragCpu();
    b.resizeCpu();
    b.arrange();
    b.memory();
    if (o.manyWindows > 0) b.manyWindowsAtOnce(o.manyWindows);
    b.stopProgram(b.running);
    b.requests.reset();
    b.client.reset();
    b.withoutCompositor_();

    // In the issue's order.
    std::vector<Row> ordered;
    auto take = [&](const std::string& prefix) {
        for (const Row& r : b.rows)
            if (r.path.rfind(prefix, 0) == 0) ordered.push_back(r);
    };
    for (const char* p : {"hot key", "button release", "program CPU", "trigger key", "a command", "arrangeAll"})
        take(p);
    std::ostringstream out;
    out << "Machine: " << machine() << "; the run took " << fmt(msBetween(began, Clock::now()) / 60000.0, 1)
        << " minutes.\n\n";
    std::string t = table(ordered);
    const auto kwin = kwinRows(o.kwinRows);
    if (kwin.empty())
        t += "| KWin: hot key → frame changed | not measured (no kwin_wayland, or its benchmark did not run) | | | ≤ "
             "1.5× | |\n";
    for (const std::string& line : kwin) t += line + "\n";
    out << t;
    std::vector<Row> rest;
    for (const char* p : {"start-up", "wake-ups", "RSS"})
        for (const Row& r : b.rows)
            if (r.path.rfind(p, 0) == 0) rest.push_back(r);
    // The last rows of the issue's table, after KWin's.
    std::string restTable = table(rest);
    out << restTable.substr(restTable.find('\n', restTable.find('\n') + 1) + 1);
    out << "\nFurther figures:\n\n" << table(b.further);
    std::printf("%s", out.str().c_str());
    if (!o.out.empty()) std::ofstream(o.out) << out.str();
    return 0;
}

}  // namespace
}  // namespace mavelorn::bench

int main(int argc, char** argv) {
    using namespace mavelorn::bench;
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        auto number = [&](int least) { return std::max(least, std::atoi(v)); };
        if (a == "--rounds") {
            o.rounds = number(1), ++i;
        } else if (a == "--presses") {
            o.presses = number(2), ++i;
        } else if (a == "--starts") {
            o.starts = number(1), ++i;
        } else if (a == "--motions") {
            o.motions = number(10), ++i;
        } else if (a == "--triggers") {
            o.triggers = number(1), ++i;
        } else if (a == "--idle") {
            o.idleSeconds = std::atof(v), ++i;
        } else if (a == "--windows") {
            o.windowCounts.clear();
            std::stringstream s(v);
            for (std::string n; std::getline(s, n, ',');) o.windowCounts.push_back(std::max(9, std::atoi(n.c_str())));
            ++i;
        } else if (a == "--many") {
            o.manyWindows = number(0), ++i;
        } else if (a == "--kwin-rows") {
            o.kwinRows = v, ++i;
        } else if (a == "--out") {
            o.out = v, ++i;
        } else if (a == "--wm" && mavelorn::desktop::windowManager(v)) {
            o.wm = v, ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--rounds N] [--presses N] [--starts N] [--motions N] [--triggers N] [--idle SECONDS] "
                "[--windows N,N,...] [--many N] [--kwin-rows FILE] [--out FILE] [--wm NAME]\n",
                argv[0]);
            return 2;
        }
    }
    return run(o);
}
