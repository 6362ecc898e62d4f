// The settings store's entries: what comes back after closing and opening again, the two
// kinds of entry, deletion, the one-transaction write-out and a failed write that is retried.
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include "StoreTestFiles.h"
#include "platform/engine/LogCapture.h"

namespace {

using store::SettingsStore;
using storetest::TempFolder;

class SettingsStoreTest : public testing::Test {
protected:
    std::unique_ptr<SettingsStore> OpenStore() {
        auto opened = SettingsStore::Open(file);
        EXPECT_TRUE(opened->IsPersistent());
        return opened;
    }

    TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
};

TEST_F(SettingsStoreTest, EntriesComeBackAfterReopening) {
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, std::string>> texts{
        {"SaveCoin", "120;SaveCoin check"},
        {"empty", ""},
        {"", "value of the empty key"},
        {"SaveSetLanguage", "Tiếng Việt"},
        {"名前", "日本語のテキスト 🏃"},
        {"NetworkNamePlay", "line one\nline two"},
        {"numberAsText", "123"},
        {"withNul", withNul},
    };
    const std::vector<std::pair<std::string, int>> numbers{
        {"SaveVersionCode", 2}, {"zero", 0}, {"negative", -1}, {"largest", INT_MAX}, {"smallest", INT_MIN}};
    {
        auto settings = OpenStore();
        for (const auto& [key, value] : texts)
            settings->SetString(key, value);
        for (const auto& [key, value] : numbers)
            settings->SetInt(key, value);
        ASSERT_TRUE(settings->Save());
    }
    auto settings = OpenStore();
    EXPECT_EQ(settings->EntryCount(), texts.size() + numbers.size());
    for (const auto& [key, value] : texts) {
        EXPECT_TRUE(settings->HasKey(key)) << key;
        EXPECT_EQ(settings->GetStringEntry(key), value) << key;
    }
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(settings->GetIntEntry(key), value) << key;
    // Stored as text, read back as text: "123" never turns into a number.
    EXPECT_EQ(settings->GetInt("numberAsText", -5), -5);
    EXPECT_EQ(storetest::QueryText(file, "PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheFallback) {
    auto settings = OpenStore();
    EXPECT_FALSE(settings->HasKey("SaveCoin"));
    EXPECT_EQ(settings->GetString("SaveCoin"), "");
    EXPECT_EQ(settings->GetString("SaveCoin", "0"), "0");
    EXPECT_EQ(settings->GetInt("SaveVersionCode"), 0);
    EXPECT_EQ(settings->GetInt("SaveVersionCode", 7), 7);
    EXPECT_EQ(settings->GetStringEntry("SaveCoin"), std::nullopt);
    EXPECT_EQ(settings->GetIntEntry("SaveCoin"), std::nullopt);
}

TEST_F(SettingsStoreTest, OneKeyHoldsOneKindOfEntry) {
    {
        auto settings = OpenStore();
        settings->SetString("toInt", "5");
        settings->SetInt("toInt", 7);
        settings->SetInt("toText", 9);
        settings->SetString("toText", "nine");
        // The other kind reads as absent: the fallback, not a conversion.
        EXPECT_EQ(settings->GetString("toInt", "fallback"), "fallback");
        EXPECT_EQ(settings->GetInt("toText", -1), -1);
        ASSERT_TRUE(settings->Save());
    }
    auto settings = OpenStore();
    EXPECT_EQ(settings->GetIntEntry("toInt"), 7);
    EXPECT_EQ(settings->GetStringEntry("toInt"), std::nullopt);
    EXPECT_EQ(settings->GetStringEntry("toText"), "nine");
    EXPECT_EQ(settings->GetIntEntry("toText"), std::nullopt);
    EXPECT_EQ(storetest::QueryText(file, "SELECT typeof(value) FROM entries WHERE key = 'toInt'"), "integer");
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeleted) {
    {
        auto settings = OpenStore();
        settings->SetString("SaveIndexRunTerrain", "4");
        settings->SetInt("SaveVersionCode", 1);
        settings->SetString("kept", "yes");
        ASSERT_TRUE(settings->Save());
        settings->DeleteKey("SaveIndexRunTerrain");
        settings->DeleteKey("SaveVersionCode");
        settings->DeleteKey("neverThere");
        EXPECT_FALSE(settings->HasKey("SaveIndexRunTerrain"));
        EXPECT_EQ(settings->GetString("SaveIndexRunTerrain", "0"), "0");
        // Deleted and set again before the save: the new value is what lands.
        settings->DeleteKey("kept");
        settings->SetString("kept", "again");
        ASSERT_TRUE(settings->Save());
    }
    auto settings = OpenStore();
    EXPECT_FALSE(settings->HasKey("SaveIndexRunTerrain"));
    EXPECT_FALSE(settings->HasKey("SaveVersionCode"));
    EXPECT_EQ(settings->GetStringEntry("kept"), "again");
    EXPECT_EQ(settings->EntryCount(), 1u);
}

TEST_F(SettingsStoreTest, ChangesNotSavedAreWrittenWhenTheStoreCloses) {
    OpenStore()->SetString("SaveGameGuide", "NO");
    EXPECT_EQ(OpenStore()->GetStringEntry("SaveGameGuide"), "NO");
}

TEST_F(SettingsStoreTest, SettingTheSameValueAgainWritesNothing) {
    auto settings = OpenStore();
    settings->SetString("SaveSkis", "5");
    settings->SetInt("SaveTotalUseGame", 3);
    ASSERT_TRUE(settings->Save());
    settings->SetString("SaveSkis", "5");
    settings->SetInt("SaveTotalUseGame", 3);
    EXPECT_FALSE(settings->HasUnsavedChanges());
    settings->SetInt("SaveTotalUseGame", 4);
    EXPECT_TRUE(settings->HasUnsavedChanges());
}

// Commit frames in the write-ahead log: each one is a transaction that reached the disk.
int CommittedTransactions(const std::filesystem::path& wal) {
    const std::string bytes = storetest::ReadBytes(wal);
    const auto word = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
               (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    if (bytes.size() < 32) return 0;
    const std::uint32_t pageSize = word(8);
    int commits = 0;
    for (std::size_t frame = 32; frame + 24 + pageSize <= bytes.size(); frame += 24 + pageSize) {
        // Frames left over from before the log was last reset carry other salts.
        if (word(frame + 8) != word(16) || word(frame + 12) != word(20)) break;
        commits += word(frame + 4) != 0 ? 1 : 0;
    }
    return commits;
}

TEST_F(SettingsStoreTest, SaveWritesAllChangedEntriesInOneTransaction) {
    auto settings = OpenStore();
    const std::filesystem::path wal = file.string() + "-wal";
    const int before = CommittedTransactions(wal);
    for (int i = 0; i < 40; ++i)
        settings->SetString("entry" + std::to_string(i), std::string(200, 'x'));
    settings->SetInt("SaveVersionCode", 2);
    settings->DeleteKey("entry0");
    ASSERT_TRUE(settings->Save());
    EXPECT_EQ(CommittedTransactions(wal), before + 1);
    EXPECT_EQ(storetest::QueryText(file, "SELECT count(*) FROM entries"), "40");
    // Nothing changed: nothing is written.
    ASSERT_TRUE(settings->Save());
    EXPECT_EQ(CommittedTransactions(wal), before + 1);
}

// Saves do not fold the log back into the file themselves (that would wait for the disk on
// the saving thread); the store's own thread does, and the next save starts the log afresh,
// so a long session's log stays bounded.
TEST_F(SettingsStoreTest, TheLogIsFoldedBackOffTheSavingThreadAndStartsAfresh) {
    auto settings = OpenStore();
    const std::filesystem::path wal = file.string() + "-wal";
    constexpr int saves = 1200;  // a page a save: past the length that starts a fold
    for (int i = 0; i < saves; ++i) {
        settings->SetInt("SaveCoin", i);
        ASSERT_TRUE(settings->Save());
    }
    ASSERT_GE(CommittedTransactions(wal), saves);
    // Saves a frame apart, as the game makes them, until one lands in a fresh log.
    int value = saves;
    for (int tries = 0; tries < 500 && CommittedTransactions(wal) > 10; ++tries, ++value) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        settings->SetInt("SaveCoin", value);
        ASSERT_TRUE(settings->Save());
    }
    EXPECT_LE(CommittedTransactions(wal), 10) << "the log was never folded back";
    EXPECT_EQ(storetest::QueryText(file, "SELECT value FROM entries WHERE key = 'SaveCoin'"),
              std::to_string(value - 1));
    settings.reset();
    EXPECT_EQ(OpenStore()->GetIntEntry("SaveCoin"), value - 1);
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsTheChangesAndTheNextSaveWritesThem) {
    auto settings = OpenStore();
    settings->SetString("SaveCoin", "10");
    ASSERT_TRUE(settings->Save());

    // Another connection holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    settings->SetString("SaveCoin", "25");
    settings->SetInt("SaveKey", 3);
    LogCapture capture;
    EXPECT_FALSE(settings->Save());
    EXPECT_FALSE(settings->Save());
    const std::string log = capture.Text();
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_TRUE(settings->HasUnsavedChanges());
    EXPECT_EQ(settings->GetString("SaveCoin"), "25");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(settings->Save());
    EXPECT_FALSE(settings->HasUnsavedChanges());
    settings.reset();

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetStringEntry("SaveCoin"), "25");
    EXPECT_EQ(reopened->GetIntEntry("SaveKey"), 3);
}

}  // namespace
