// SPDX-License-Identifier: MIT
// The settings files on disk: location, modes, and writes that never leave a mix.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "backends/posix/atomic_file.h"
#include "backends/posix/file_storage.h"

namespace mavelorn::posix {
namespace {

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mavelorn-storage-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        root = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    static mode_t modeOf(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    int entries(const std::string& folder) {
        int n = 0;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') ++n;
            ::closedir(d);
        }
        return n;
    }

    std::string root;
};

TEST_F(FileStorageTest, FolderFollowsXdgConfigHome) {
    const char* oldX = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldX ? oldX : "";
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/cfg", 1);
    EXPECT_EQ(FileStorage::defaultFolder(), "/elsewhere/cfg/mavelorn");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(FileStorage::defaultFolder(), "/home/someone/.config/mavelorn");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileStorage::defaultFolder(), "/home/someone/.config/mavelorn");
    if (oldX) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(FileStorageTest, WritesKeyFileWithPrivateModes) {
    FileStorage d(root + "/cfg/mavelorn");
    EXPECT_EQ(d.data("mavelorn.settings.v1").kind, StoredData::Kind::missing);
    ASSERT_TRUE(d.setData("mavelorn.settings.v1", "typo"));
    const std::string file = root + "/cfg/mavelorn/mavelorn.settings.v1.json";
    EXPECT_EQ(readFile(file), "typo");
    EXPECT_EQ(d.data("mavelorn.settings.v1").kind, StoredData::Kind::readable);
    EXPECT_EQ(d.data("mavelorn.settings.v1").bytes, "typo");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(root + "/cfg/mavelorn"), 0700u);

    // The copy is the stored file itself, under a second name; replacing the value leaves it.
    ASSERT_TRUE(d.keepUnreadable("mavelorn.settings.v1"));
    ASSERT_TRUE(d.setData("mavelorn.settings.v1", "{\"gap\":1}"));
    EXPECT_EQ(readFile(file + ".unreadable"), "typo");
    EXPECT_EQ(modeOf(file + ".unreadable"), 0600u);
    EXPECT_EQ(readFile(file), "{\"gap\":1}");
    // A later copy replaces the older one.
    ASSERT_TRUE(d.keepUnreadable("mavelorn.settings.v1"));
    EXPECT_EQ(readFile(file + ".unreadable"), "{\"gap\":1}");
    EXPECT_EQ(entries(root + "/cfg/mavelorn"), 2);  // no temporary files left
}

TEST_F(FileStorageTest, FailedWriteLeavesOldFileAndNoTemporary) {
    FileStorage d(root);
    ASSERT_TRUE(d.setData("k", "old contents"));
    // A file-size limit makes the write itself fail, whatever the permissions of root.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {64, saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const WriteResult written = d.setData("k", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.problem, root + "/k.json: File too large");
    EXPECT_EQ(d.data("k").bytes, "old contents");
    EXPECT_EQ(entries(root), 1);
}

TEST_F(FileStorageTest, FolderThatCannotBeMadeFailsWithItsReason) {
    ASSERT_TRUE(writeFileAtomically(root + "/plain", "x", 0600));
    FileStorage d(root + "/plain/mavelorn");  // a file stands where the folder should be
    const WriteResult written = d.setData("k", "v");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.problem, root + "/plain/mavelorn: Not a directory");
    EXPECT_EQ(d.data("k").kind, StoredData::Kind::missing);  // nothing can be there
}

TEST_F(FileStorageTest, CleanupRemovesOnlyWhatCutWritesLeft) {
    FileStorage d(root);
    ASSERT_TRUE(d.setData("mavelorn.settings.v1", "{}"));
    for (const char* name : {"mavelorn.settings.v1.json.tmp-Ab12Cd", "other.json.tmp-000000",
                             "mavelorn.settings.v1.json.unreadable.tmp-xYz789"})
        ASSERT_TRUE(writeFileAtomically(root + "/" + name, "half a record", 0600));
    // Not the shape of a temporary file, or not a file.
    for (const char* name : {"notes.txt", "notes.tmp-1", "a.json.tmp-12345!", "mavelorn.settings.v1.json.unreadable"})
        ASSERT_TRUE(writeFileAtomically(root + "/" + name, "mine", 0600));
    ASSERT_EQ(::mkdir((root + "/folder.tmp-ABCDEF").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/nowhere", (root + "/link.tmp-ABCDEF").c_str()), 0);
    d.removeInterruptedWrites();
    EXPECT_EQ(entries(root), 7);
    EXPECT_EQ(readFile(root + "/mavelorn.settings.v1.json"), "{}");
    EXPECT_EQ(readFile(root + "/notes.txt"), "mine");
}

TEST_F(FileStorageTest, KilledWriterLeavesOldOrNewNeverAMix) {
    const std::string path = root + "/record.json";
    const std::string a(200000, 'a');
    const std::string b(300000, 'b');
    ASSERT_TRUE(writeFileAtomically(path, a, 0600));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) writeFileAtomically(path, (i % 2) ? a : b, 0600);
        }
        ::usleep(2000 + round * 700);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        auto now = readFile(path);
        ASSERT_TRUE(now);
        EXPECT_TRUE(*now == a || *now == b) << "round " << round << ": " << now->size() << " bytes";
    }
    // What the kills left beside it goes with the next cleanup.
    removeInterruptedWrites(root);
    EXPECT_EQ(entries(root), 1);
}

}  // namespace
}  // namespace mavelorn::posix
