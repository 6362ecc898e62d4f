// The proof of a run that beat the player's best, posted to the score server's "ProofKV.php"
// beside the score post: the session's recording up to the end of that run (its inputs and the
// server's answers), named for the device that played it, compressed, with the run's score and
// state hash. Its own HTTP client, so what the server answers never reaches the game (a
// session must play again the same).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "app/Session.h"
#include "platform/net/HttpClient.h"

namespace app {

class ProofPoster {
public:
    // `serverBase` as --score-server gives it ("http://host:port/").
    explicit ProofPoster(const std::string& serverBase);
    ~ProofPoster();

    // Posts the proof of `run`, which ended on the last frame of `recording` so far.
    void Post(const Replay& recording, long endFrame, const RunResult& run);
    // Once a frame: moves the posts on, and notes their answers on stderr.
    void Poll();
    // Before the session ends: until every post is answered (each has its own time limit).
    void Drain();

private:
    std::string url_;
    std::unique_ptr<net::HttpClient> client_;
    std::vector<net::HttpRequestPtr> posts_;
};

}  // namespace app
