// Run proofs end to end on loopback: the game records an autopilot run and posts its proof, the
// server plays it again and accepts it; the same replay with an input changed or its score
// raised is rejected with the reason; a hundred proofs on PostgreSQL are shared out among four
// verifier processes with none taken twice. And the lists that show or mark proven scores.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "ScoredTestSupport.h"
#include "scored/ProofQueue.h"
#include "sim/RunProof.h"

namespace scored::testing {
namespace {

using namespace std::chrono_literals;

// A kestrovan-scored process; its log (at warn) goes to a file.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        log_ = TempDir() + "/server.log";
        args.insert(args.begin(), {KD_SCORED_BINARY, "--log-level", "warn", "--rate-limit", "0"});
        pid_ = Spawn(args, log_);
        // The first line names the port the server took.
        for (int i = 0; i < 3000 && port_ == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            std::ifstream in(log_);
            std::string line;
            if (std::getline(in, line) && line.find("serving on 127.0.0.1:") != std::string::npos)
                port_ = std::uint16_t(std::atoi(line.c_str() + line.find("127.0.0.1:") + 10));
        }
    }
    ~ServerProcess() { Stop(); }
    int Stop() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, &status_, 0);
        pid_ = 0;
        return status_;
    }
    std::uint16_t Port() const { return port_; }

    static pid_t Spawn(const std::vector<std::string>& args, const std::string& log) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::FILE* f = std::fopen(log.c_str(), "w");
            if (f) ::dup2(::fileno(f), STDERR_FILENO);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

private:
    std::string log_;
    pid_t pid_ = 0;
    int status_ = 0;
    std::uint16_t port_ = 0;
};

struct Recorded {
    std::string file;
    std::string replay;  // the file's text
    std::int64_t score = 0;
    std::uint64_t hash = 0;
    std::string gameErr;  // what the game said on stderr
};

// The autopilot plays one run from a fresh record, recorded to a file unless `toFile` is false
// (and its proof posted to `server`, when given).
Recorded RecordRun(const std::string& server = {}, bool toFile = true) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Recorded r;
    const std::string dir = TempDir();
    r.file = dir + "/run.replay";
    std::string command = std::string(KD_GAME_BINARY) + " --headless --autoplay --runs 1 --seed 7" +
                          " --now 2026-12-22T10:00:00 --device-id 0123456789abcdef0123 --data " + dir +
                          "/data" + (toFile ? " --record " + r.file : std::string()) + " 2>" + dir +
                          "/game.err";
    if (!server.empty()) command += " --score-server " + server;
    std::FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        out.append(buffer, n);
    ::pclose(p);
    std::smatch m;
    if (std::regex_search(out, m, std::regex("run 1 score=(\\d+) .* hash=([0-9a-f]{16})"))) {
        r.score = std::stoll(m[1]);
        r.hash = std::stoull(m[2], nullptr, 16);
    }
    std::ifstream in(r.file);
    std::ostringstream text;
    text << in.rdbuf();
    r.replay = text.str();
    std::ifstream err(dir + "/game.err");
    std::ostringstream e;
    e << err.rdbuf();
    r.gameErr = e.str();
    return r;
}

// `replay` as the game puts it in a proof: named for the device whose score it proves.
std::string OnDevice(std::string replay, const std::string& device) {
    const std::size_t end = replay.rfind("end ");
    if (end == std::string::npos) return replay + "\ndevice " + device + "\n";
    return replay.insert(end, "device " + device + "\n");
}

sim::RunProof ProofOf(const std::string& replay, std::int64_t score, std::uint64_t hash,
                      const std::string& table = "useKestrovan",
                      const std::string& device = "proof-test-device") {
    sim::RunProof p;
    p.build = std::string(sim::BuildVersion());
    p.content = std::string(sim::ContentHash());
    p.table = table;
    p.idUser = "proof-test-device";
    p.name = "Tester";
    p.avatar = "Null";
    p.country = "FR";
    p.score = score;
    p.hash = hash;
    p.replay = sim::CompressReplay(device.empty() ? replay : OnDevice(replay, device));
    return p;
}

Answer PostProof(std::uint16_t port, const sim::RunProof& p) {
    return Post(port, "/ProofKV.php", FormOf({{"proof", sim::EncodeBase64Url(sim::EncodeProof(p))}}));
}

// The proof's id from a "Queued N" answer.
std::int64_t QueuedId(const Answer& a) {
    return a.body.rfind("Queued ", 0) == 0 ? std::stoll(a.body.substr(7)) : -1;
}

// Its state once a verifier is done with it (a bound for a stuck verifier, not a speed check).
std::string Verdict(std::uint16_t port, std::int64_t id) {
    for (int i = 0; i < 12000; ++i) {
        const std::string s = Post(port, "/ProofStateKV.php", "id=" + std::to_string(id)).body;
        if (s != "queued" && s != "taken") return s;
        std::this_thread::sleep_for(20ms);
    }
    return "still waiting";
}

TEST(Proofs, TheGamePostsTheProofOfARecordedRunAndTheServerAcceptsIt) {
    const std::string db = TempDir() + "/scores.db";
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", db, "--proven-lists", "on"});
    ASSERT_NE(server.Port(), 0);
    // A score posted with no proof never reaches a list that shows proven scores only.
    ASSERT_EQ(Post(server.Port(), "/PostScoreKV.php",
                   "table=useKestrovan&idUser=cheater-device&name=Cheat&score=5000000")
                  .body,
              "Done");

    const Recorded run = RecordRun("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    ASSERT_GT(run.score, 0) << run.gameErr;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.gameErr, m, std::regex("proof: Queued (\\d+)"))) << run.gameErr;
    EXPECT_EQ(Verdict(server.Port(), std::stoll(m[1])), "accepted");

    const std::string world = Post(server.Port(), "/GetScoreKV.php", "table=useKestrovan").body;
    EXPECT_NE(world.find(";" + std::to_string(run.score) + "\n"), std::string::npos) << world;
    EXPECT_EQ(world.find("Cheat"), std::string::npos) << world;
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Proofs, APlainSessionWithAScoreServerPostsItsProofWithTheServersAnswers) {
    const std::string db = TempDir() + "/scores.db";
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", db, "--proven-lists", "on"});
    ASSERT_NE(server.Port(), 0);
    // The missions and challenge of the day come from the server and change the run; the proof
    // carries them, so its replay plays the same run.
    const Recorded run = RecordRun("http://127.0.0.1:" + std::to_string(server.Port()) + "/", false);
    ASSERT_GT(run.score, 0) << run.gameErr;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.gameErr, m, std::regex("proof: Queued (\\d+)"))) << run.gameErr;
    EXPECT_EQ(Verdict(server.Port(), std::stoll(m[1])), "accepted");
    const std::string marked = Post(server.Port(), "/GetScoreMarkKV.php", "table=useKestrovan").body;
    EXPECT_NE(marked.find(";" + std::to_string(run.score) + ";1\n"), std::string::npos) << marked;
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Proofs, AChangedInputARaisedScoreOrAnotherBuildIsRefusedWithItsReason) {
    const Recorded run = RecordRun();
    ASSERT_GT(run.score, 0) << run.gameErr;
    const std::string db = TempDir() + "/scores.db";
    ServerProcess server({"--listen", "127.0.0.1:0", "--db", db, "--proof-max-frames", "100000"});
    ASSERT_NE(server.Port(), 0);

    // One swipe half way through the run turned the other way: its first step mirrored.
    std::string changed = run.replay;
    const std::size_t at = changed.find("\nmove ", changed.size() / 2) + 1;
    ASSERT_NE(at, 0u);
    const std::size_t end = changed.find('\n', at);
    long frame = 0;
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(changed.c_str() + at, "move %ld %f %f", &frame, &x, &y), 3);
    char mirrored[64];
    std::snprintf(mirrored, sizeof mirrored, "move %ld %g %g", frame, 480.0 - x, 1000.0 - y);
    changed.replace(at, end - at, mirrored);

    const struct {
        sim::RunProof proof;
        std::string verdict;
    } cases[] = {
        {ProofOf(run.replay, run.score, run.hash), "accepted"},
        {ProofOf(changed, run.score, run.hash), "rejected;the replay's last run ends on score "},
        {ProofOf(run.replay, run.score + 1000, run.hash),
         "rejected;the replay's last run ends on score " + std::to_string(run.score)},
        {ProofOf("kestrovan-replay 1\nseed 1\nend 100001\n", 10, 1),
         "rejected;the replay is 100001 frames long"},
        {ProofOf("kestrovan-replay 1\nseed 1\nend 10\n", 10, 1), "rejected;no run ends in the replay"},
        {ProofOf("not a replay", 10, 1), "rejected;the replay cannot be read"},
        // One player's run posted as another's score, and a replay that names no device.
        {ProofOf(run.replay, run.score, run.hash, "useKestrovan", "someone-else"),
         "rejected;the replay was played on device "},
        {ProofOf(run.replay, run.score, run.hash, "useKestrovan", ""),
         "rejected;the replay does not name the device it was played on"},
    };
    std::vector<std::int64_t> ids;
    for (const auto& c : cases) {
        const Answer a = PostProof(server.Port(), c.proof);
        EXPECT_EQ(a.status, 202) << a.body;
        ids.push_back(QueuedId(a));
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string verdict = Verdict(server.Port(), ids[i]);
        EXPECT_EQ(verdict.substr(0, cases[i].verdict.size()), cases[i].verdict) << i << ": " << verdict;
    }

    sim::RunProof other = ProofOf(run.replay, run.score, run.hash);
    other.build = "0.0.1";
    const Answer refused = PostProof(server.Port(), other);
    EXPECT_EQ(refused.status, 409);
    EXPECT_NE(refused.body.find("Unknown build: build 0.0.1"), std::string::npos) << refused.body;
    EXPECT_EQ(PostProof(server.Port(), ProofOf(run.replay, run.score, run.hash, "bad table")).status, 400);
    EXPECT_EQ(Post(server.Port(), "/ProofKV.php", "proof=not*base64").status, 400);
    EXPECT_EQ(server.Stop(), 0);

    // Rejected proofs are kept, with their replay and reason.
    auto queue = OpenSqliteProofQueue(db);
    const auto kept = queue->Status(ids[2]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->state, ProofState::rejected);
    EXPECT_EQ(kept->takes, 1);
}

TEST(Proofs, AReplayPastItsTimeIsStoppedAndRejected) {
    const std::string db = TempDir() + "/scores.db";
    ServerProcess server(
        {"--listen", "127.0.0.1:0", "--db", db, "--proof-max-frames", "10000000", "--proof-seconds", "1"});
    ASSERT_NE(server.Port(), 0);
    // Ten million frames on the menu: minutes of play.
    const Answer a = PostProof(server.Port(), ProofOf("kestrovan-replay 1\nseed 1\nend 10000000\n", 10, 1));
    EXPECT_EQ(Verdict(server.Port(), QueuedId(a)), "rejected;the replay took longer than 1 s to play");
    EXPECT_EQ(server.Stop(), 0);
}

TEST(Proofs, AHundredProofsOnPostgresAreSharedByFourVerifiersWithNoneTakenTwice) {
    const std::string& conninfo = PostgresConninfo();
    if (conninfo.empty()) GTEST_SKIP() << "PostgreSQL is not installed";
    const Recorded run = RecordRun();
    ASSERT_GT(run.score, 0) << run.gameErr;

    auto store = OpenPostgresStore(conninfo);  // the tables
    auto queue = OpenPostgresProofQueue(conninfo);
    const std::string table = "tproofs_" + std::to_string(::getpid());
    std::vector<std::int64_t> ids;
    std::set<std::int64_t> real;
    for (int i = 0; i < 100; ++i) {
        // Every twenty-fifth is the recorded run; the others are short sessions with no run in them.
        const bool whole = i % 25 == 0;
        const sim::RunProof p =
            whole ? ProofOf(run.replay, run.score, run.hash, table)
                  : ProofOf("kestrovan-replay 1\nseed " + std::to_string(i) + "\nend 5\n", 10, 1, table);
        ids.push_back(queue->Add(p, 1798156800));
        if (whole) real.insert(ids.back());
    }
    std::vector<pid_t> workers;
    for (int w = 0; w < 4; ++w)
        workers.push_back(
            ServerProcess::Spawn({KD_SCORED_BINARY, "--verify", "--db", conninfo, "--log-level", "warn"},
                                 TempDir() + "/verifier.log"));

    std::map<std::string, int> byWorker;
    bool done = false;
    for (int i = 0; i < 15000 && !done; ++i) {
        std::this_thread::sleep_for(20ms);
        done = true;
        for (std::int64_t id : ids) {
            const auto s = queue->Status(id);
            if (!s || s->state == ProofState::queued || s->state == ProofState::taken) {
                done = false;
                break;
            }
        }
    }
    for (pid_t pid : workers) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_TRUE(done);
    int accepted = 0;
    for (std::int64_t id : ids) {
        const auto s = queue->Status(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->takes, 1) << id;
        ++byWorker[s->worker];
        if (real.count(id)) {
            EXPECT_EQ(s->state, ProofState::accepted) << s->reason;
            ++accepted;
        } else {
            EXPECT_EQ(s->state, ProofState::rejected);
            EXPECT_EQ(s->reason, "no run ends in the replay");
        }
    }
    EXPECT_EQ(accepted, 4);
    for (const auto& [worker, n] : byWorker)
        std::printf("verifier %s took %d\n", worker.c_str(), n);
}

// The lists with proven scores, on both back ends: the queue's verdicts written by hand.
class ProvenLists : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        store_ = OpenTestStore(GetParam());
        if (!store_) GTEST_SKIP() << "PostgreSQL is not installed";
        static int n = 0;
        table_ = "tp" + std::to_string(++n) + "_" + std::to_string(::getpid());
    }
    std::unique_ptr<ProofQueue> OpenQueue() {
        if (GetParam() == "postgresql") return OpenPostgresProofQueue(PostgresConninfo());
        return OpenSqliteProofQueue(store_->Describe().substr(7));  // "sqlite PATH"
    }
    // A proof accepted for `id` (of a build no verifier has, so only this test takes it).
    void Prove(ProofQueue& queue, const std::string& id, std::int64_t score, const std::string& country) {
        sim::RunProof p = ProofOf("r", score, 1, table_);
        p.idUser = id;
        p.name = "Proven " + id;
        p.country = country;
        p.build = "lists-test";
        queue.Add(p, 1);
        const auto job = queue.Take("test", 2, "lists-test", p.content);
        ASSERT_TRUE(job);
        queue.Finish(*job, true, "");
    }
    std::string List(std::uint16_t port, const std::string& script, const std::string& extra = {}) {
        return Post(port, script, "table=" + table_ + extra).body;
    }
    void Score(std::uint16_t port, const std::string& id, int score) {
        ASSERT_EQ(Post(port, "/PostScoreKV.php",
                       "table=" + table_ + "&idUser=" + id + "&name=" + id +
                           "&country=FR&score=" + std::to_string(score))
                      .body,
                  "Done");
    }
    std::unique_ptr<ScoreStore> store_;
    std::string table_;
};

TEST_P(ProvenLists, OnlyProvenScoresAreListedWhenSetAndTheMarkedListTellsThemApart) {
    auto queue = OpenQueue();
    ServiceSettings settings = TestServer::NoLimits();
    settings.provenLists = true;
    TestServer server(*store_, settings);
    server.Service().UseProofs(queue.get());
    const std::uint16_t port = server.Port();
    Score(port, "a", 500);
    Score(port, "b", 300);
    EXPECT_EQ(List(port, "/GetScoreKV.php"), "null");  // nothing is proven yet (and now cached)
    Prove(*queue, "b", 300, "FR");
    Prove(*queue, "c", 200, "DE");  // proven with no score post of its own
    server.Service().ProvenChanged();
    EXPECT_EQ(List(port, "/GetScoreKV.php"), "b;Null;300\nProven c;Null;200\n");
    EXPECT_EQ(List(port, "/GetScoreCountryKV.php", "&country=FR"), "b;Null;300\n");

    ServiceSettings plain = TestServer::NoLimits();
    TestServer open(*store_, plain);
    open.Service().UseProofs(queue.get());
    EXPECT_EQ(List(open.Port(), "/GetScoreKV.php"), "a;Null;500\nb;Null;300\nProven c;Null;200\n");
    EXPECT_EQ(List(open.Port(), "/GetScoreMarkKV.php"), "a;Null;500;0\nb;Null;300;1\nProven c;Null;200;1\n");
    EXPECT_EQ(List(open.Port(), "/GetScoreMarkKV.php", "&country=DE"), "Proven c;Null;200;1\n");
    // A better score posted after the proof is not proven.
    Score(open.Port(), "b", 900);
    EXPECT_EQ(List(open.Port(), "/GetScoreMarkKV.php", "&country=FR"), "b;Null;900;0\na;Null;500;0\n");
}

TEST_P(ProvenLists, AJobWhoseVerifierIsGoneIsTakenAgainOnlyOnceItsTimeIsLongPast) {
    auto queue = OpenQueue();
    sim::RunProof p = ProofOf("r", 1, 1, table_);
    p.build = "retake-test-" + table_;
    const std::int64_t id = queue->Add(p, 100);
    const auto first = queue->Take("gone", 100, p.build, p.content, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, id);
    EXPECT_FALSE(queue->Take("other", 150, p.build, p.content, 100));  // taken at 100: not before
    const auto again = queue->Take("other", 400, p.build, p.content, 101);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
    queue->Finish(*again, false, "why");
    const auto status = queue->Status(id);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->takes, 2);
    EXPECT_EQ(status->worker, "other");
    EXPECT_EQ(status->reason, "why");
    EXPECT_FALSE(queue->Take("third", 10000, p.build, p.content, 9000));  // a verdict is final
}

INSTANTIATE_TEST_SUITE_P(Backends, ProvenLists, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scored::testing
