// The whole game against faults of its data folder: a damaged device-id file and a second copy
// of the game on the same folder lose nothing of the saved progress.
#include <gtest/gtest.h>

#include <fstream>

#include "ConsoleSession.h"
#include "LiveConsole.h"

namespace {

const char* kNotice = "ContainMainGame/ContainUIMenu/NoticeCannotSave/Notice";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::filesystem::path> Named(const std::filesystem::path& folder, const std::string& start) {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(start) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(item);
    }
    return found;
}

}  // namespace

// The record stays as it was and reads again with the old id; the damaged id and a copy of the
// record are kept aside. Meanwhile the game starts as a new one, as a record under another id does.
TEST(ProgressKept, ADamagedDeviceIdFileLosesNothingOfTheRecord) {
    const char* folder = "<folder>";
    for (const std::string damage : {"garbage!", "", "0123456789ABCDEF0123456789ABCDEF01234567", folder}) {
        SCOPED_TRACE(damage);
        TempDataDir data;
        const auto idFile = data.path / "device-id";
        ASSERT_EQ(
            RunConsole({"--data", data.str()}, {"wait 5", "set totalCoin 12345", "call SaveCoin", "quit"})
                .exitCode,
            0);
        const std::string oldId = ReadFile(idFile);
        ASSERT_EQ(oldId.size(), 40u);
        std::filesystem::remove(idFile);
        if (damage == folder)
            std::filesystem::create_directory(idFile);
        else
            WriteFile(idFile, damage);

        ConsoleRun damaged = RunConsole(
            {"--data", data.str()},
            {"wait 5", "get totalCoin", "store get SaveCoin", "find " + std::string(kNotice), "quit"});
        ASSERT_EQ(damaged.answers.size(), 5u);
        EXPECT_EQ(damaged.answers[1], "0");
        EXPECT_EQ(damaged.answers[2], "12345") << "the entry on disk is untouched";
        EXPECT_EQ(damaged.answers[3], "inactive");

        const auto keptIds = Named(data.path, "device-id.damaged-");
        ASSERT_EQ(keptIds.size(), 1u);
        if (damage != folder) {
            EXPECT_EQ(ReadFile(keptIds[0]), damage);
        }
        const auto keptRecords = Named(data.path, "settings.db.unverified-");
        ASSERT_EQ(keptRecords.size(), 1u);

        // The kept copy alone, with the old id, is the whole progress.
        TempDataDir restored;
        std::filesystem::copy_file(keptRecords[0], restored.path / "settings.db");
        WriteFile(restored.path / "device-id", oldId);
        EXPECT_EQ(RunConsole({"--data", restored.str()}, {"wait 5", "get totalCoin", "quit"}).answers[1],
                  "12345");
        // So is the record itself, with the old id put back.
        std::filesystem::remove_all(idFile);
        WriteFile(idFile, oldId);
        EXPECT_EQ(RunConsole({"--data", data.str()}, {"wait 5", "get totalCoin", "quit"}).answers[1],
                  "12345");
    }
}

// The first copy owns the record; the second shows it, says on the menu that it cannot save,
// and whatever it does is not written over what the first copy saves.
TEST(ProgressKept, ASecondCopyOnTheSameFolderShowsTheRecordAndWritesNothing) {
    TempDataDir data;
    ASSERT_EQ(RunConsole({"--data", data.str()}, {"wait 5", "set totalCoin 1000", "call SaveCoin", "quit"})
                  .exitCode,
              0);
    LiveConsole first({"--data", data.str()});
    EXPECT_EQ(first("wait 5"), "ok");
    EXPECT_EQ(first("find " + std::string(kNotice)), "inactive");

    ConsoleRun second =
        RunConsole({"--data", data.str()},
                   {"wait 5", "get totalCoin", "find " + std::string(kNotice),
                    "text " + std::string(kNotice) + "/Text", "set totalCoin 0", "call SaveCoin", "quit"});
    ASSERT_EQ(second.answers.size(), 7u);
    EXPECT_EQ(second.answers[1], "1000");
    EXPECT_EQ(second.answers[2], "active");
    EXPECT_EQ(second.answers[3], "Progress cannot be saved");

    EXPECT_EQ(first("set totalCoin 2000"), "ok");
    EXPECT_EQ(first("call SaveCoin"), "ok");
    EXPECT_EQ(first("quit"), "ok");
    EXPECT_EQ(RunConsole({"--data", data.str()}, {"wait 5", "get totalCoin", "quit"}).answers[1], "2000");
}
