// SPDX-License-Identifier: MIT
// The program's start and end in the session, and the main() of the KWin test programs.
#include "support/kwin_program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "model/presets.h"
#include "placement/geo.h"

namespace mavelorn::wayland {

KWinSession* session = nullptr;

Frame frameOf(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

Frame zoneFrame(int index, const Rect& output) {
    const Layout& first = Presets::all().front();
    return frameOf(Geo::zoneFrame(Presets::pad(first.zones)[static_cast<std::size_t>(index)], output));
}

Program::Program(nlohmann::json settings) {
    static int n = 0;
    folder_ = session->folder() + "/program-" + std::to_string(++n);
    std::filesystem::create_directories(folder_ + "/config/mavelorn");
    settings["hasOnboarded"] = true;
    std::ofstream(folder_ + "/config/mavelorn/mavelorn.settings.v1.json") << settings.dump();
}

bool Program::start() {
    desktop::Process::Options o;
    o.env = session->clientEnv();
    o.env["XDG_CONFIG_HOME"] = folder_ + "/config";
    o.logFile = folder_ + "/log";
    auto p = desktop::Process::start({MAVELORN_PROGRAM}, o);
    if (!p) return false;
    process_ = std::move(*p);
    return session->waitFor([&] {
        if (!process_.running()) return true;
        // The arrangement's shortcut is the last one the program registers.
        for (const QString& n : session->shortcutNames(shortcutPrefix))
            if (n.endsWith("-18") && !session->shortcutKeys(n).isEmpty()) return session->scriptLoaded(bridgePlugin);
        return false;
    }) && process_.running();
}

void Program::kill() {
    ::kill(process_.pid(), SIGKILL);
    process_.wait(5);
}

std::string Program::log() const {
    std::ifstream in(folder_ + "/log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

desktop::Process::Options Program::commandOptions() const {
    desktop::Process::Options o;
    o.env = session->clientEnv();
    o.env["XDG_CONFIG_HOME"] = folder_ + "/config";
    return o;
}

int Program::command(const std::vector<std::string>& args) {
    std::vector<std::string> argv{MAVELORN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    auto p = desktop::Process::start(argv, commandOptions());
    if (!p) return -1;
    return p->wait(10).value_or(-1);
}

std::optional<std::string> Program::commandOutput(const std::vector<std::string>& args) {
    std::vector<std::string> argv{MAVELORN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    auto o = commandOptions();
    o.pipeStdout = true;
    auto p = desktop::Process::start(argv, o);
    if (!p) return std::nullopt;
    std::string out;
    while (auto line = p->readLine(10)) out += *line + "\n";
    if (p->wait(10).value_or(-1) != 0) return std::nullopt;
    return out;
}

int runKWinTests(int argc, char** argv, int outputs) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    auto s = KWinSession::start(&error, outputs);
    if (!s) {
        std::fprintf(stderr, "no KWin session: %s\n", error.c_str());
        return 1;
    }
    session = s.get();
    const int status = RUN_ALL_TESTS();
    session = nullptr;
    return status;
}

}  // namespace mavelorn::wayland
