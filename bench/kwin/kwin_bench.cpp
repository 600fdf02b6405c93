// SPDX-License-Identifier: MIT
// The KWin hot key against a KWin script of our own doing the same inside KWin: from the key
// press (KWin's fake input) to the frame change a script in KWin reports, both measured the same
// way and side by side, on a native Wayland window and an Xwayland one; the D-Bus messages each
// press costs; and what a flood of windows costs the program.
//   mavelorn-kwin-bench [--presses N] [--flood N] [--rows FILE]
// --rows writes the hot key's rows in the columns of the desktop benchmark's table.
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/kwin_program.h"

namespace mavelorn::wayland {
namespace {

using Clock = std::chrono::steady_clock;

const Frame leftHalf{0, 0, KWinSession::width / 2, KWinSession::height};
const Frame rightHalf{KWinSession::width / 2, 0, KWinSession::width / 2, KWinSession::height};

// The reference: two shortcuts of a script of ours that set the active window's frame themselves.
constexpr const char* referenceScript = R"JS(
var v6 = typeof workspace.windowList === "function";
function active() { return v6 ? workspace.activeWindow : workspace.activeClient; }
function place(x) {
    var w = active();
    if (w) w.frameGeometry = {x: x, y: 0, width: 720, height: 900};
}
registerShortcut("bench-reference-left", "Bench: left half", "Ctrl+Alt+Shift+F11", function() { place(0); });
registerShortcut("bench-reference-right", "Bench: right half", "Ctrl+Alt+Shift+F12", function() { place(720); });
)JS";

constexpr unsigned keyF11 = 87, keyF12 = 88;

struct Path {
    const char* name;
    K left, right;
};
const Path ours{"program", with(ctrlAlt, Key::left), with(ctrlAlt, Key::right)};
const Path script{"script", {Key::ctrl, Key::alt, Key::shift, keyF11}, {Key::ctrl, Key::alt, Key::shift, keyF12}};

// Milliseconds from the press to the frame; negative when the frame never came.
double press(const std::string& title, const K& keys, const Frame& target) {
    const auto start = Clock::now();
    session->input().chord(keys);
    if (!session->waitForFrame(title, target, 5)) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Every message on the session bus, counted as dbus-monitor sees them.
class BusCount {
public:
    bool start() {
        desktop::Process::Options o;
        o.env = session->clientEnv();
        o.pipeStdout = true;
        auto p = desktop::Process::start({"dbus-monitor", "--profile"}, o);
        if (!p) return false;
        monitor_ = std::move(*p);
        reader_ = std::thread([this] {
            while (!stop_)
                if (monitor_.readLine(0.1)) ++lines_;
        });
        // The monitor's own greeting has come once it counts anything.
        return session->waitFor([&] { return lines_ > 0; }, 5);
    }
    ~BusCount() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
    }
    // The count once no message has come for a while: everything a press set off has arrived.
    long settled() {
        long last = -1;
        while (lines_ != last) {
            last = lines_;
            session->waitFor([] { return false; }, 0.2);
        }
        return last;
    }

private:
    desktop::Process monitor_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<long> lines_{0};
};

struct Result {
    double oursMs = 0, scriptMs = 0;
    int missed = 0;
};

// Side by side: each round moves the window left with one path and right with the other, then
// the other way round, so that both paths see the same moves.
Result timeBoth(const std::string& title, int presses) {
    std::vector<double> a, b;
    Result r;
    auto note = [&](std::vector<double>& v, double ms) {
        if (ms < 0)
            ++r.missed;
        else
            v.push_back(ms);
    };
    for (int i = 0; i < presses / 2 + 3; ++i) {
        const bool warmUp = i < 3;
        std::vector<double> skip;
        note(warmUp ? skip : a, press(title, ours.left, leftHalf));
        note(warmUp ? skip : b, press(title, script.right, rightHalf));
        note(warmUp ? skip : b, press(title, script.left, leftHalf));
        note(warmUp ? skip : a, press(title, ours.right, rightHalf));
    }
    r.oursMs = median(a);
    r.scriptMs = median(b);
    return r;
}

// Messages on the bus for presses of one path, less what the wait for each frame costs alone.
double messagesPerPress(BusCount& bus, const std::string& title, const Path& path, int presses) {
    const long before = bus.settled();
    for (int i = 0; i < presses; ++i) {
        press(title, i % 2 ? path.right : path.left, i % 2 ? rightHalf : leftHalf);
        session->evaluate("done(true);");
    }
    const long pressed = bus.settled();
    for (int i = 0; i < presses; ++i) session->evaluate("done(true);");
    const long probes = bus.settled();
    return double((pressed - before) - (probes - pressed)) / presses;
}

// CPU seconds a process has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// The CPU time once the process has stopped using any: two readings a while apart agree.
double settledCpu(pid_t pid) {
    double last = -1, now = cpuSeconds(pid);
    while (now != last) {
        last = now;
        session->waitFor([] { return false; }, 0.3);
        now = cpuSeconds(pid);
    }
    return now;
}

long rssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (in >> key)
        if (key == "VmRSS:" && in >> value) return value;
    return 0;
}

int kwinWindowCount() {
    const auto n = session->evaluate("done((v6 ? workspace.windowList() : workspace.clientList()).length);");
    return n ? std::atoi(n->c_str()) : -1;
}

// One client maps count windows at once: the program's CPU until it has taken them in, the
// longest a status command waits meanwhile, and the same when they all go.
void flood(Program& program, int count) {
    // The harness's own reports of every window at each change would cost KWin more than the flood.
    session->unloadScript(KWinSession::reportPlugin);
    const int before = kwinWindowCount();
    const double cpuBefore = settledCpu(program.pid());
    const long rssBefore = rssKiB(program.pid());
    desktop::Process::Options o;
    o.env = session->clientEnv();
    o.pipeStdout = true;
    o.pipeStdin = true;
    auto client = desktop::Process::start({MAVELORN_BENCH_FLOOD, std::to_string(count)}, o);
    if (!client) {
        std::printf("  the flood client did not start\n");
        return;
    }
    double worst = 0;
    auto status = [&] {
        const auto start = Clock::now();
        const bool answered = program.commandOutput({"status"}).has_value();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, answered ? ms : 1e9);
    };
    // KWin's count of windows, asked while the status is asked, until it is n or a bound passes.
    auto until = [&](int n) {
        const auto start = Clock::now();
        // A count KWin is too busy to give in time is no answer yet.
        for (int now = kwinWindowCount(); now != n; now = kwinWindowCount()) {
            if (Clock::now() - start > std::chrono::seconds(60)) return false;
            status();
        }
        return true;
    };
    const bool came = until(before + count);
    const double cpuCame = settledCpu(program.pid());
    status();
    client->closeStdin();
    client->wait(30);
    const bool went = until(before);
    const double cpuWent = settledCpu(program.pid());
    status();
    const long rssAfter = rssKiB(program.pid());
    if (!came || !went)
        std::printf("  KWin did not take all the windows in (or let them go): Xwayland may have ended\n");
    std::printf("%-44s %8.2f s  %8.2f s\n",
                ("Flood of " + std::to_string(count) + " windows: program CPU, came/went").c_str(), cpuCame - cpuBefore,
                cpuWent - cpuCame);
    std::printf("%-44s %8.1f ms\n", "  longest status answer meanwhile", worst);
    std::printf("%-44s %8ld KiB -> %ld KiB\n", "  program RSS before and after", rssBefore, rssAfter);
}

int run(int presses, int floodCount, const std::string& rowsFile) {
    std::ofstream rows;
    if (!rowsFile.empty()) rows.open(rowsFile);
    Program program;
    if (!program.start()) {
        std::fprintf(stderr, "the program did not start:\n%s\n", program.log().c_str());
        return 1;
    }
    const std::string file = session->folder() + "/bench-reference.js";
    std::ofstream(file) << referenceScript;
    if (!session->loadScript(file, "mavelorn-bench-reference")) {
        std::fprintf(stderr, "KWin did not load the reference script\n");
        return 1;
    }
    auto native = session->openWaylandWindow("bench native", "mavelorn-bench-native");
    auto x = session->openX11Window("bench x", "MavelornBenchX");
    if (!native || !x) {
        std::fprintf(stderr, "the clients' windows did not come\n");
        return 1;
    }
    BusCount bus;
    if (!bus.start()) {
        std::fprintf(stderr, "dbus-monitor did not start\n");
        return 1;
    }
    std::printf("%-44s %10s %10s %8s\n", "KWin: hot key -> frame changed (median)", "program", "script", "ratio");
    int status = 0;
    for (const char* title : {"bench native", "bench x"}) {
        if (!session->activate(title)) {
            std::fprintf(stderr, "%s could not be activated\n", title);
            return 1;
        }
        const Result r = timeBoth(title, presses);
        const double ratio = r.scriptMs > 0 ? r.oursMs / r.scriptMs : 0;
        std::printf(
            "%-44s %8.2f ms %7.2f ms %7.2fx%s\n",
            std::string(std::strcmp(title, "bench native") == 0 ? "  native Wayland window" : "  Xwayland window")
                .c_str(),
            r.oursMs, r.scriptMs, ratio, ratio <= 1.5 ? "" : "  (over 1.5x)");
        if (r.missed) std::printf("  %d presses never moved the window\n", r.missed);
        char row[512];
        std::snprintf(row, sizeof row,
                      "| KWin: hot key → frame changed, %s (%d presses) | %.2f ms | the in-KWin script %.2f ms | "
                      "%.2f× | ≤ 1.5× | %s |\n",
                      std::strcmp(title, "bench native") == 0 ? "native Wayland window" : "Xwayland window", presses,
                      r.oursMs, r.scriptMs, ratio, ratio <= 1.5 && !r.missed ? "yes" : "**no**");
        rows << row;
        if (ratio > 1.5 || r.missed) status = 2;
    }
    const int counted = std::min(presses, 20);
    if (!session->activate("bench native")) return 1;
    std::printf("%-44s %10.1f %10.1f\n", "D-Bus messages per press (native window)",
                messagesPerPress(bus, "bench native", ours, counted),
                messagesPerPress(bus, "bench native", script, counted));
    if (floodCount > 0) flood(program, floodCount);
    program.stop();
    return status;
}

}  // namespace
}  // namespace mavelorn::wayland

int main(int argc, char** argv) {
    // Xwayland 22.1 (Debian 12) ends when a client maps a few hundred windows in a burst ("can't
    // send file descriptor"), so the flood stays below that.
    int presses = 100, floodCount = 100;
    std::string rows;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = argv[++i];
        else if (std::strcmp(argv[i], "--presses") == 0)
            presses = std::max(2, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--flood") == 0)
            floodCount = std::max(0, std::atoi(argv[++i]));
    }
    QCoreApplication app(argc, argv);
    std::string error;
    auto s = mavelorn::wayland::KWinSession::start(&error, 1);
    if (!s) {
        std::fprintf(stderr, "no KWin session: %s\n", error.c_str());
        return 1;
    }
    mavelorn::wayland::session = s.get();
    const int status = mavelorn::wayland::run(presses, floodCount, rows);
    mavelorn::wayland::session = nullptr;
    return status;
}
