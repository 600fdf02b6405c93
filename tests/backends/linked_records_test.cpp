// SPDX-License-Identifier: MIT
// Records that are symbolic links, on real files: saved through a link to a file of the user, the
// link kept; refused, with nothing touched, for a link to anything else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "backends/posix/atomic_file.h"
#include "backends/posix/file_storage.h"
#include "support/temp_folder.h"

namespace mavelorn::posix {
namespace {

constexpr const char* key = "mavelorn.settings.v1";

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string linkText(const std::string& path) {
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class LinkedRecord : public ::testing::Test {
protected:
    LinkedRecord() {
        ::mkdir(config.c_str(), 0700);
        ::mkdir(dotfiles.c_str(), 0755);
    }
    test::TempFolder root{"links"};
    const std::string config = root.path() + "/config";
    const std::string dotfiles = root.path() + "/dotfiles";
    FileStorage storage{config};
    const std::string record = storage.pathFor(key);
};

TEST_F(LinkedRecord, IsSavedThroughTheLinkWhichStays) {
    // A repository of dotfiles, reached through a chain of links, one of them relative.
    const std::string target = dotfiles + "/mavelorn.json";
    write(target, R"({"gap": 8})");
    ::chmod(target.c_str(), 0644);
    ASSERT_EQ(::symlink("mavelorn.json", (dotfiles + "/current.json").c_str()), 0);
    ASSERT_EQ(::symlink((dotfiles + "/current.json").c_str(), record.c_str()), 0);
    EXPECT_EQ(storage.data(key).bytes, R"({"gap": 8})");

    ASSERT_TRUE(storage.setData(key, R"({"gap": 4})"));
    EXPECT_EQ(contents(target), R"({"gap": 4})");
    EXPECT_EQ(linkText(record), dotfiles + "/current.json");
    EXPECT_EQ(linkText(dotfiles + "/current.json"), "mavelorn.json");
    EXPECT_EQ(modeOf(target), 0644u) << "the file keeps the permissions its owner gave it";
    EXPECT_EQ(storage.data(key).bytes, R"({"gap": 4})");

    // A copy of an unreadable record is made beside the link; the file it leads to stays.
    ASSERT_TRUE(storage.keepUnreadable(key));
    ASSERT_TRUE(storage.setData(key, R"({"gap": 2})"));
    EXPECT_EQ(contents(storage.unreadablePathFor(key)), R"({"gap": 4})");
    EXPECT_EQ(contents(target), R"({"gap": 2})");
    EXPECT_EQ(linkText(record), dotfiles + "/current.json");
}

TEST_F(LinkedRecord, OnAnotherFileSystemItsUnreadableCopyIsACopy) {
    // Where no hard link reaches the file, its bytes are copied; the file is never moved.
    const std::string shm = "/dev/shm/mavelorn-links-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(shm.c_str(), 0700), 0);
    struct Removed {
        std::string path;
        ~Removed() { std::system(("rm -rf '" + path + "'").c_str()); }
    } removed{shm};
    struct stat a {
    }, b{};
    ::stat(shm.c_str(), &a);
    ::stat(config.c_str(), &b);
    if (a.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system here";
    const std::string target = shm + "/mavelorn.json";
    write(target, "typo");
    ASSERT_EQ(::symlink(target.c_str(), record.c_str()), 0);
    EXPECT_TRUE(storage.keepUnreadable(key));
    ASSERT_TRUE(storage.setData(key, "{}"));
    EXPECT_EQ(contents(storage.unreadablePathFor(key)), "typo");
    EXPECT_EQ(contents(target), "{}");
    EXPECT_EQ(linkText(record), target);
}

struct RefusedCase {
    const char* name;
    std::function<std::string(const std::string& dotfiles)> make;  // what the link names
    const char* says;                                              // the cause, after the link's target
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedLinks : public LinkedRecord, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLinks, AreToldAndNothingIsWritten) {
    const RefusedCase& c = GetParam();
    const std::string target = c.make(dotfiles);
    if (target.empty()) GTEST_SKIP() << "needs root to make a file of another user";
    ASSERT_EQ(::symlink(target.c_str(), record.c_str()), 0);
    const std::string before = contents(target);

    const WriteResult written = storage.setData(key, R"({"gap": 4})");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.problem, record + ": Is a symbolic link to " + target + c.says);
    const WriteResult kept = storage.keepUnreadable(key);
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.problem, written.problem);

    EXPECT_EQ(linkText(record), target);
    EXPECT_EQ(contents(target), before);
    struct stat st {};
    EXPECT_NE(::lstat(storage.unreadablePathFor(key).c_str(), &st), 0) << "no copy";
}

const RefusedCase refusedCases[] = {
    {"ToAFileOfAnotherUser",
     [](const std::string& d) {
         const std::string f = d + "/theirs.json";
         write(f, R"({"gap": 8})");
         return ::chown(f.c_str(), 65534, 65534) == 0 ? f : std::string();
     },
     ", a file of another user"},
    {"ToNothing", [](const std::string& d) { return d + "/gone.json"; }, ", which does not exist"},
    {"ToAFolder", [](const std::string& d) { return d; }, ", which is not a file"},
    {"ToADevice", [](const std::string&) { return std::string("/dev/null"); }, ", which is not a file"},
};

INSTANTIATE_TEST_SUITE_P(Links, RefusedLinks, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkedRecord, AWriteCutShortBesideTheTargetIsRemovedAndOthersFilesStay) {
    const std::string target = dotfiles + "/mavelorn.json";
    write(target, "{}");
    ASSERT_EQ(::symlink(target.c_str(), record.c_str()), 0);
    write(target + ".tmp-a1B2c3", "half a record");
    write(dotfiles + "/notes.txt.tmp-a1B2c3", "someone else's");
    storage.removeInterruptedWrites();
    struct stat st {};
    EXPECT_NE(::lstat((target + ".tmp-a1B2c3").c_str(), &st), 0);
    EXPECT_EQ(contents(dotfiles + "/notes.txt.tmp-a1B2c3"), "someone else's");
    EXPECT_EQ(contents(target), "{}");
}

}  // namespace
}  // namespace mavelorn::posix
