// SPDX-License-Identifier: MIT
// The store: loading with fill-up, saving, notifying, bindings, the kept unreadable record, and
// the problems with saving that the user is told of.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/presets.h"
#include "support/sim_fixture.h"

namespace mavelorn {

void PrintTo(const SaveProblem& p, std::ostream* os) {
    *os << (p.refused ? "refused: " : p.setAside ? "set aside: " : "failed: ") << p.why;
}

namespace {

using test::SimTest;

class StoreTest : public SimTest {
protected:
    std::optional<std::string> stored() { return desktop->storage.value("mavelorn.settings.v1"); }
};

TEST_F(StoreTest, NoRecordGivesFreshAndFirstSaveWritesAll) {
    EXPECT_EQ(settings(), AppSettings());
    EXPECT_FALSE(stored());
    store().save();
    ASSERT_TRUE(stored());
    EXPECT_EQ(nlohmann::json::parse(*stored()).size(), 14u);
}

TEST_F(StoreTest, LoadingBringsZonesToNine) {
    storeRecord(R"({"zones": [{"enabled":true,"x":0,"y":0,"w":10,"h":10},{"enabled":true,"x":1,"y":0,"w":10,"h":10},
        {"enabled":true,"x":2,"y":0,"w":10,"h":10},{"enabled":true,"x":3,"y":0,"w":10,"h":10},
        {"enabled":true,"x":4,"y":0,"w":10,"h":10}]})");
    ASSERT_EQ(settings().zones.size(), 9u);
    EXPECT_EQ(settings().zones[4], (Zone{true, 4, 0, 10, 10}));
    for (int i = 5; i < 9; ++i) EXPECT_EQ(settings().zones[i], (Zone{false, 25, 25, 50, 50}));

    std::string twelve = R"({"zones": [)";
    for (int i = 0; i < 12; ++i)
        twelve +=
            (i ? "," : "") + std::string(R"({"enabled":true,"x":)") + std::to_string(i) + R"(,"y":0,"w":1,"h":1})";
    storeRecord(twelve + "]}");
    ASSERT_EQ(settings().zones.size(), 9u);
    EXPECT_EQ(settings().zones[8].x, 8);
}

TEST_F(StoreTest, UnreadableRecordGivesFreshInEveryField) {
    storeRecord(R"({"gap": "8", "bindings": {}, "userLayouts": [{"name":"Mine","zones":[]}]})");
    EXPECT_EQ(settings(), AppSettings());
}

TEST_F(StoreTest, EmptyBindingsHaveNoFallBack) {
    storeRecord(R"({"bindings": {}})");
    for (int i = 0; i < ActionID::originalCount; ++i)
        EXPECT_FALSE(store().binding(ActionID::allCases()[i])) << ActionID::allCases()[i].rawValue();
}

TEST_F(StoreTest, SetBinding) {
    store().setBinding(std::nullopt, ActionID::center);
    EXPECT_FALSE(store().binding(ActionID::center));
    EXPECT_FALSE(settings().bindings.contains("center"));

    // Two actions may hold the same shortcut; the recorder is what prevents it.
    store().setBinding(Shortcut{105, Modifier::ctrl | Modifier::alt}, ActionID::topHalf);  // Ctrl+Alt+Left
    EXPECT_EQ(store().binding(ActionID::topHalf), store().binding(ActionID::leftHalf));
    EXPECT_EQ(desktop->storage.writes, 0);  // neither saves
}

TEST_F(StoreTest, SaveAndNotifyPostsOnceAfterSaving) {
    int posts = 0;
    bool savedFirst = false;
    desktop->notifications.observe("mavelornSettingsChanged", [&] {
        ++posts;
        savedFirst = desktop->storage.writes == 1;
    });
    store().save();
    EXPECT_EQ(posts, 0);
    desktop->storage.writes = 0;
    store().saveAndNotify();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(savedFirst);
}

TEST_F(StoreTest, SaveThenLoadGivesEqualRecord) {
    settings().gap = 10;
    settings().appZones["xterm"] = 2;
    settings().zones.resize(4);  // saved as four, loaded as nine
    store().save();
    AppSettings expected = settings();
    expected.zones = Presets::pad(expected.zones);
    Store::resetShared();
    EXPECT_EQ(settings(), expected);
}

TEST_F(StoreTest, FailedWriteKeepsPreviousValue) {
    store().save();
    const auto before = stored();
    settings().gap = 30;
    desktop->storage.failWrites = true;
    store().save();
    EXPECT_EQ(stored(), before);
}

TEST_F(StoreTest, ARecordThatCannotBeReadIsNeverReplaced) {
    storeRecord(R"({"gap": 8})");
    desktop->storage.cannotRead["mavelorn.settings.v1"] = "/cfg/record: Permission denied";
    EXPECT_EQ(settings(), AppSettings());  // fresh for this run
    settings().margin = 4;
    store().saveAndNotify();
    store().save();
    EXPECT_EQ(stored(), R"({"gap": 8})");
    EXPECT_TRUE(desktop->storage.kept.empty());
    EXPECT_EQ(desktop->storage.writes, 0);
    EXPECT_EQ(store().untoldProblem(), (SaveProblem{true, "/cfg/record: Permission denied"}));
    EXPECT_FALSE(store().untoldProblem());
}

TEST_F(StoreTest, AFailedSaveIsPostedAndToldOnceAndLaterSavesKeepTrying) {
    int posts = 0;
    desktop->notifications.observe("mavelornSettingsNotSaved", [&] { ++posts; });
    EXPECT_FALSE(store().untoldProblem());
    desktop->storage.failWrites = true;
    store().save();
    store().saveAndNotify();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(store().untoldProblem(), (SaveProblem{false, "simulated disk: No space left on device"}));
    EXPECT_FALSE(store().untoldProblem());

    desktop->storage.failWrites = false;
    settings().gap = 12;
    store().save();
    EXPECT_EQ(readSettings(*stored())->gap, 12);
    desktop->storage.failWrites = true;
    store().save();
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(store().untoldProblem());
}

// A name from another program's window that is no UTF-8 reaches the record as text JSON holds,
// so one such window never stops the saves of the run.
TEST_F(StoreTest, ANameThatIsNotUTF8IsSavedAsTextAndLaterSavesGoOn) {
    settings().ignoredApps = {"Caf\xe9"};  // a Latin-1 name
    settings().appZones["\xff\xfe"] = 2;
    store().save();
    EXPECT_FALSE(store().untoldProblem());
    ASSERT_TRUE(stored());
    const auto back = readSettings(*stored());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ignoredApps, std::vector<std::string>{"Caf\uFFFD"});
    EXPECT_EQ(back->appZones.at("\uFFFD\uFFFD"), 2);
    settings().gap = 12;
    store().save();
    EXPECT_EQ(readSettings(*stored())->gap, 12);
}

TEST_F(StoreTest, ARecordTooLargeToReadIsToldOnceAndKeptBeforeTheFirstSave) {
    storeRecord(R"({"gap": 8})");
    // Named by hand: the store loads at its first use.
    desktop->storage.tooLarge = {"mavelorn.settings.v1", "mavelorn.layouts.v1"};
    EXPECT_EQ(settings(), AppSettings());
    // Each record is told of, the first one first; nothing is refused.
    EXPECT_EQ(store().untoldProblem(), (SaveProblem{false, "simulated disk: mavelorn.settings.v1 is too large", true}));
    EXPECT_EQ(store().untoldProblem(), (SaveProblem{false, "simulated disk: mavelorn.layouts.v1 is too large", true}));
    EXPECT_FALSE(store().untoldProblem());
    settings().margin = 4;
    store().save();
    EXPECT_EQ(desktop->storage.kept.at(store().key), R"({"gap": 8})");
    EXPECT_EQ(readSettings(*stored())->margin, 4);
    EXPECT_FALSE(store().untoldProblem());
}

TEST_F(StoreTest, UnreadableRecordIsKeptBeforeFirstSave) {
    const std::string typo = R"({"gap": 8,, "zones": []})";
    storeRecord(typo);
    EXPECT_EQ(settings(), AppSettings());
    EXPECT_TRUE(desktop->storage.kept.empty());  // nothing happens before a save
    EXPECT_EQ(stored(), typo);

    settings().margin = 4;
    store().save();
    EXPECT_EQ(desktop->storage.kept.at("mavelorn.settings.v1"), typo);
    EXPECT_EQ(readSettings(*stored())->margin, 4);

    // Kept once: later saves do not replace the copy with the program's own record.
    desktop->storage.kept["mavelorn.settings.v1"] = "older";
    store().save();
    EXPECT_EQ(desktop->storage.kept.at("mavelorn.settings.v1"), "older");
}

TEST_F(StoreTest, ReadableRecordIsNotKept) {
    storeRecord(R"({"gap": 8})");
    store().save();
    EXPECT_TRUE(desktop->storage.kept.empty());
}

TEST_F(StoreTest, FailingToKeepTheCopyLeavesTheRecordInPlace) {
    storeRecord("not json");
    desktop->storage.failWrites = true;
    store().save();
    EXPECT_EQ(stored(), "not json");
    EXPECT_TRUE(store().untoldProblem());
    desktop->storage.failWrites = false;
    store().save();
    EXPECT_EQ(desktop->storage.kept.at("mavelorn.settings.v1"), "not json");
    EXPECT_TRUE(readSettings(*stored()));
}

}  // namespace
}  // namespace mavelorn
