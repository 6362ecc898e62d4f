// Opening a store whose file is damaged, foreign, locked or cannot be made: a damaged file is
// moved aside under a dated name and never deleted; a locked one is never touched.
#include <gtest/gtest.h>

#include <set>

#include "StoreTestFiles.h"
#include "platform/engine/LogCapture.h"
#include "platform/store/SettingsStore.h"

namespace {

using store::SettingsStore;
using storetest::TempFolder;

// Saves `entries` values of 200 letters each, cycling from 'a' to 'z', so entry0 is all 'a' and
// entry27 all 'b'. The store is destroyed on return, so callers change the bytes of a closed file.
// The ASSERT ends only this helper, not the calling test.
void FillStore(const std::filesystem::path& file, int entries) {
    auto settings = SettingsStore::Open(file);
    for (int i = 0; i < entries; ++i)
        settings->SetString("entry" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(settings->Save());
}

void Truncate(const std::filesystem::path& file) {
    FillStore(file, 400);
    // Keeps the first 40 percent, so 100000 bytes become 40000. The SQLite header survives, but
    // the pages it counts on are gone.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) * 2 / 5);
}

// The 400 entries hold about 80000 bytes of text, enough for the offsets below to fall inside the
// file. They run 12388, 16484, 20580, 24676 and 28772, one per 4096-byte page. Each replacement is
// as long as what it covers, so the file size and the page boundaries stay put.
void DamageAPage(const std::filesystem::path& file) {
    FillStore(file, 400);
    std::string bytes = storetest::ReadBytes(file);
    // Page 3 onwards hold the table's leaves: scribble over the middle of a few of them.
    for (std::size_t at = 3 * 4096 + 100; at < 8 * 4096; at += 4096)
        bytes.replace(at, 600, std::string(600, '\x5a'));
    storetest::WriteBytes(file, bytes);
}

// The result is a sound SQLite file with a table of the expected name but other columns, so an
// integrity check alone would not tell it from a store.
void ForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE entries (name TEXT, score INTEGER); INSERT INTO entries VALUES ('x', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// "settings.db.corrupt-20261222-204500" (std::regex trips GCC 12 warnings under the sanitizers).
bool IsDatedName(const std::string& name) {
    const std::string prefix = "settings.db.corrupt-";
    // The 15 characters are eight digits, a dash and six digits. The prefix has 20, so a full name
    // has 35 with the dash at index 28. Only the shape is checked: month 99 would pass.
    if (name.size() != prefix.size() + 15 || !name.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const bool dash = i == prefix.size() + 8;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

// `make` gets a path where nothing exists yet and leaves the damage there. As a plain function
// pointer it takes named functions and lambdas without captures. `name` becomes part of the test's
// name, so it must be unique and free of spaces.
struct DamageCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

// Named in test output by its text rather than its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneLineAndAnEmptyStoreStarts) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    GetParam().make(file);
    // Recorded before the store opens, because opening moves the item away. A folder has no bytes
    // to compare, so that case skips the content check.
    const bool wasFolder = std::filesystem::is_directory(file);
    const std::string original = wasFolder ? "" : storetest::ReadBytes(file);

    // Starts after the damage is made, so the single line counted below comes from opening the
    // damaged file.
    LogCapture capture;
    auto settings = SettingsStore::Open(file);
    const std::string log = capture.Text();

    ASSERT_TRUE(settings->IsPersistent());
    EXPECT_EQ(settings->EntryCount(), 0u);
    // Opening a damaged file can leave SQLite's -wal and -shm beside it; they move with it.
    std::vector<std::filesystem::path> moved;
    for (const auto& path : storetest::FilesContaining(folder.path, ".corrupt-")) {
        const std::string name = path.filename().string();
        if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
        moved.push_back(path);
    }
    // An ASSERT, because the checks after it index moved[0].
    ASSERT_EQ(moved.size(), 1u) << log;
    EXPECT_TRUE(IsDatedName(moved[0].filename().string())) << moved[0];
    if (!wasFolder) {
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole binary file.
        EXPECT_TRUE(storetest::ReadBytes(moved[0]) == original) << "the moved file was changed";
    }
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_NE(log.find(moved[0].string()), std::string::npos) << log;

    // The replacement must also work as a store: the entry is saved, the store closed, and the
    // value read by a fresh one.
    settings->SetString("SaveCoin", "1");
    ASSERT_TRUE(settings->Save());
    settings.reset();
    EXPECT_EQ(SettingsStore::Open(file)->GetStringEntry("SaveCoin"), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest,
                         testing::Values(DamageCase{"GarbageBytes",
                                                    [](const std::filesystem::path& file) {
                                                        std::string bytes;
                                                        // Gives the same bytes on every run, starting 0,
                                                        // 138, 25, which is not the header of an SQLite
                                                        // file.
                                                        for (int i = 0; i < 5000; ++i)
                                                            bytes.push_back(
                                                                static_cast<char>(i * 7919 % 251));
                                                        storetest::WriteBytes(file, bytes);
                                                    }},
                                         DamageCase{"TruncatedDatabase", Truncate},
                                         DamageCase{"DamagedPage", DamageAPage},
                                         DamageCase{"ForeignDatabase", ForeignDatabase},
                                         DamageCase{"FolderInItsPlace",
                                                    [](const std::filesystem::path& file) {
                                                        std::filesystem::create_directory(file);
                                                    }}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(SettingsStoreRecovery, TheLogFilesMoveAsideWithTheirDatabase) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    storetest::WriteBytes(file, "not a database at all, just text that a crash could leave behind");
    storetest::WriteBytes(file.string() + "-wal", "wal bytes");
    storetest::WriteBytes(file.string() + "-shm", "shm bytes");

    LogCapture capture;
    auto settings = SettingsStore::Open(file);

    const auto moved = storetest::FilesContaining(folder.path, ".corrupt-");
    ASSERT_EQ(moved.size(), 3u);
    std::filesystem::path database;
    // Directory order is unspecified, so the database is picked by its lack of a suffix.
    for (const auto& path : moved) {
        if (path.string().find("-wal") == std::string::npos &&
            path.string().find("-shm") == std::string::npos) {
            database = path;
        }
    }
    // SQLite finds a log by the database's name plus "-wal", so the moved log must carry the
    // database's new name. It is read as raw bytes, since opening the database could change it.
    EXPECT_EQ(storetest::ReadBytes(database.string() + "-wal"), "wal bytes");
    // The -shm is only an index of the log, which SQLite rebuilds when it looks at the file.
    EXPECT_TRUE(std::filesystem::exists(database.string() + "-shm"));
}

// Dated names go down to the second and both moves can fall within one, so this covers a clash of
// names.
TEST(SettingsStoreRecovery, ASecondDamagedFileDoesNotReplaceTheFirst) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    LogCapture capture;
    for (const char* garbage : {"first damaged file .......", "second damaged file ......"}) {
        storetest::WriteBytes(file, garbage);
        // The returned store is dropped at once, so it is closed before the next pass overwrites
        // the file.
        SettingsStore::Open(file);
    }
    auto moved = storetest::FilesContaining(folder.path, ".corrupt-");
    ASSERT_EQ(moved.size(), 2u);
    // A set, because the order in which the two files are listed is not fixed.
    std::set<std::string> contents{storetest::ReadBytes(moved[0]), storetest::ReadBytes(moved[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first damaged file .......", "second damaged file ......"}));
}

TEST(SettingsStoreRecovery, AFileHeldByAnotherProgramIsLeftAlone) {
    TempFolder folder;
    const auto file = folder / "settings.db";
    FillStore(file, 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In write-ahead-log mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking
    // mode shuts them out as well, so the store cannot even load its entries.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);

    LogCapture capture;
    auto settings = SettingsStore::Open(file);
    const std::string log = capture.Text();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(settings->IsPersistent());
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    EXPECT_NE(log.find("in use"), std::string::npos) << log;
    EXPECT_TRUE(storetest::FilesContaining(folder.path, ".corrupt-").empty());
    // The lock is gone by now, yet this store must stay in memory only. Neither Save() nor closing
    // it, which writes pending changes for a persistent store, may reach the file, so entry0 still
    // reads as 200 times 'a'.
    settings->SetString("entry0", "changed in memory");
    EXPECT_FALSE(settings->Save());
    settings.reset();
    EXPECT_EQ(SettingsStore::Open(file)->GetStringEntry("entry0"), std::string(200, 'a'));
}

TEST(SettingsStoreRecovery, MissingFoldersAreCreated) {
    TempFolder folder;
    // Two levels are missing, so creating just the last folder would not be enough. The file must
    // exist as soon as the store is open, before any save.
    const auto file = folder / "data" / "kestrovan-dash" / "settings.db";
    auto settings = SettingsStore::Open(file);
    EXPECT_TRUE(settings->IsPersistent());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(SettingsStoreRecovery, WithNoUsableFolderTheStoreKeepsEntriesInMemory) {
    TempFolder folder;
    // A regular file stands where a folder is needed, so creating the folder fails whatever rights
    // the user has.
    storetest::WriteBytes(folder / "plainFile", "a file where the data folder should be");
    const auto file = folder / "plainFile" / "settings.db";

    LogCapture capture;
    auto settings = SettingsStore::Open(file);
    const std::string log = capture.Text();

    EXPECT_FALSE(settings->IsPersistent());
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    settings->SetInt("SaveKey", 2);
    EXPECT_EQ(settings->GetInt("SaveKey"), 2);
    // Drops the line logged on opening, so the check after Save() sees new lines only: the failure
    // was already reported once and must not be repeated on each save.
    capture.Clear();
    EXPECT_FALSE(settings->Save());
    EXPECT_TRUE(capture.lines().empty()) << capture.Text();
    EXPECT_EQ(storetest::ReadBytes(folder / "plainFile"), "a file where the data folder should be");
}

}  // namespace
