// SPDX-License-Identifier: MIT
// Starting mavelorn with folders of its own, so tests never share a lock or a settings record.
#include "support/program.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#ifndef MAVELORN_PROGRAM
#error "MAVELORN_PROGRAM must name the mavelorn executable"
#endif

namespace mavelorn::desktop {

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string Program::builtProgram() { return MAVELORN_PROGRAM; }

Program::Program(const VirtualDesktop& desktop, const std::string& parent, std::string executable)
    : desktop_(desktop), folder_(parent), executable_(std::move(executable)) {
    for (const char* sub : {"", "/config", "/config/mavelorn", "/runtime"}) {
        const std::string p = folder_ + sub;
        ::mkdir(p.c_str(), 0700);
        ::chmod(p.c_str(), 0700);
    }
}

void Program::returningUser() {
    std::ofstream(folder_ + "/config/mavelorn/mavelorn.settings.v1.json") << R"({"hasOnboarded":true})";
}

Process::Options Program::options(const std::map<std::string, std::string>& extra) const {
    Process::Options o;
    o.env = desktop_.env();
    o.env["XDG_CONFIG_HOME"] = folder_ + "/config";
    o.env["XDG_RUNTIME_DIR"] = folder_ + "/runtime";
    for (const auto& [k, v] : extra) o.env[k] = v;
    return o;
}

std::optional<Process> Program::start(const std::map<std::string, std::string>& extra,
                                      const std::vector<std::string>& through) {
    Process::Options o = options(extra);
    o.logFile = folder_ + "/mavelorn-" + std::to_string(++starts_) + ".log";
    std::vector<std::string> argv = through;
    argv.push_back(executable_);
    return Process::start(argv, o);
}

Program::Result Program::command(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra,
                                 const std::vector<std::string>& through) {
    Process::Options o = options(extra);
    o.pipeStdout = true;
    o.logFile = folder_ + "/command-" + std::to_string(++commands_) + ".err";  // standard error alone
    std::vector<std::string> argv = through;
    argv.push_back(MAVELORN_PROGRAM);
    argv.insert(argv.end(), args.begin(), args.end());
    auto p = Process::start(argv, o);
    Result r;
    if (!p) return r;
    // A command answers within seconds; the bound leaves room for a loaded machine.
    constexpr double bound = 30;
    while (auto line = p->readLine(bound)) r.out += *line + "\n";
    r.status = p->wait(bound);
    r.err = read(o.logFile);
    return r;
}

std::string Program::log() const {
    std::string out;
    for (int i = 1; i <= starts_; ++i) out += read(folder_ + "/mavelorn-" + std::to_string(i) + ".log");
    return out;
}

std::string Program::settingsRecord() const { return read(folder_ + "/config/mavelorn/mavelorn.settings.v1.json"); }

}  // namespace mavelorn::desktop
