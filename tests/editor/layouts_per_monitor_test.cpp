// SPDX-License-Identifier: MIT
// The Layouts tab beyond one layout: the monitor chooser, layout shortcuts, and layout documents
// exported and imported through real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "editor/edited_layout.h"
#include "editor/layouts_tab.h"
#include "model/current_layout.h"
#include "model/layout_file.h"
#include "model/presets.h"
#include "model/store.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

const std::vector<Zone>& halves() { return Presets::all()[1].zones; }
constexpr KeyCode keyD = 32, keyReturn = 28, keyEsc = 1;

void writeFile(const std::string& path, const std::string& text) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

class LayoutsPerMonitorTest : public test::SimTest {
protected:
    LayoutsPerMonitorTest() {
        main = addPrimaryScreen();
        makeTab();
    }
    ~LayoutsPerMonitorTest() override {
        tab.reset();
        EditedLayout::monitor.reset();
    }
    void makeTab() {
        tab = std::make_unique<LayoutsTab>([this] { tab->refresh(); });
        tab->refresh();
    }
    void addRight() {
        right = world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "HDMI-1");
        tab->refresh();
    }
    void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    std::vector<std::string> items(QComboBox* box) {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }
    void importFrom(const std::string& file) {
        desktop->dialogs.fileAnswers.push_back(file);
        tab->importButton()->click();
    }

    Screen main, right;
    QTemporaryDir dir;
    std::unique_ptr<LayoutsTab> tab;
};

TEST_F(LayoutsPerMonitorTest, TheMonitorChooserIsThereOnlyWithSeveralMonitors) {
    EXPECT_TRUE(tab->monitorPopup()->isHidden());
    addRight();
    EXPECT_FALSE(tab->monitorPopup()->isHidden());
    EXPECT_EQ(items(tab->monitorPopup()), (std::vector<std::string>{"DP-1 (primary)", "HDMI-1"}));
    EXPECT_EQ(tab->monitorPopup()->currentText(), "DP-1 (primary)");
}

TEST_F(LayoutsPerMonitorTest, ALayoutChosenForAMonitorIsThatMonitorsAlone) {
    addRight();
    choose(tab->monitorPopup(), "HDMI-1");
    EXPECT_FALSE(CurrentLayout::hasOwn("HDMI-1")) << "looking gives it no layout of its own";
    choose(tab->popup(), "Halves");
    EXPECT_EQ(CurrentLayout::zones(right), halves());
    EXPECT_EQ(settings().zones, Presets::all()[0].zones);
    // Typing into a field edits the chosen monitor's zones.
    tab->fields()[0]->selectAll();
    QTest::keyClicks(tab->fields()[0], "10");
    EXPECT_EQ(CurrentLayout::zones(right)[0].x, 10);
    EXPECT_EQ(settings().zones[0].x, 0);

    choose(tab->monitorPopup(), "DP-1 (primary)");
    EXPECT_EQ(tab->popup()->currentText(), "3 top + 2 bottom");
    Store::resetShared();  // what was chosen was saved
    EXPECT_EQ(CurrentLayout::zones("HDMI-1")[1], halves()[1]);
}

TEST_F(LayoutsPerMonitorTest, ALayoutShortcutIsRecordedForTheChosenLayoutAndGoesWithIt) {
    settings().zones[0].x = 3;
    tab->refresh();
    EXPECT_FALSE(tab->layoutRecorder()->isEnabled()) << "nothing to record for custom zones";
    settings().userLayouts = {Layout{"Desk", settings().zones}};
    tab->refresh();
    ASSERT_EQ(tab->popup()->currentText(), "Mine: Desk");
    ASSERT_TRUE(tab->layoutRecorder()->isEnabled());
    tab->layoutRecorder()->click();
    desktop->ownKeys.press(keyD, Modifier::ctrl | Modifier::super);
    EXPECT_EQ(layoutShortcut(store().layouts, {true, "Desk"}), (Shortcut{keyD, Modifier::ctrl | Modifier::super}));
    EXPECT_TRUE(desktop->hotKeys.holds().empty()) << "holding it is the program's business";

    // A combination an action holds is refused, naming it.
    choose(tab->popup(), "Halves");
    tab->layoutRecorder()->click();
    desktop->ownKeys.press(keyReturn, Modifier::ctrl | Modifier::alt);
    EXPECT_EQ(tab->layoutRecorder()->text().toStdString(), "In use: Maximize");
    desktop->ownKeys.press(keyEsc);

    choose(tab->popup(), "Mine: Desk");
    tab->deleteLayout();
    EXPECT_TRUE(store().layouts.layoutShortcuts.empty());
}

TEST_F(LayoutsPerMonitorTest, ExportThenImportGivesTheLayoutBackAsANewSavedOne) {
    choose(tab->popup(), "Thirds");
    desktop->dialogs.fileAnswers.push_back(path("thirds.json"));
    tab->exportButton()->click();
    EXPECT_EQ(desktop->dialogs.filePanels.back(), "Export layout: Thirds.json");
    QFile written(dir.filePath("thirds.json"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const auto back = LayoutFile::read(written.readAll().toStdString());
    ASSERT_TRUE(back.layout) << back.problem;
    EXPECT_EQ(*back.layout, Presets::all()[2]);

    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "Layout exported");
    EXPECT_EQ(desktop->dialogs.alerts[0].text, "\u201cThirds\u201d was written to " + path("thirds.json") + ".");

    // Its name is a built-in's: the imported one gets a number, says so and is current now.
    choose(tab->popup(), "Halves");
    importFrom(path("thirds.json"));
    ASSERT_EQ(settings().userLayouts.size(), 1u);
    EXPECT_EQ(settings().userLayouts[0], (Layout{"Thirds 2", Presets::all()[2].zones}));
    ASSERT_EQ(desktop->dialogs.alerts.size(), 2u);
    EXPECT_EQ(desktop->dialogs.alerts[1].title, "Layout imported");
    EXPECT_EQ(desktop->dialogs.alerts[1].text,
              "A layout named \u201cThirds\u201d exists, so the imported one is called \u201cThirds 2\u201d, and the "
              "current one.");
    EXPECT_EQ(settings().zones, Presets::all()[2].zones);
    EXPECT_EQ(tab->popup()->currentText(), "Mine: Thirds 2") << "current by name, not the built-in with its zones";
}

TEST_F(LayoutsPerMonitorTest, AnImportedLayoutIsCurrentOnTheMonitorShown) {
    addRight();
    writeFile(path("cool.json"), *LayoutFile::write(Layout{"Cool", Presets::all()[8].zones}));
    choose(tab->monitorPopup(), "HDMI-1");
    importFrom(path("cool.json"));
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].text, "\u201cCool\u201d is a saved layout now, and the layout of HDMI-1.");
    EXPECT_EQ(CurrentLayout::zones(right), Presets::all()[8].zones);
    EXPECT_EQ(CurrentLayout::named("HDMI-1"), (LayoutRef{true, "Cool"})) << "not the built-in with the same zones";
    EXPECT_EQ(tab->popup()->currentText(), "Mine: Cool");
    EXPECT_EQ(settings().zones, Presets::all()[0].zones) << "the primary monitor keeps its layout";
}

TEST_F(LayoutsPerMonitorTest, CancelledPanelsDoNothing) {
    tab->exportButton()->click();
    tab->importButton()->click();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(settings().userLayouts.empty());
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* problem;  // after the path and ": "
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadFiles : public LayoutsPerMonitorTest, public ::testing::WithParamInterface<BadFile> {};

const BadFile badFiles[] = {
    {"NotJSON", [](const std::string& p) { writeFile(p, "zones: 1"); }, "The file is not JSON (at byte 1)."},
    {"TenZones",
     [](const std::string& p) {
         std::string z;
         for (int i = 0; i < 10; ++i) z += std::string(i ? "," : "") + R"({"enabled":true,"x":0,"y":0,"w":5,"h":5})";
         writeFile(p, R"({"name": "Ten", "zones": [)" + z + "]}");
     },
     "\"zones\" holds 10 zones; a layout has at most 9."},
    {"OutOfRange",
     [](const std::string& p) {
         writeFile(p, R"({"name": "Wide", "zones": [{"enabled":true,"x":0,"y":0,"w":150,"h":5}]})");
     },
     "Zone 1: \"w\" must be from 2 to 100."},
    {"Missing", [](const std::string&) {}, "no such file."},
    {"AFolder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "not a regular file."},
    {"ANamedPipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file."},
};

TEST_P(BadFiles, AreRefusedWithAMessageAndChangeNothing) {
    const std::string p = path("bad.json");
    GetParam().make(p);
    const AppSettings before = settings();
    importFrom(p);
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "The layout was not imported");
    EXPECT_EQ(desktop->dialogs.alerts[0].text, p + ": " + GetParam().problem);
    EXPECT_EQ(settings(), before);
}

INSTANTIATE_TEST_SUITE_P(Import, BadFiles, ::testing::ValuesIn(badFiles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LayoutsPerMonitorTest, AnExportThatCannotBeWrittenSaysWhy) {
    desktop->dialogs.fileAnswers.push_back(path("no/such/folder/x.json"));
    tab->exportButton()->click();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "The layout was not exported");
    EXPECT_EQ(desktop->dialogs.alerts[0].text.rfind(path("no/such/folder/x.json") + ": ", 0), 0u);
}

}  // namespace
}  // namespace mavelorn
