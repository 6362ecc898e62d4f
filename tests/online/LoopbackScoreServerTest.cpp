// The score routines over the real HTTP client against a small server on loopback that speaks
// the score protocol: two devices post, and each finds the other among its rivals.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "online/LoadListEnemy.h"
#include "online/OnlineTestSupport.h"
#include "platform/net/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;

// Keeps the best score of each device in a map and answers in the line format the ranking reader
// expects. The handlers run on the HTTP library's own threads, so both take the mutex before they
// touch the map.
class ProtocolServer {
public:
    ProtocolServer() {
        server.Post("/PostScoreKV.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // A first post creates the entry with an empty name and a score of 0. Later posts with
            // the same idUser update it, so a device never appears twice.
            auto& best = scores[req.get_param_value("idUser")];
            best.first = req.get_param_value("name");
            // Keeps the best score: a post of 400 after one of 900 leaves 900.
            best.second = std::max(best.second, std::stoi(req.get_param_value("score")));
            res.set_content("Done", "text/plain");
        });
        server.Post("/GetScoreCountryKV.php", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            std::vector<std::pair<int, std::string>> rows;
            for (const auto& [id, entry] : scores)
                rows.emplace_back(entry.second, entry.first);
            // Sorting through reverse iterators puts the highest pair first. The score leads the
            // pair, so 900 for Ann comes before 400 for Bob; equal scores fall in descending order
            // of name.
            std::sort(rows.rbegin(), rows.rend());
            std::string body;
            for (const auto& [score, name] : rows)
                body += name + ";Null;" + std::to_string(score) + "\n";
            res.set_content(body.empty() ? "null" : body, "text/plain");
        });
        // The system picks a free port. Binding happens before the thread starts, so the port is
        // known to Base() as soon as the constructor ends.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server is listening, for up to 5000 sleeps of 1 ms, so the first request
        // does not meet a server that is still starting.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    ~ProtocolServer() {
        // Stopping makes the listening call return, which lets the join finish. Destroying a
        // thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::pair<std::string, int>> scores;
    int port = 0;
};

class LoopbackScores : public OnlineTest {
protected:
    void SetUp() override {
        // The base set-up installs the fake client, so it has to run before the next line puts the
        // real one in its place.
        OnlineTest::SetUp();
        Modules::httpClient = &client;
        Modules::SetServerBase(server.Base());
        Modules::countryEnemy = 1;
        loader = engine::CreateObject("ListResources")->AddComponent<LoadListEnemy>();
    }
    // Frames until the condition holds, on the wall clock as well as the game's, for at most 5 s.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            // Polling comes before the frame so that a finished answer is seen in the same round.
            // The condition is tested after both, so at least one frame runs even if it already
            // held.
            client.Poll();
            world.Frame(kFrame);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    void PlayAs(const std::string& id, const std::string& name, float best) {
        device.id = id;
        Modules::fbName = name;
        Modules::totalScore = best;
        loader->CallStart();
    }

    // Members are destroyed in reverse order, so the client goes while the server is still
    // running, and the server stops last.
    ProtocolServer server;
    net::CurlHttpClient client;
    LoadListEnemy* loader = nullptr;
};

TEST_F(LoopbackScores, TwoDevicesPostAndEachFindsTheOtherAsARival) {
    PlayAs("device-ann-0000", "Ann", 900);
    ASSERT_TRUE(RunUntil([&] { return !Modules::fbNameEnemy.empty(); }));
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Ann"});  // her own best, equal

    PlayAs("device-bob-0000", "Bob", 400);
    // Waits for two names, because a list that is merely not empty could still be the one left
    // from Ann's run.
    ASSERT_TRUE(RunUntil([&] { return Modules::fbNameEnemy.size() == 2; }));
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 400}));
}

TEST_F(LoopbackScores, AServerThatIsNotThereLeavesTheRunWithoutRivals) {
    Modules::SetServerBase("http://127.0.0.1:1/");
    PlayAs("device-ann-0000", "Ann", 900);
    // An empty list with nothing in flight can be true before any request has left. Requiring more
    // than one second of game time gives the post a chance to go out and fail first.
    EXPECT_TRUE(RunUntil(
        [&] { return client.InFlight() == 0 && Modules::fbNameEnemy.empty() && engine::Time::time > 1; }));
    EXPECT_FALSE(loader->statusPost);
}

}  // namespace
