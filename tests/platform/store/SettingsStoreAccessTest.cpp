// Who may write the store, and what happens when nobody can: a second running copy of the game
// reads the record and never writes it; a read-only file or folder or a full disk at start still
// shows the record, keeps the session in memory and writes it once the cause is gone; a copy of
// the file is kept before a write over a record that reads as nobody's.
#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <optional>
#include <string>

#include "StoreTestFiles.h"
#include "platform/engine/LogCapture.h"
#include "platform/store/SettingsStore.h"

// The store's lines of one step, one a line.
class StepLog {
public:
    void Start() { capture_.emplace(); }
    std::string Take() {
        std::string text = capture_ ? capture_->Text() : std::string();
        capture_.reset();
        return text;
    }
    static int CountLines(const std::string& text) {
        int lines = 0;
        for (const char c : text)
            lines += c == '\n' ? 1 : 0;
        return lines;
    }

private:
    std::optional<LogCapture> capture_;
};
StepLog stepLog;

namespace {

using store::SettingsStore;
using storetest::TempFolder;

void WriteRecord(const std::filesystem::path& file) {
    auto settings = SettingsStore::Open(file);
    ASSERT_TRUE(settings->IsPersistent());
    settings->SetString("SaveCoin", "12345");
    settings->SetString("SaveCoinmh", "check");
    settings->SetInt("SaveTotalUseGame", 7);
    ASSERT_TRUE(settings->Save());
}

TEST(SettingsStoreAccess, ASecondCopyReadsTheRecordButNeverWritesIt) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    WriteRecord(file);
    auto first = SettingsStore::Open(file);
    ASSERT_TRUE(first->CanSave());

    stepLog.Start();
    auto second = SettingsStore::Open(file);
    const std::string log = stepLog.Take();
    EXPECT_TRUE(second->IsSecondCopy());
    EXPECT_FALSE(second->CanSave());
    EXPECT_EQ(StepLog::CountLines(log), 1) << log;
    EXPECT_NE(log.find("another copy of the game"), std::string::npos) << log;
    EXPECT_EQ(second->GetStringEntry("SaveCoin"), "12345");  // the real progress shows

    // Both copies play on; only the first one's save lands, whatever order they quit in.
    first->SetString("SaveCoin", "13345");
    ASSERT_TRUE(first->Save());
    second->SetString("SaveCoin", "12346");
    stepLog.Start();
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(stepLog.Take(), "");
    first.reset();
    EXPECT_FALSE(second->Save()) << "the first copy quitting does not let a stale view write";
    second.reset();

    auto later = SettingsStore::Open(file);
    EXPECT_TRUE(later->CanSave());
    EXPECT_EQ(later->GetStringEntry("SaveCoin"), "13345");
}

TEST(SettingsStoreAccess, ACopyIsKeptOnceBeforeTheNextWriteOverTheFile) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    WriteRecord(file);
    auto settings = SettingsStore::Open(file);
    settings->KeepCopyBeforeNextWrite("no entry verifies");
    EXPECT_TRUE(storetest::FilesContaining(folder.path, ".unverified-").empty()) << "nothing before a write";

    settings->SetString("SaveCoin", "0");
    stepLog.Start();
    ASSERT_TRUE(settings->Save());
    const std::string log = stepLog.Take();
    settings->SetString("SaveCoin", "5");
    ASSERT_TRUE(settings->Save());
    settings.reset();

    const auto kept = storetest::FilesContaining(folder.path, ".unverified-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(StepLog::CountLines(log), 1) << log;
    EXPECT_NE(log.find("no entry verifies"), std::string::npos) << log;
    EXPECT_NE(log.find(kept[0].string()), std::string::npos) << log;
    EXPECT_EQ(storetest::QueryText(kept[0], "SELECT value FROM entries WHERE key = 'SaveCoin'"), "12345");
    EXPECT_EQ(storetest::QueryText(file, "SELECT value FROM entries WHERE key = 'SaveCoin'"), "5");
}

// The faults are made real in a mount namespace of this test process alone: as root, a file's
// mode bits stop nothing, but a read-only mount and a full file system stop everyone.
class SettingsStoreFault : public testing::Test {
protected:
    void SetUp() override {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            GTEST_SKIP() << "no private mount namespace here (" << std::strerror(errno) << ")";
        }
        if (mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=1m") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(folder.path.c_str(), MNT_DETACH);
    }

    TempFolder folder;
    bool mounted = false;
};

struct Fault {
    const char* name;
    const char* says;     // in the line the store writes
    const char* notSays;  // the other cause, which must not be blamed
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> make;
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)> lift;
};

void FillDisk(const std::filesystem::path& folder, const std::filesystem::path&) {
    std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

const Fault kFaults[] = {
    {"ReadOnlyFile", "read-only", "disk is full",
     [](const auto&, const auto& file) {
         ASSERT_EQ(mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0);
         ASSERT_EQ(mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
     },
     [](const auto&, const auto& file) { ASSERT_EQ(umount(file.c_str()), 0); }},
    {"ReadOnlyFolder", "read-only", "disk is full",
     [](const auto& folder, const auto&) {
         ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
     },
     [](const auto& folder, const auto&) {
         ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, "size=1m"), 0);
     }},
    {"FullDisk", "disk is full", "read-only", FillDisk,
     [](const auto& folder, const auto&) { std::filesystem::remove(folder / "filler"); }},
};

TEST_F(SettingsStoreFault, AtStartTheRecordShowsAndTheSessionLandsOnceTheCauseIsGone) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        for (const auto& item : std::filesystem::directory_iterator(folder.path))
            std::filesystem::remove_all(item.path());
        const auto file = folder / "settings.db";
        WriteRecord(file);
        fault.make(folder.path, file);

        stepLog.Start();
        auto settings = SettingsStore::Open(file);
        const std::string log = stepLog.Take();
        EXPECT_FALSE(settings->CanSave());
        EXPECT_EQ(settings->GetStringEntry("SaveCoin"), "12345") << log;
        EXPECT_EQ(settings->GetIntEntry("SaveTotalUseGame"), 7);
        EXPECT_EQ(StepLog::CountLines(log), 1) << log;
        EXPECT_NE(log.find(fault.says), std::string::npos) << log;
        EXPECT_EQ(log.find(fault.notSays), std::string::npos) << log;

        settings->SetString("SaveCoin", "12400");
        stepLog.Start();
        EXPECT_FALSE(settings->Save());
        EXPECT_FALSE(settings->Save());
        const std::string retries = stepLog.Take();
        EXPECT_LE(StepLog::CountLines(retries), 1) << retries;
        EXPECT_EQ(settings->GetStringEntry("SaveCoin"), "12400");

        fault.lift(folder.path, file);
        stepLog.Start();
        EXPECT_TRUE(settings->Save());
        stepLog.Take();
        EXPECT_TRUE(settings->CanSave());
        settings.reset();

        auto reopened = SettingsStore::Open(file);
        EXPECT_TRUE(reopened->CanSave());
        EXPECT_EQ(reopened->GetStringEntry("SaveCoin"), "12400");
        EXPECT_EQ(reopened->GetStringEntry("SaveCoinmh"), "check");
        EXPECT_EQ(reopened->GetIntEntry("SaveTotalUseGame"), 7);
    }
}

}  // namespace
