// SPDX-License-Identifier: MIT
// Finding the program as PATH and the install layout see it, on real files and links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/posix/atomic_file.h"
#include "backends/posix/installation.h"
#include "support/temp_folder.h"

namespace mavelorn::posix {
namespace {

// A folder of files and links: a/mavelorn is the running program, b/mavelorn another copy.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        file(program, 0755);
        file(root + "/b/mavelorn", 0755);
        file(root + "/plain/mavelorn", 0644);
        makeFolders(root + "/folder/mavelorn", 0755);
        makeFolders(root + "/link", 0755);
        ASSERT_EQ(::symlink("../a/mavelorn", (root + "/link/mavelorn").c_str()), 0);
    }
    void file(const std::string& path, mode_t mode) {
        makeFolders(path.substr(0, path.rfind('/')), 0755);
        ASSERT_TRUE(writeFileAtomically(path, "#!/bin/sh\n", mode));
    }
    // "{x}" in a PATH value stands for the folder root/x.
    std::string path(std::string value) const {
        for (std::size_t at; (at = value.find('{')) != std::string::npos;) {
            const std::size_t end = value.find('}', at);
            value.replace(at, end - at + 1, root + "/" + value.substr(at + 1, end - at - 1));
        }
        return value;
    }
    test::TempFolder folder{"installation"};
    std::string root = folder.path();
    std::string program = root + "/a/mavelorn";
};

struct PathCase {
    std::string name, path;
    bool byName;  // the program starts by its bare name
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class LaunchCommand : public Installation, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LaunchCommand, ByNameOnlyWhenPathFindsThisSameFileFirst) {
    const std::string value = path(GetParam().path);
    EXPECT_EQ(pathFinds("mavelorn", program, value.c_str()), GetParam().byName);
    EXPECT_EQ(launchCommand("mavelorn", program, value.c_str()), GetParam().byName ? "mavelorn" : program);
}

INSTANTIATE_TEST_SUITE_P(Paths, LaunchCommand,
                         ::testing::Values(PathCase{"ItsFolder", "{a}", true},
                                           PathCase{"AfterFoldersWithoutIt", "/nonexistent:{a}", true},
                                           PathCase{"ThroughALink", "{link}", true},
                                           PathCase{"AnotherCopyFirst", "{b}:{a}", false},
                                           PathCase{"OnlyAnotherCopy", "{b}", false},
                                           PathCase{"NotExecutableFileSkipped", "{plain}:{a}", true},
                                           PathCase{"FolderOfThatNameSkipped", "{folder}:{a}", true},
                                           PathCase{"EmptyEntriesSkipped", "::{a}:", true},
                                           // Relative entries depend on where a session starts: never relied on.
                                           PathCase{"RelativeEntry", "a", false}, PathCase{"Empty", "", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Installation, NoPathOrNoProgramMeansThePath) {
    EXPECT_EQ(launchCommand("mavelorn", program, nullptr), program);
    EXPECT_FALSE(pathFinds("mavelorn", root + "/gone/mavelorn", path("{a}").c_str()));
    EXPECT_FALSE(pathFinds("a/mavelorn", program, root.c_str()));
}

TEST_F(Installation, DataFolderBesideAnInstalledProgram) {
    const std::string prefix = root + "/prefix";
    const std::string bin = prefix + "/bin/mavelorn";
    file(bin, 0755);
    // A build tree: nothing installed beside it.
    EXPECT_EQ(installedDataFolder(bin), std::nullopt);
    const std::string share = prefix + "/bin/" MAVELORN_DATADIR_FROM_BINDIR;
    makeFolders(share, 0755);
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath(share.c_str(), resolved));
    EXPECT_EQ(installedDataFolder(bin), std::string(resolved));
    // Started through a link elsewhere, it still finds its own.
    ASSERT_EQ(::symlink(bin.c_str(), (root + "/link/other").c_str()), 0);
    EXPECT_EQ(installedDataFolder(root + "/link/other"), std::string(resolved));
    EXPECT_EQ(installedDataFolder(root + "/gone/mavelorn"), std::nullopt);
}

// An upgrade replaces the running file: the program is still the one at that path, and an
// installed copy still starts by name.
TEST_F(Installation, AFileReplacedWhileItRunsIsNamedByItsPath) {
    const std::string copy = root + "/a/sleeper";
    ASSERT_EQ(std::system(("cp /bin/sleep '" + copy + "'").c_str()), 0);
    // The pipe closes when the child's exec succeeds (close-on-exec): then it runs the copy.
    int started[2];
    ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(copy.c_str(), copy.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(started[1]);
    char c;
    ASSERT_EQ(::read(started[0], &c, 1), 0);
    ::close(started[0]);
    EXPECT_EQ(executableOf(std::to_string(child)), copy);
    ASSERT_EQ(::unlink(copy.c_str()), 0);
    file(copy, 0755);  // its successor
    EXPECT_EQ(executableOf(std::to_string(child)), copy);
    EXPECT_TRUE(pathFinds("sleeper", executableOf(std::to_string(child)), path("{a}").c_str()));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(OwnExecutable, IsThisTestProgram) {
    const std::string self = ownExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "platform_tests");
}

}  // namespace
}  // namespace mavelorn::posix
