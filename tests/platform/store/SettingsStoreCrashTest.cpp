// kill -9 in the middle of saving: a child process saves bursts of entries and tells the
// parent after each Save() returns; the parent kills it at a random moment, then checks that
// the file is sound and that every save it was told about is there, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include <random>

#include "StoreTestFiles.h"
#include "platform/store/SettingsStore.h"

namespace {

using store::SettingsStore;

constexpr int rounds = 40;
constexpr int textEntriesPerBurst = 6;

// Built by appending: GCC 12 gives a false -Wrestrict on "text" + std::string at -O3.
std::string Numbered(const char* word, int number) {
    std::string text = word;
    text.append(std::to_string(number));
    return text;
}

std::string Key(int round, const std::string& name) {
    std::string key = "r";
    key.append(std::to_string(round)).append(".").append(name);
    return key;
}

std::string Value(int round, int burst, int entry) {
    std::string value = "round ";
    value.append(std::to_string(round)).append(" burst ").append(std::to_string(burst));
    value.append(" entry ").append(std::to_string(entry)).append(static_cast<std::size_t>(entry * 40), 'v');
    return value;
}

// One burst: overwritten entries, a growing set of entries that are never overwritten, and
// one entry that changes kind every burst.
void WriteBurst(SettingsStore& settings, int round, int burst) {
    for (int entry = 0; entry < textEntriesPerBurst; ++entry) {
        settings.SetString(Key(round, Numbered("k", entry)), Value(round, burst, entry));
    }
    settings.SetString(Key(round, Numbered("kept", burst)), Numbered("burst ", burst));
    if (burst % 2 == 0) {
        settings.SetString(Key(round, "mixed"), std::to_string(burst));
    } else {
        settings.SetInt(Key(round, "mixed"), burst);
    }
    settings.SetInt(Key(round, "burst"), burst);
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, int ackPipe) {
    auto settings = SettingsStore::Open(file);
    if (!settings->IsPersistent()) _exit(2);
    for (int burst = 0;; ++burst) {
        WriteBurst(*settings, round, burst);
        const int ack = settings->Save() ? burst : -1;
        if (write(ackPipe, &ack, sizeof ack) != sizeof ack || ack < 0) _exit(3);
    }
}

// The highest burst the child acknowledged, -1 for none; reads until the pipe ends.
int DrainAcks(int pipe, int lastAck) {
    int ack = 0;
    while (read(pipe, &ack, sizeof ack) == sizeof ack) {
        EXPECT_GE(ack, 0) << "the writer reported a failed save";
        lastAck = ack;
    }
    return lastAck;
}

// Checks round `round` after the kill and returns the burst that landed (-1 for none).
int CheckRound(const SettingsStore& settings, int round, int lastAck) {
    const std::optional<int> landed = settings.GetIntEntry(Key(round, "burst"));
    if (!landed) {
        EXPECT_EQ(lastAck, -1) << "an acknowledged save is missing";
        return -1;
    }
    const int burst = *landed;
    // The save after the last acknowledged one may have landed before its acknowledgement.
    EXPECT_TRUE(burst == lastAck || burst == lastAck + 1)
        << "landed " << burst << ", acknowledged " << lastAck;
    for (int entry = 0; entry < textEntriesPerBurst; ++entry) {
        EXPECT_EQ(settings.GetStringEntry(Key(round, Numbered("k", entry))), Value(round, burst, entry))
            << "a save landed in part";
    }
    for (int earlier = 0; earlier <= burst; ++earlier) {
        EXPECT_EQ(settings.GetStringEntry(Key(round, Numbered("kept", earlier))),
                  Numbered("burst ", earlier));
    }
    EXPECT_FALSE(settings.HasKey(Key(round, Numbered("kept", burst + 1))));
    if (burst % 2 == 0) {
        EXPECT_EQ(settings.GetStringEntry(Key(round, "mixed")), std::to_string(burst));
    } else {
        EXPECT_EQ(settings.GetIntEntry(Key(round, "mixed")), burst);
    }
    return burst;
}

TEST(SettingsStoreCrash, EveryAcknowledgedSaveSurvivesKill9) {
    storetest::TempFolder folder;
    const auto file = folder / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<int> landedBursts;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(Numbered("round ", round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        close(fds[1]);

        // The moment: after 0 to 12 acknowledged saves, plus up to 2 ms, so some kills land
        // while the store opens and most while a save is being written.
        const int acksBeforeKill = static_cast<int>(random() % 13);
        int lastAck = -1;
        int ack = 0;
        for (int seen = 0; seen < acksBeforeKill && read(fds[0], &ack, sizeof ack) == sizeof ack; ++seen) {
            lastAck = ack;
        }
        usleep(static_cast<useconds_t>(random() % 2000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself with status " << WEXITSTATUS(status);
        lastAck = DrainAcks(fds[0], lastAck);
        close(fds[0]);

        // A kill before the writer made the file leaves nothing to check, and nothing was saved.
        if (std::filesystem::exists(file))
            ASSERT_EQ(storetest::QueryText(file, "PRAGMA integrity_check"), "ok");
        else
            ASSERT_EQ(lastAck, -1) << "a save was acknowledged but no store file exists";
        auto settings = SettingsStore::Open(file);
        ASSERT_TRUE(settings->IsPersistent());
        landedBursts.push_back(CheckRound(*settings, round, lastAck));
        // Earlier rounds are untouched by the later crashes.
        for (int earlier = 0; earlier < round; ++earlier) {
            const int burst = landedBursts[static_cast<std::size_t>(earlier)];
            EXPECT_EQ(settings->GetIntEntry(Key(earlier, "burst")),
                      burst < 0 ? std::nullopt : std::optional<int>(burst));
        }
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(storetest::FilesContaining(folder.path, ".corrupt-").empty());
}

}  // namespace
