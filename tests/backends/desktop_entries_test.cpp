// SPDX-License-Identifier: MIT
// The catalog of installed applications over a temporary tree of XDG data folders.
#include "backends/posix/desktop_entries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace mavelorn::posix {
namespace {

namespace fs = std::filesystem;

class DesktopEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mavelorn-apps-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        root = tmpl;
        folders = {root + "/home/applications", root + "/a/applications", root + "/b/applications"};
        // Highest precedence: the user's own entries.
        write(0, "editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nStartupWMClass=EdIt\n"
              "Icon=accessories-text-editor\n");
        write(0, "gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
        // System folders.
        write(1, "editor.desktop", "[Desktop Entry]\nType=Application\nName=Other Editor\n");
        write(1, "kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\n");
        write(1, "link.desktop", "[Desktop Entry]\nType=Link\nName=A Link\nURL=https://example.org\n");
        write(1, "same.desktop", "[Desktop Entry]\nType=Link\nName=Same Link\n");
        write(1, "helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
        write(1, "noname.desktop", "[Desktop Entry]\nType=Application\nExec=noname\n");
        write(1, "othergroup.desktop", "[Other]\nName=X\n[Desktop Entry]\nType=Application\nName=Y\n");
        write(1, "readme.txt", "[Desktop Entry]\nType=Application\nName=Not an entry\n");
        write(2, "gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone Too\n");
        write(2, "same.desktop", "[Desktop Entry]\nType=Application\nName=Same App\n");
        write(2, "viewer.desktop",
              "# a comment\n\n[Desktop Entry]\nType = Application\nName = Image\\sViewer \nName[pt]=Visualizador\n"
              "Name[pt_BR]=Visualizador BR\nName[sr]=Pregledač\nName[sr@latin]=Pregledac latinica\n"
              "Name[fr]=\nName=Duplicate key ignored\n\n[Desktop Action new]\nName=New Window\n");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(int folder, const std::string& file, const std::string& text) {
        const fs::path p = fs::path(folders[folder]) / file;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const DesktopEntry* find(const std::vector<DesktopEntry>& entries, const std::string& id) {
        for (const auto& e : entries)
            if (e.id == id) return &e;
        return nullptr;
    }

    std::string root;
    std::vector<std::string> folders;
};

TEST_F(DesktopEntriesTest, ApplicationsInFolderOrderFirstFolderWinning) {
    const auto apps = installedApplications(folders, "C");
    std::vector<std::string> ids;
    for (const auto& e : apps) ids.push_back(e.id);
    // gone: hidden by the user's entry; same: the first file is a link; link, noname, othergroup,
    // readme.txt: not applications with a name.
    EXPECT_EQ(ids, (std::vector<std::string>{"editor", "helper", "kde-konsole", "viewer"}));

    const DesktopEntry* editor = find(apps, "editor");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, "Editor");
    EXPECT_EQ(editor->appClass, "EdIt");
    EXPECT_EQ(editor->icon, "accessories-text-editor");
    EXPECT_EQ(editor->path, folders[0] + "/editor.desktop");
    EXPECT_FALSE(editor->noDisplay);

    const DesktopEntry* konsole = find(apps, "kde-konsole");
    ASSERT_TRUE(konsole);
    EXPECT_EQ(konsole->appClass, "konsole");  // no StartupWMClass: the file name

    const DesktopEntry* helper = find(apps, "helper");
    ASSERT_TRUE(helper);
    EXPECT_TRUE(helper->noDisplay);
}

TEST_F(DesktopEntriesTest, MissingFoldersGiveNothing) {
    EXPECT_TRUE(installedApplications({root + "/nowhere", root + "/home/applications/editor.desktop"}, "C").empty());
}

struct LocaleCase {
    const char* name;
    const char* locale;
    const char* viewerName;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << "locale \"" << c.locale << '"'; }

class LocalizedName : public DesktopEntriesTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(LocalizedName, MostSpecificKeyOfTheLocale) {
    const auto apps = installedApplications(folders, GetParam().locale);
    const DesktopEntry* viewer = find(apps, "viewer");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->name, GetParam().viewerName);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocalizedName,
                         ::testing::Values(LocaleCase{"Default", "C", "Image Viewer"},
                                           LocaleCase{"Unset", "", "Image Viewer"},
                                           LocaleCase{"Posix", "POSIX", "Image Viewer"},
                                           LocaleCase{"LanguageAndCountry", "pt_BR.UTF-8", "Visualizador BR"},
                                           LocaleCase{"LanguageOfOtherCountry", "pt_PT.UTF-8", "Visualizador"},
                                           LocaleCase{"Modifier", "sr_RS.UTF-8@latin", "Pregledac latinica"},
                                           LocaleCase{"WithoutModifier", "sr_RS", "Pregledač"},
                                           LocaleCase{"EmptyLocalizedValue", "fr_FR.UTF-8", "Image Viewer"},
                                           LocaleCase{"UnknownLanguage", "ja_JP.UTF-8", "Image Viewer"}),
                         [](const auto& info) { return std::string(info.param.name); });

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : names)
            saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    }
    void TearDown() override {
        for (std::size_t i = 0; i < names.size(); ++i)
            saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
    }
    std::vector<const char*> names{"HOME",        "XDG_DATA_HOME", "XDG_DATA_DIRS",       "LC_ALL",
                                   "LC_MESSAGES", "LANG",          "XDG_CURRENT_DESKTOP", "PATH"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(EnvironmentTest, FoldersFollowXdgVariables) {
    ::setenv("HOME", "/home/someone", 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(applicationFolders(),
              (std::vector<std::string>{"/home/someone/.local/share/applications", "/usr/local/share/applications",
                                        "/usr/share/applications"}));
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    ::setenv("XDG_DATA_DIRS", "/opt/share::relative/share:/usr/share", 1);
    EXPECT_EQ(applicationFolders(), (std::vector<std::string>{"/data/home/applications", "/opt/share/applications",
                                                              "/usr/share/applications"}));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(applicationFolders().front(), "/home/someone/.local/share/applications");
}

TEST_F(EnvironmentTest, MessagesLocaleByPrecedence) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    EXPECT_EQ(messagesLocale(), "");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(messagesLocale(), "de_DE.UTF-8");
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(messagesLocale(), "fr_FR.UTF-8");
    ::setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(messagesLocale(), "pt_BR.UTF-8");
}

TEST_F(EnvironmentTest, TheSessionsDesktopsAreTheColonSeparatedNames) {
    ::unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_TRUE(currentDesktops().empty());
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    EXPECT_EQ(currentDesktops(), (std::vector<std::string>{"ubuntu", "GNOME"}));
}

// An entry's keys, the desktops the session runs, and whether a list of applications offers it.
struct OfferCase {
    const char* name;
    const char* keys;
    std::vector<std::string> desktops;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class Offered : public DesktopEntriesTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offered, AsItsKeysSayForTheSessionsDesktops) {
    const OfferCase& c = GetParam();
    write(0, "probe.desktop", std::string("[Desktop Entry]\nType=Application\nName=Probe\n") + c.keys);
    std::ofstream(root + "/tool") << "#!/bin/sh\n";
    fs::permissions(root + "/tool", fs::perms::owner_all);
    std::ofstream(root + "/data") << "not a program\n";
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", ("/nowhere:" + root).c_str(), 1);
    const auto apps = installedApplications({folders[0]}, "C");
    const DesktopEntry* probe = find(apps, "probe");
    ASSERT_TRUE(probe);
    const bool got = offered(*probe, c.desktops);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(got, c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Offered,
    ::testing::Values(OfferCase{"Plain", "", {"XFCE"}, true},
                      OfferCase{"NoDisplay", "NoDisplay=true\n", {"XFCE"}, false},
                      OfferCase{"OnlyShowInOurs", "OnlyShowIn=GNOME;XFCE;\n", {"XFCE"}, true},
                      OfferCase{"OnlyShowInOthers", "OnlyShowIn=GNOME;KDE\n", {"XFCE"}, false},
                      OfferCase{"OnlyShowInWithoutADesktop", "OnlyShowIn=GNOME;\n", {}, false},
                      OfferCase{"OnlyShowInTheSecondOfOurs", "OnlyShowIn=GNOME\n", {"ubuntu", "GNOME"}, true},
                      OfferCase{"NotShowInOurs", "NotShowIn=KDE;XFCE;\n", {"XFCE"}, false},
                      OfferCase{"NotShowInOthers", "NotShowIn=KDE;\n", {"XFCE"}, true},
                      OfferCase{"TryExecFoundInPath", "TryExec=tool\n", {}, true},
                      OfferCase{"TryExecMissing", "TryExec=no-such-tool\n", {}, false},
                      OfferCase{"TryExecNotRunnable", "TryExec=data\n", {}, false},
                      OfferCase{"TryExecAbsolute", "TryExec=/bin/sh\n", {}, true},
                      OfferCase{"TryExecAbsoluteMissing", "TryExec=/nowhere/sh\n", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn::posix
