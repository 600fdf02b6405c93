// SPDX-License-Identifier: MIT
// The settings store on real files: whatever stands where the record should be, and saves that fail.
#include <gtest/gtest.h>

#include <dirent.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "backends/posix/atomic_file.h"
#include "backends/posix/file_storage.h"
#include "model/store.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr const char* key = "mavelorn.settings.v1";

// Root opens any file whatever its mode; without these two capabilities it meets modes as any
// user does. Capabilities belong to the thread, and the store runs on this one.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~AsOrdinaryUser() {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

// What lstat sees, enough to tell that nothing was touched.
struct Seen {
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::string target;  // of a symbolic link
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen look(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    Seen s{st.st_mode, st.st_ino, st.st_size, {}};
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n > 0) s.target.assign(buf, static_cast<std::size_t>(n));
    }
    return s;
}

// A valid record of about the given size: remembered zones of many applications.
std::string recordOfSize(std::size_t bytes) {
    std::string r = R"({"gap": 8, "appZones": {)";
    for (int i = 0; r.size() < bytes; ++i) r += (i ? "," : "") + ("\"org.sample.app" + std::to_string(i) + "\": 3");
    return r + "}}";
}

class StoreOnFiles : public test::SimTest {
protected:
    StoreOnFiles() {
        char tmpl[] = "/tmp/mavelorn-store-XXXXXX";
        if (::mkdtemp(tmpl)) folder = tmpl;
        files = std::make_unique<posix::FileStorage>(folder);
        services().storage = files.get();
        record = files->pathFor(key);
        desktop->notifications.observe(settingsNotSavedNotification, [this] { ++notSaved; });
    }
    ~StoreOnFiles() override {
        Store::resetShared();
        ::chmod(folder.c_str(), 0700);
        std::system(("chmod -R u+rwx '" + folder + "' 2>/dev/null; rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
    std::string record;
    std::unique_ptr<posix::FileStorage> files;
    int notSaved = 0;
};

// What a save does to the thing at the record's place.
enum class AfterSave {
    written,          // the program's record is there
    keptThenWritten,  // the thing is kept as the .unreadable copy, the program's record replaces it
    toldKeptWritten,  // as keptThenWritten, and the user is told why the settings are fresh
    leftAsItWas,      // nothing is written, the thing is untouched, the user is told
    saveRefused,      // read as missing, but no save writes through it; the user is told
};

struct FileKindCase {
    const char* name;
    std::function<void(const std::string& record, const std::string& folder)> make;
    double loadedGap;  // 8 where the record is read, 0 for fresh settings
    AfterSave afterSave;
    const char* reason = "";  // the cause the user is told, beside the file's path
};

void PrintTo(const FileKindCase& c, std::ostream* os) { *os << c.name; }

const FileKindCase fileKindCases[] = {
    {"Missing", [](const std::string&, const std::string&) {}, 0, AfterSave::written},
    {"Regular", [](const std::string& r, const std::string&) { write(r, R"({"gap": 8})"); }, 8, AfterSave::written},
    // Bytes that are no record: kept aside before the first save, as for a typo.
    {"Empty", [](const std::string& r, const std::string&) { write(r, ""); }, 0, AfterSave::keptThenWritten},
    {"NotJSON", [](const std::string& r, const std::string&) { write(r, R"({"gap": 8,})"); }, 0,
     AfterSave::keptThenWritten},
    {"LinkToARecordElsewhere",
     [](const std::string& r, const std::string& f) {
         write(f + "/elsewhere.json", R"({"gap": 8})");
         ::symlink((f + "/elsewhere.json").c_str(), r.c_str());
     },
     8, AfterSave::written},
    // A link that leads nowhere: where it was meant to lead only the user knows.
    {"LinkToNothing", [](const std::string& r, const std::string& f) { ::symlink((f + "/gone").c_str(), r.c_str()); },
     0, AfterSave::saveRefused, "Is a symbolic link to *, which does not exist"},
    {"LargeButRealistic", [](const std::string& r, const std::string&) { write(r, recordOfSize(1 << 20)); }, 8,
     AfterSave::written},
    // Even a valid record beyond the size limit is not read.
    {"Oversized", [](const std::string& r, const std::string&) { write(r, recordOfSize(posix::fileSizeLimit + 1)); }, 0,
     AfterSave::toldKeptWritten, "Is larger than 4 MiB, more than a record of settings holds"},
    {"NamedPipe", [](const std::string& r, const std::string&) { ::mkfifo(r.c_str(), 0600); }, 0,
     AfterSave::leftAsItWas, "Is a named pipe, not a file"},
    {"LinkToDevZero", [](const std::string& r, const std::string&) { ::symlink("/dev/zero", r.c_str()); }, 0,
     AfterSave::leftAsItWas, "Is a device, not a file"},
    {"LinkToDevUrandom", [](const std::string& r, const std::string&) { ::symlink("/dev/urandom", r.c_str()); }, 0,
     AfterSave::leftAsItWas, "Is a device, not a file"},
    {"Directory", [](const std::string& r, const std::string&) { ::mkdir(r.c_str(), 0700); }, 0, AfterSave::leftAsItWas,
     "Is a directory"},
    {"NoReadPermission",
     [](const std::string& r, const std::string&) {
         write(r, R"({"gap": 8})");
         ::chmod(r.c_str(), 0);
     },
     0, AfterSave::leftAsItWas, "Permission denied"},
    {"LinkLoop", [](const std::string& r, const std::string&) { ::symlink(r.c_str(), r.c_str()); }, 0,
     AfterSave::leftAsItWas, "Too many levels of symbolic links"},
};

class FileKinds : public StoreOnFiles, public ::testing::WithParamInterface<FileKindCase> {};

TEST_P(FileKinds, LoadAndFirstSave) {
    const FileKindCase& c = GetParam();
    c.make(record, folder);
    const Seen before = look(record);
    const auto bytesBefore = posix::readRegularFile(record, 64 << 20).bytes;

    {
        AsOrdinaryUser user;
        EXPECT_EQ(settings().gap, c.loadedGap);
        EXPECT_EQ(settings().zones.size(), 9u);
        settings().margin = 4;
        store().save();
        store().save();  // a second save changes nothing more
    }

    const auto problem = store().untoldProblem();
    const auto now = files->data(key);
    // The reason with the test's folder for the "*" in it.
    std::string reason = c.reason;
    if (const auto star = reason.find('*'); star != std::string::npos) reason.replace(star, 1, folder + "/gone");
    switch (c.afterSave) {
        case AfterSave::written:
        case AfterSave::keptThenWritten:
            EXPECT_FALSE(problem) << problem->why;
            ASSERT_EQ(now.kind, StoredData::Kind::readable);
            EXPECT_EQ(readSettings(now.bytes)->margin, 4);
            // A link stays a link: the record is written where it leads.
            EXPECT_EQ(look(record).target, before.target);
            break;
        case AfterSave::toldKeptWritten:
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->setAside);
            EXPECT_FALSE(problem->refused);
            EXPECT_EQ(problem->why, record + ": " + reason);
            ASSERT_EQ(now.kind, StoredData::Kind::readable);
            EXPECT_EQ(readSettings(now.bytes)->margin, 4);
            break;
        case AfterSave::leftAsItWas:
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->refused);
            EXPECT_EQ(problem->why, record + ": " + reason);
            EXPECT_EQ(look(record), before);
            EXPECT_EQ(posix::readRegularFile(record, 64 << 20).bytes, bytesBefore);
            break;
        case AfterSave::saveRefused:
            ASSERT_TRUE(problem);
            EXPECT_FALSE(problem->refused);
            EXPECT_EQ(problem->why, record + ": " + reason);
            EXPECT_EQ(look(record), before);
            break;
    }
    EXPECT_FALSE(store().untoldProblem()) << "told once";
    EXPECT_EQ(notSaved, c.afterSave == AfterSave::saveRefused ? 1 : 0)
        << "a refusal is told at launch, a failed save when it fails";

    const std::string copy = files->unreadablePathFor(key);
    if (c.afterSave == AfterSave::keptThenWritten || c.afterSave == AfterSave::toldKeptWritten) {
        EXPECT_EQ(look(copy).inode, before.inode) << "the very file, however large";
        EXPECT_EQ(look(copy).size, before.size);
    } else {
        EXPECT_EQ(look(copy), Seen{}) << "no copy";
    }
    for (const std::string& name : entries(folder))
        EXPECT_TRUE(name == "mavelorn.settings.v1.json" || name == "mavelorn.settings.v1.json.unreadable" ||
                    name == "elsewhere.json" || name == "mavelorn.layouts.v1.json")  // the second record
            << name;
}

INSTANTIATE_TEST_SUITE_P(Store, FileKinds, ::testing::ValuesIn(fileKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk: the file-size limit makes every write fail, whatever the permissions.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = {16, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(StoreOnFiles, TheFirstFailedSaveIsToldOnceAndLaterSavesKeepTrying) {
    write(record, R"({"gap": 8})");
    EXPECT_EQ(settings().gap, 8);
    {
        FullDisk full;
        settings().margin = 4;
        store().save();
        store().save();
    }
    EXPECT_EQ(notSaved, 1);
    const auto problem = store().untoldProblem();
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->refused);
    EXPECT_EQ(problem->why, record + ": File too large");
    EXPECT_EQ(posix::readFile(record), R"({"gap": 8})");
    EXPECT_EQ(entries(folder), std::set<std::string>{"mavelorn.settings.v1.json"}) << "no temporary file left";

    store().save();  // the disk has room again
    EXPECT_EQ(readSettings(*posix::readFile(record))->margin, 4);
    {
        FullDisk full;
        store().save();
    }
    EXPECT_EQ(notSaved, 1) << "once a run";
    EXPECT_FALSE(store().untoldProblem());
}

struct SaveFailureCase {
    const char* name;
    std::function<void(const std::string& folder)> make;
    const char* where;  // the path the message names, under the test folder
    const char* reason;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

const SaveFailureCase saveFailureCases[] = {
    {"ReadOnlyFolder", [](const std::string& f) { ::chmod((f + "/mavelorn").c_str(), 0500); },
     "/mavelorn/mavelorn.settings.v1.json", "Permission denied"},
    {"FileWhereTheFolderGoes",
     [](const std::string& f) {
         ::rmdir((f + "/mavelorn").c_str());
         write(f + "/mavelorn", "");
     },
     "/mavelorn", "Not a directory"},
    {"FolderCannotBeMade",
     [](const std::string& f) {
         ::rmdir((f + "/mavelorn").c_str());
         ::chmod(f.c_str(), 0500);
     },
     "/mavelorn", "Permission denied"},
};

class SaveFailures : public StoreOnFiles, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    SaveFailures() {
        // The record one level down, so that its folder can be taken away.
        ::mkdir((folder + "/mavelorn").c_str(), 0700);
        files = std::make_unique<posix::FileStorage>(folder + "/mavelorn");
        services().storage = files.get();
    }
};

TEST_P(SaveFailures, AreToldWithThePlaceAndTheCause) {
    const SaveFailureCase& c = GetParam();
    c.make(folder);
    AsOrdinaryUser user;
    store().save();
    const auto problem = store().untoldProblem();
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->refused);
    EXPECT_EQ(problem->why, folder + c.where + ": " + c.reason);
    EXPECT_EQ(notSaved, 1);
}

INSTANTIATE_TEST_SUITE_P(Store, SaveFailures, ::testing::ValuesIn(saveFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn
