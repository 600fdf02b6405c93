// SPDX-License-Identifier: MIT
// The program as a KWin session starts it, and what the tests of it share: the session of the
// test program, key chords, the zones of the first preset.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "support/kwin_session.h"

namespace mavelorn::wayland {

// The session of this test program, started by runKWinTests.
extern KWinSession* session;

inline constexpr const char* bridgePlugin = "mavelorn-bridge";
inline const QString shortcutPrefix = QStringLiteral("mavelorn-");

using K = std::vector<unsigned>;
inline const K ctrlAlt = {Key::ctrl, Key::alt};
inline K with(K mods, unsigned key) {
    mods.push_back(key);
    return mods;
}

Frame frameOf(const Rect& r);
// A zone of the first preset on a whole output (KWin runs without panels here).
Frame zoneFrame(int index, const Rect& output = Rect{0, 0, KWinSession::width, KWinSession::height});

// The program with a settings record of its own (the welcome already seen), started with the
// session's variables.
class Program {
public:
    explicit Program(nlohmann::json settings = nlohmann::json::object());
    // Returns once KWin runs the program's bridge and the last of its shortcuts has its key.
    bool start();
    int stop() { return process_.stop(); }
    void kill();
    pid_t pid() const { return process_.pid(); }
    std::string log() const;
    // The executable's command, as a script in the session runs it: its exit status, or what it
    // printed when it succeeded.
    int command(const std::vector<std::string>& args);
    std::optional<std::string> commandOutput(const std::vector<std::string>& args);

private:
    desktop::Process::Options commandOptions() const;

    std::string folder_;
    desktop::Process process_;
};

// Starts a session with that many outputs side by side, then runs the tests in it.
int runKWinTests(int argc, char** argv, int outputs);

}  // namespace mavelorn::wayland
