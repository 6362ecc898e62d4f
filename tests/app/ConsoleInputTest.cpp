// The console's own rules, in process over a counted frame step: every answer is one line
// whatever the game holds, numbers that cannot be meant are refused before a frame runs, and
// words after a whole command are refused rather than dropped.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>

#include "ConsoleSession.h"
#include "app/Console.h"
#include "platform/store/SettingsStore.h"

namespace {

TEST(ConsoleInput, AStoredValueWithLineBreaksOrANulAnswersOnOneLine) {
    TempDataDir data;
    auto store = store::SettingsStore::Open(data.path / "settings.db");
    app::ConsoleHost host;
    host.stepFrame = [](float) {};
    host.settings = store.get();
    app::Console console(host);
    store->SetString("note", std::string("first\nsecond\r\nthird\\4\0five", 26));
    const std::string answer = console.Execute("store get note");
    EXPECT_EQ(answer, "first\\nsecond\\r\\nthird\\\\4\\0five");
    EXPECT_EQ(answer.find('\n'), std::string::npos);
}

TEST(ConsoleInput, NumbersOutOfReachAndTrailingWordsAreRefusedBeforeAnyFrameRuns) {
    long frames = 0;
    app::ConsoleHost host;
    host.stepFrame = [&frames](float) { ++frames; };
    app::Console console(host);
    for (const char* line :
         {"frames 1e300",    "frames -5",   "frames 2.5",  "frames inf",   "frames nan",   "frames 5184001",
          "frames 3 4",      "wait inf",    "wait -1",     "wait 86401",   "realwait nan", "realwait 601",
          "wait 1 s",        "tap nan nan", "tap 1e300 4", "tap 10 20 30", "tap 10",       "swipe left now",
          "doubletap twice", "back 2",      "quit now",    "hero please",  "store get a b"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(console.Execute(line).rfind("error: ", 0), 0u);
    }
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(console.quitRequested());
    for (const char* line :
         {"frames 3", "frames 1e1", "wait 0.05", "tap 10 20", "swipe left", "doubletap", "back"})
        EXPECT_EQ(console.Execute(line), "ok") << line;
    EXPECT_EQ(frames, 3 + 10 + 3);
}

// A console waiting for its next line, or running a long command, stops on the signals a
// service manager or a terminal sends, and exits by itself.
TEST(ConsoleInput, SigtermAndSigintEndTheConsoleWhileItWaitsOrWorks) {
    struct Case {
        int signal;
        const char* before;  // the command the console is busy with, or none
    };
    for (const Case& c : {Case{SIGTERM, nullptr}, Case{SIGINT, nullptr}, Case{SIGTERM, "frames 5000000"}}) {
        SCOPED_TRACE(c.signal);
        TempDataDir data;
        int toGame[2], fromGame[2];
        ASSERT_EQ(::pipe(toGame), 0);
        ASSERT_EQ(::pipe(fromGame), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execl(KD_GAME_BINARY, KD_GAME_BINARY, "--headless", "--console", "--data", data.str().c_str(),
                    nullptr);
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        // One answer first: from then on the game has its signal handlers.
        const std::string first = "frames 1\n";
        ASSERT_EQ(::write(toGame[1], first.data(), first.size()), ssize_t(first.size()));
        char answer[4] = {};
        ASSERT_EQ(::read(fromGame[0], answer, 3), 3);
        EXPECT_STREQ(answer, "ok\n");
        if (c.before) {
            const std::string line = std::string(c.before) + "\n";
            ASSERT_EQ(::write(toGame[1], line.data(), line.size()), ssize_t(line.size()));
            ::usleep(300 * 1000);  // well into the command
        }
        ::kill(pid, c.signal);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 100 && done == 0; ++i) {  // up to 10 s
            done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0) ::usleep(100 * 1000);
        }
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ::close(toGame[1]);
        ::close(fromGame[0]);
        EXPECT_EQ(done, pid) << "the console ignored the signal";
        EXPECT_TRUE(WIFEXITED(status));
    }
}

}  // namespace
