// SPDX-License-Identifier: MIT
// Starting at login as an XDG autostart entry: what is written, how it reads back, what fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>

#include "backends/posix/atomic_file.h"
#include "backends/posix/xdg_autostart.h"
#include "support/temp_folder.h"

namespace mavelorn::posix {
namespace {

class XdgAutostartTest : public ::testing::Test {
protected:
    test::TempFolder folder{"autostart"};
    std::string root = folder.path();
    std::string home = root + "/home";
    std::string system = root + "/etc";
    XdgAutostart item(const std::string& program = "/opt/mavelorn/bin/mavelorn") {
        return XdgAutostart(program, home, std::vector<std::string>{system});
    }
    void put(const std::string& path, const std::string& text) {
        makeFolders(path.substr(0, path.rfind('/')), 0755);
        ASSERT_TRUE(writeFileAtomically(path, text, 0644));
    }
};

TEST_F(XdgAutostartTest, EnableWritesTheEntryAndDisableRemovesIt) {
    auto a = item();
    EXPECT_EQ(a.status(), AutostartStatus::off);
    EXPECT_EQ(a.enable(), std::nullopt);
    EXPECT_EQ(a.entryPath(), home + "/autostart/mavelorn.desktop");
    const auto text = readFile(a.entryPath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[Desktop Entry]\nType=Application\nName=Mavelorn\n"), std::string::npos);
    EXPECT_NE(text->find("\nExec=\"/opt/mavelorn/bin/mavelorn\"\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(a.entryPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(a.status(), AutostartStatus::on);
    // Enabling again just writes it again.
    EXPECT_EQ(a.enable(), std::nullopt);
    EXPECT_EQ(a.disable(), std::nullopt);
    EXPECT_FALSE(readFile(a.entryPath()));
    EXPECT_EQ(a.status(), AutostartStatus::off);
    // Nothing to remove is no failure.
    EXPECT_EQ(a.disable(), std::nullopt);
}

// An installed copy is started by name with its icon; a copy by path names no icon it may lack.
TEST_F(XdgAutostartTest, AnInstalledCopyStartsByNameWithItsIcon) {
    XdgAutostart installed("mavelorn", home, std::vector<std::string>{system}, "org.mavelorn.Mavelorn");
    EXPECT_EQ(installed.enable(), std::nullopt);
    const auto text = readFile(installed.entryPath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\nExec=mavelorn\nIcon=org.mavelorn.Mavelorn\n"), std::string::npos) << *text;
    EXPECT_EQ(installed.status(), AutostartStatus::on);

    EXPECT_EQ(item().enable(), std::nullopt);
    EXPECT_EQ(readFile(item().entryPath())->find("Icon="), std::string::npos);
    // Names that would need quoting or look like options are no command names.
    for (const char* odd : {"-mavelorn", "mave lorn", "mave$lorn", ""})
        EXPECT_TRUE(XdgAutostart(odd, home, std::vector<std::string>{system}).enable()) << odd;
}

TEST_F(XdgAutostartTest, HiddenOrSwitchedOffEntriesDoNotCount) {
    auto a = item();
    put(a.entryPath(), "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n");
    EXPECT_EQ(a.status(), AutostartStatus::off);
    put(a.entryPath(), "[Desktop Entry]\nType=Application\nExec=x\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(a.status(), AutostartStatus::off);
    // Keys of another group say nothing about the entry.
    put(a.entryPath(), "[Desktop Entry]\nType=Application\nExec=x\n[Desktop Action x]\nHidden=true\n");
    EXPECT_EQ(a.status(), AutostartStatus::on);
}

TEST_F(XdgAutostartTest, SystemEntryIsHiddenByTheUsersOwn) {
    auto a = item();
    put(system + "/autostart/mavelorn.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/mavelorn\n");
    EXPECT_EQ(a.status(), AutostartStatus::on);
    EXPECT_EQ(a.disable(), std::nullopt);
    EXPECT_EQ(a.status(), AutostartStatus::off);
    EXPECT_TRUE(readFile(system + "/autostart/mavelorn.desktop"));
    EXPECT_NE(readFile(a.entryPath())->find("Hidden=true"), std::string::npos);
    EXPECT_EQ(a.enable(), std::nullopt);
    EXPECT_EQ(a.status(), AutostartStatus::on);
}

TEST_F(XdgAutostartTest, FailuresAreReadableSentences) {
    // The configuration folder is a file: nothing can be made below it.
    put(root + "/file", "x");
    XdgAutostart blocked("/opt/mavelorn/bin/mavelorn", root + "/file", std::vector<std::string>{system});
    const auto why = blocked.enable();
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "Could not create the folder " + root + "/file/autostart: Not a directory.");
    EXPECT_EQ(blocked.status(), AutostartStatus::off);

    auto a = item();
    makeFolders(a.entryPath(), 0755);  // a folder where the entry would be
    ASSERT_TRUE(a.disable());
    EXPECT_NE(a.disable()->find("Could not remove the autostart entry " + a.entryPath() + ": "), std::string::npos);
    EXPECT_TRUE(a.enable());

    EXPECT_EQ(*item("relative/mavelorn").enable(),
              "Mavelorn cannot start at login from where it is now (relative/mavelorn).");
}

struct ExecCase {
    std::string name, program;
    std::optional<std::string> exec;
};
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ExecQuoting : public ::testing::TestWithParam<ExecCase> {};

// A path is one argument whatever it holds; only control characters cannot be written.
TEST_P(ExecQuoting, PathBecomesOneQuotedArgument) {
    EXPECT_EQ(XdgAutostart::execValue(GetParam().program), GetParam().exec);
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecQuoting,
                         ::testing::Values(ExecCase{"Plain", "/usr/bin/mavelorn", "\"/usr/bin/mavelorn\""},
                                           ExecCase{"Space", "/opt/my apps/mavelorn", "\"/opt/my apps/mavelorn\""},
                                           ExecCase{"Dollar", "/opt/$HOME/m", "\"/opt/\\\\$HOME/m\""},
                                           ExecCase{"Quote", "/opt/a\"b/m", "\"/opt/a\\\\\"b/m\""},
                                           ExecCase{"Backtick", "/opt/`id`/m", "\"/opt/\\\\`id\\\\`/m\""},
                                           ExecCase{"Backslash", "/opt/a\\b/m", "\"/opt/a\\\\\\\\b/m\""},
                                           ExecCase{"Percent", "/opt/100%/m", "\"/opt/100%%/m\""},
                                           ExecCase{"Semicolon", "/opt/a;rm -rf x/m", "\"/opt/a;rm -rf x/m\""},
                                           ExecCase{"Newline", "/opt/a\nb/m", std::nullopt},
                                           ExecCase{"Tab", "/opt/a\tb", std::nullopt}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mavelorn::posix
