// The day's mission and challenge word in the whole game, headless through the console, against
// the real score server on loopback: fetched and taken, laid on the track and counted in a played
// run, paid once and not offered again that day, a new one the next day; the server down, silent
// or answering what the game cannot act on leaves the menu working with nothing today. The
// dialogs and the run panels are kept as screenshots.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ConsoleSession.h"
#include "LiveConsole.h"

namespace {

const std::string kMissionsBox = "ContainMainGame/Dialogs/MissionsBox";
const std::string kChallengeBox = "ContainMainGame/Dialogs/ChallengeBox";
const std::string kMissionsEmpty = kMissionsBox + "/Panel/Well/TextNoContent";
const std::string kChallengeEmpty = kChallengeBox + "/Panel/Well/TextNoContent";

// kestrovan-scored on a free loopback port, serving `day`'s entries of the given catalogues.
class ScoreServer {
public:
    ScoreServer(const std::filesystem::path& dir, const std::string& day, const std::string& missions,
                const std::string& challenges) {
        std::ofstream(dir / "missions.txt") << missions;
        std::ofstream(dir / "challenges.txt") << challenges;
        int err[2];
        if (::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(err[1], 2);
            const std::string m = (dir / "missions.txt").string(), c = (dir / "challenges.txt").string(),
                              d = dir.string();
            ::execl(KD_SCORED_BINARY, KD_SCORED_BINARY, "--listen", "127.0.0.1:0", "--data-dir", d.c_str(),
                    "--today", day.c_str(), "--missions", m.c_str(), "--challenges", c.c_str(), "--log-level",
                    "warn", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(err[1]);
        // The first line names the port: "... serving on 127.0.0.1:PORT with ...".
        std::string line;
        char ch;
        while (::read(err[0], &ch, 1) == 1 && ch != '\n')
            line += ch;
        ::close(err[0]);
        const std::size_t at = line.find("127.0.0.1:");
        if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
    }
    ~ScoreServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback server that answers every request with a fixed body for each script, or never
// answers at all (`silent`). It stops by itself with the test.
class FixedServer {
public:
    FixedServer(std::string missions, std::string challenge, bool silent = false)
        : missions_(std::move(missions)), challenge_(std::move(challenge)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FixedServer() {
        stop_ = true;
        thread_.join();
        for (int c : open_)
            ::close(c);
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            if (silent_) {
                open_.push_back(c);  // held open, never answered
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            const std::string request(buffer, n > 0 ? std::size_t(n) : 0);
            const std::string& body =
                request.find("GetMissions.php") != std::string::npos ? missions_ : challenge_;
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    std::string missions_, challenge_;
    bool silent_;
    int fd_ = -1, port_ = 0;
    std::vector<int> open_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string Shot(const std::string& name) {
    std::filesystem::create_directories(KD_SCREENSHOT_DIR);
    return std::string(KD_SCREENSHOT_DIR) + "/" + name;
}

TEST(DailyOffers, AMissionIsTakenPlayedPaidOnceAndReplacedTheNextDay) {
    TempDataDir data;
    TempDataDir serverDir;
    const std::string missions = "0;2;1;3\n", words = "DASH;0;500,600\n";
    {
        ScoreServer server(serverDir.path, "2026-12-25", missions, words);
        ASSERT_GT(server.Port(), 0);
        {
            LiveConsole game(
                {"--data", data.str(), "--score-server", server.Url(), "--now", "2026-12-25T10:00:00"});
            ASSERT_TRUE(game.WaitFor("get dataMissionsUse", "20261225;M0;0;2;1;3", 10))
                << "taken without a tap";
            ASSERT_TRUE(game.WaitFor("get dataChallengeUse", "20261225;C0;DASH;0;500,600", 2));
            EXPECT_EQ(game("text " + kMissionsBox + "/Panel/Well/ParentContent/NumRequire"), "x2");
            EXPECT_EQ(game("text " + kChallengeBox + "/Panel/Well/ParentContent/TextValueText"), "DASH");
            EXPECT_EQ(game("get listTextRequire"), "D;A;S;H");
        }
        // The next start brings the mission in use; the autopilot plays until it is done (on a
        // course that meets two stars: most of the ground goes by under long flights).
        LiveConsole game({"--data", data.str(), "--score-server", server.Url(), "--now",
                          "2026-12-25T10:05:00", "--autoplay", "--seed", "3"});
        ASSERT_TRUE(game.WaitFor("get dataMissionsUse", "20261225;M0;0;2;1;3", 10));
        const int keys = game.Int("totalKey");
        bool counted = false;
        for (int i = 0; i < 1800 && game("get dataMissionsOld").empty(); ++i) {
            if (game("get runItemMissions") == "1" && game("get statusGame") == "play") {
                EXPECT_EQ(game("text ContainMainGame/ContainUIPlay/PanelMissions/TextMissions/TextMissions"),
                          "1/2");
                counted = true;
            }
            ASSERT_EQ(game("wait 0.5"), "ok");
        }
        ASSERT_EQ(game("get dataMissionsOld"), "20261225;M0;0;2;1;3") << "two stars within fifteen minutes";
        EXPECT_TRUE(counted) << "the panel counted the first star";
        EXPECT_EQ(game("get dataMissionsUse"), "");
        EXPECT_EQ(game.Int("totalKey"), keys + 3);
        EXPECT_EQ(game("store get SaveDataMissions").find("20261225"), std::string::npos);
        // Further runs that day: nothing more is paid and the dialog has nothing today.
        ASSERT_EQ(game("wait 60"), "ok");
        EXPECT_EQ(game("get dataMissionsUse"), "");
        EXPECT_EQ(game("get dataMissionsOld"), "20261225;M0;0;2;1;3");
    }
    {
        TempDataDir nextDir;
        ScoreServer server(nextDir.path, "2026-12-26", missions + "3;4;0;500\n", words);
        LiveConsole game(
            {"--data", data.str(), "--score-server", server.Url(), "--now", "2026-12-26T09:00:00"});
        EXPECT_TRUE(game.WaitFor("get dataMissionsUse", "20261226;M1;3;4;0;500", 10))
            << "a new day, a new one";
    }
}

// The word is spelled in its order within one run: a letter out of turn counts nothing, the
// last letter pays the reward once, and the word is not offered again that day.
TEST(DailyOffers, AWordIsSpelledInOrderInOneRunPaidOnceAndReplacedTheNextDay) {
    TempDataDir data;
    TempDataDir serverDir;
    // Two score boosters for "GO"; the track lays none, so the count shows the pay.
    const std::string missions = "0;2;1;3\n", words = "GO;4;2,3\n";
    {
        ScoreServer server(serverDir.path, "2026-12-25", missions, words);
        ASSERT_GT(server.Port(), 0);
        LiveConsole game({"--data", data.str(), "--score-server", server.Url(), "--now",
                          "2026-12-25T10:00:00", "--autoplay", "--seed", "2"});
        ASSERT_TRUE(game.WaitFor("get dataChallengeUse", "20261225;C0;GO;4;2,3", 10))
            << "taken without a tap";
        EXPECT_EQ(game("get listTextRequire"), "G;O");
        int boosters = 0;  // as last seen before the word was complete (a box after a run may add some)
        bool halfway = false;
        for (int i = 0; i < 3600 && game("get dataChallengeOld").empty(); ++i) {
            boosters = game.Int("totalScoreBooster");
            const std::string collected = game("get listTextColect");
            ASSERT_TRUE(collected.empty() || collected == "G" || collected == "G;O")
                << "collected out of order: " << collected;
            if (collected == "G" && game("get statusGame") == "play") {
                EXPECT_EQ(game("text ContainMainGame/ContainUIPlay/PanelChallenge/Content/Text"), "G");
                halfway = true;
            }
            ASSERT_EQ(game("wait 0.5"), "ok");
        }
        ASSERT_EQ(game("get dataChallengeOld"), "20261225;C0;GO;4;2,3") << "spelled within thirty minutes";
        EXPECT_TRUE(halfway) << "the panel showed the first letter collected";
        EXPECT_EQ(game("get dataChallengeUse"), "");
        EXPECT_EQ(game.Int("totalScoreBooster"), boosters + 2);
        EXPECT_EQ(game("store get SaveDataChallenge").find("20261225"), std::string::npos);
        // Further runs that day: the word is not offered again.
        ASSERT_EQ(game("wait 60"), "ok");
        EXPECT_EQ(game("get dataChallengeUse"), "");
        EXPECT_EQ(game("get dataChallengeOld"), "20261225;C0;GO;4;2,3");
    }
    {
        TempDataDir nextDir;
        ScoreServer server(nextDir.path, "2026-12-26", missions, words + "RUN;1;3,4\n");
        LiveConsole game(
            {"--data", data.str(), "--score-server", server.Url(), "--now", "2026-12-26T09:00:00"});
        EXPECT_TRUE(game.WaitFor("get dataChallengeUse", "20261226;C1;RUN;1;3,4", 10))
            << "a new day, a new word";
    }
}

// Both dialogs open on their empty state, and their button closes them taking nothing.
void ExpectNothingToday(LiveConsole& game) {
    for (const auto& [button, empty] : {std::pair{"ButtonMissionsClick", kMissionsEmpty},
                                        std::pair{"ButtonChallengeClick", kChallengeEmpty}}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(game(std::string("click ") + button), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
        EXPECT_EQ(game("find " + empty), "active");
        EXPECT_EQ(game("click ButtonApplyCancelClick"), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
    }
    EXPECT_EQ(game("get dataMissionsUse"), "");
    EXPECT_EQ(game("get dataChallengeUse"), "");
}

TEST(DailyOffers, NoServerASilentOneOrUnusableAnswersLeaveTheMenuWorkingWithNothingToday) {
    struct Case {
        const char* name;
        std::string missions, challenge;
        bool silent;
    };
    const std::vector<Case> cases = {
        {"silent past the time-out", "", "", true},
        {"null", "null", "null", false},
        {"kinds outside the lists", "A;B;7;3;1;5", "A;B;DASH;9;1,2", false},
        {"an empty word and a count of none", "A;B;1;0;1;5", "A;B;;0;1,2", false},
        {"ranges and digits that cannot be read", "A;B;1;3;1;99999999999", "A;B;DASH;0;9,2", false},
        {"a one-part range and a letter without a model", "A;B;1;3;1", "A;B;DAß;0;5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedServer server(c.missions, c.challenge, c.silent);
        TempDataDir data;
        LiveConsole game({"--data", data.str(), "--score-server", server.Url()});
        ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 20));
        ASSERT_EQ(game("wait 12"), "ok");  // past the dialogs' own limit
        EXPECT_EQ(game("get dataMissionsUse"), "");
        EXPECT_EQ(game("get dataChallengeUse"), "");
        ExpectNothingToday(game);
        ASSERT_EQ(game("set gameGuide NO"), "ok");
        ASSERT_EQ(game("click ClickPlayGame"), "ok");
        EXPECT_TRUE(game.WaitFor("get statusGame", "play", 5)) << "the menu still plays";
    }
    // Nobody listening at all.
    TempDataDir data;
    LiveConsole game({"--data", data.str(), "--score-server", "http://127.0.0.1:9/"});
    ASSERT_TRUE(game.WaitFor("find ContainMainGame/ContainUIMenu", "active", 20));
    ASSERT_EQ(game("wait 1"), "ok");
    ExpectNothingToday(game);
    EXPECT_EQ(game("get dataMissionsUse"), "");
}

TEST(DailyOffers, TheDialogsAndTheRunPanelsAreKeptAsScreenshots) {
    TempDataDir serverDir;
    ScoreServer server(serverDir.path, "2026-12-25", "4;8;2;2\n", "DASH;0;500,1000\n");
    for (const char* lang : {"English", "Arabic", "Japanese", "German", "Vietnamese"}) {
        SCOPED_TRACE(lang);
        TempDataDir data;
        LiveConsole game({"--data", data.str(), "--score-server", server.Url(), "--device-lang", lang});
        ASSERT_TRUE(game.WaitFor("get dataChallengeUse", "20261225;C0;DASH;0;500,1000", 10));
        ASSERT_EQ(game("click ButtonMissionsClick"), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
        EXPECT_EQ(game(std::string("screenshot ") + Shot(std::string("missions-dialog-") + lang + ".png")),
                  "ok");
        ASSERT_EQ(game("click ButtonCloseClick"), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
        ASSERT_EQ(game("click ButtonChallengeClick"), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
        EXPECT_EQ(game(std::string("screenshot ") + Shot(std::string("challenge-dialog-") + lang + ".png")),
                  "ok");
        if (std::string(lang) != "English") continue;
        ASSERT_EQ(game("click ButtonCloseClick"), "ok");
        ASSERT_EQ(game("wait 0.6"), "ok");
        ASSERT_EQ(game("set gameGuide NO"), "ok");
        ASSERT_EQ(game("click ClickPlayGame"), "ok");
        ASSERT_TRUE(game.WaitFor("get statusGame", "play", 5));
        ASSERT_EQ(game("wait 0.5"), "ok");
        // Half the word taken: the panel marks D and A.
        ASSERT_EQ(game("set listTextColect D;A"), "ok");
        ASSERT_EQ(game("set runItemMissions 3"), "ok");
        ASSERT_EQ(game("call UpdateValueChallenge"), "ok");
        ASSERT_EQ(game("call UpdateValueMissions"), "ok");
        ASSERT_EQ(game("frames 2"), "ok");  // the row lays the letters out after the frame
        EXPECT_EQ(game("find ContainMainGame/ContainUIPlay/PanelChallenge"), "active");
        EXPECT_EQ(game("text ContainMainGame/ContainUIPlay/PanelMissions/TextMissions/TextMissions"), "3/8");
        EXPECT_EQ(game("screenshot " + Shot("run-missions-challenge.png")), "ok");
    }
}

}  // namespace
