// Settings from the config file and the flags, the operator's catalogues, and the program
// itself: its help, a clean stop on SIGTERM with the posts on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ScoredTestSupport.h"
#include "scored/DailyCatalogue.h"
#include "scored/Settings.h"

namespace scored::testing {
namespace {

// Tests the server's settings parser, its daily catalogue reader and the built program itself. The
// parser and catalogue tests hand in arguments or text and compare the result, or look for a
// fragment in the message of the exception. The program tests run the binary at KD_SCORED_BINARY
// as a child process, one through fork and exec with its stderr on a pipe, the other through
// popen. The SIGTERM test needs its order: learn the port from the log, post, signal, wait for the
// exit, then open the database.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the path is handed back.
    std::ofstream(path) << text;
    return path;
}

TEST(Settings, FlagsOverrideTheConfigFile) {
    const std::string dir = TempDir();
    const std::string config =
        WriteFile(dir, "scored.conf",
                  "# a comment\nlisten = 0.0.0.0:9000\nrate-limit = 5\n"
                  "database = postgresql://scores@db.internal/scores\nlog-level = warn\n");
    // --rate-limit stands before --config here and still wins over the file's 5, so precedence
    // does not follow the order of the arguments. Both spellings of a flag are covered, "--name
    // value" and "--name=value".
    const Settings s = ParseSettings({"--rate-limit", "7.5", "--config", config, "--log-level=debug"});
    EXPECT_EQ(s.listenHost, "0.0.0.0");
    EXPECT_EQ(s.listenPort, 9000);
    EXPECT_EQ(s.service.rateLimit, 7.5);
    EXPECT_EQ(s.logLevel, LogLevel::debug);
    EXPECT_TRUE(s.UsesPostgres());
    // The brackets keep the colons of an IPv6 address apart from the port and are not part of the
    // stored host.
    EXPECT_EQ(ParseSettings({"--listen", "[::1]:8081"}).listenHost, "::1");
    EXPECT_EQ(ParseSettings({"--data-dir", "/srv/kd"}).SqlitePath(), "/srv/kd/scores.db");
    // The day served, as days since 1970: leap days and the turn of a century counted.
    EXPECT_EQ(ParseSettings({"--today", "1970-01-01"}).service.today, 0);
    // 2000 is a leap year although it ends a century: 10957 days up to 1 January, then 31 + 29,
    // make 11017. Without 29 February it would be 11016.
    EXPECT_EQ(ParseSettings({"--today", "2000-03-01"}).service.today, 11017);
    EXPECT_EQ(ParseSettings({"--today", "2026-12-25"}).service.today, 20812);
    EXPECT_FALSE(ParseSettings({}).service.today);
}

TEST(Settings, MistakesNameTheSettingAndTheLine) {
    const std::string dir = TempDir();
    // Pairs of arguments and a fragment of the expected message. A fragment is enough because the
    // full text can hold the temp folder's path, as it does before "bad.conf:2".
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--colour", "red"}, "unknown setting \"colour\""},
        {{"--max-score", "lots"}, "max-score: want a whole number"},
        {{"--listen", "8081"}, "listen: want HOST:PORT"},
        {{"--cache", "maybe"}, "cache: want on or off"},
        {{"--store-link", "http://a\r\nSet-Cookie: x"}, "store-link"},
        {{"--rate-limit"}, "--rate-limit needs a value"},
        {{"--config", WriteFile(dir, "bad.conf", "listen = 127.0.0.1:1\nnonsense\n")},
         "bad.conf:2: want key = value"},
        {{"--config", dir + "/missing.conf"}, "cannot read the config file"},
        {{"--today", "2026-13-01"}, "today: want a date YYYY-MM-DD"},
        {{"--today", "tomorrow"}, "today: want a date YYYY-MM-DD"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        try {
            ParseSettings(args);
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(DailyCatalogue, AnOperatorFileReplacesTheShippedOneAndBadLinesAreNamed) {
    // The heading comment and the empty line are skipped and "# boards" is cut off its line, which
    // leaves two entries, M0 and M1.
    const auto missions = DailyCatalogue::FromText(DailyCatalogue::Kind::missions,
                                                   "# kind;count;reward;amount\n"
                                                   "1;20;1;3\n\n2;15;2;1 # boards\n",
                                                   "m.txt");
    // The answer is the date, the entry's index and the entry's own fields. The day number modulo
    // the two entries picks the index, so 20812 gives 0 and the next day gives 1; adding 86399
    // reaches the last second of the same day.
    EXPECT_EQ(missions.ForDay(1798156800), "20261225;M0;1;20;1;3");  // day 20812 is even
    EXPECT_EQ(missions.ForDay(1798156800 + 86399), "20261225;M0;1;20;1;3");
    EXPECT_EQ(missions.ForDay(1798156800 + 86400), "20261226;M1;2;15;2;1");
    const auto words =
        DailyCatalogue::FromText(DailyCatalogue::Kind::challenges, "DASH;0;500,1000\n", "c.txt");
    EXPECT_EQ(words.ForDay(0), "19700101;C0;DASH;0;500,1000");
    // One second before 1970 belongs to 31 December 1969. The division into days must round down,
    // as rounding toward zero would give day 0 and the wrong date.
    EXPECT_EQ(words.ForDay(-1), "19691231;C0;DASH;0;500,1000");

    const std::vector<std::tuple<DailyCatalogue::Kind, std::string, std::string>> bad = {
        {DailyCatalogue::Kind::missions, "1;20;1;3\n1;0;1;3\n", "m:2: the count"},
        {DailyCatalogue::Kind::missions, "1;20;5;3\n", "m:1: the reward kind"},
        {DailyCatalogue::Kind::missions, "5;20;1;3\n", "m:1: the mission kind"},
        {DailyCatalogue::Kind::missions, "1;20;1\n", "m:1: want kind;count"},
        {DailyCatalogue::Kind::missions, "# nothing\n", "m: no entries"},
        {DailyCatalogue::Kind::challenges, "dash;0;1,2\n", "m:1: the word may hold only"},
        {DailyCatalogue::Kind::challenges, ";0;1,2\n", "m:1: the word must have"},
        {DailyCatalogue::Kind::challenges, "DASH;0;9,2\n", "m:1: the reward range"},
        {DailyCatalogue::Kind::challenges, "DASH;0;5\n", "m:1: the reward range"},
    };
    for (const auto& [kind, text, message] : bad) {
        SCOPED_TRACE(text);
        try {
            DailyCatalogue::FromText(kind, text, "m");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(Program, StopsCleanlyOnSigtermWithThePostsOnDisk) {
    const std::string dir = TempDir();
    // The test does not create "nested" itself; the program has to make the folder before it can
    // open the database.
    const std::string db = dir + "/nested/scores.db";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The closing
        // null needs its cast because execl is variadic and expects a char pointer there.
        execl(KD_SCORED_BINARY, KD_SCORED_BINARY, "--listen", "127.0.0.1:0", "--db", db.c_str(),
              "--log-level", "info", static_cast<char*>(nullptr));
        // Reached when exec fails. _exit leaves the child without running the exit handlers and
        // stream flushes copied from the test program.
        _exit(127);
    }
    // The parent must give up its own write end, or the reads below would never see the end of the
    // pipe once the child has gone.
    close(out[1]);
    // The first line names the port the server took.
    std::string log;
    char c;
    while (log.find('\n') == std::string::npos && read(out[0], &c, 1) == 1)
        log += c;
    const std::size_t at = log.find("serving on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << log;
    const auto port = std::uint16_t(std::atoi(log.c_str() + at + 21));
    EXPECT_EQ(Post(port, "/PostScoreKV.php", "table=tq&idUser=0123456789abcdef&name=Sam&score=42").body,
              "Done");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED tells a normal exit from a death by the signal itself, so this passes when the
    // program handled SIGTERM and returned 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        log.append(buffer, std::size_t(n));
    close(out[0]);
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos) << "the device id is never logged";

    // Opened after the process has ended, so the row can come from the file alone and not from the
    // server's memory.
    auto store = OpenSqliteStore(db);
    RankingQuery q;
    q.table = "tq";
    const auto rows = store->Ranking(q);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Sam");
}

TEST(Program, HelpListsTheSettings) {
    const std::string command = std::string(KD_SCORED_BINARY) + " --help";
    FILE* p = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    // popen captures stdout, so the help has to be printed there. Reading to the end before pclose
    // keeps the child from being cut off while it writes.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(pclose(p), 0);
    for (const char* key :
         {"listen", "database", "data-dir", "log-level", "rate-limit", "max-score", "cache-ttl-ms"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace scored::testing
