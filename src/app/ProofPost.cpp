/*
 * Cuts a copy of the session's recording down to one run, packs it with the run's result and sends
 * it off without waiting. Requests under way sit in `posts_`: Post adds to it, Poll takes out the
 * finished ones, and Drain repeats Poll until it is empty.
 */
#include "app/ProofPost.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/Modules.h"
#include "online/RankingList.h"
#include "online/ScoreServer.h"
#include "persistence/DeviceInfo.h"
#include "platform/net/NetworkClient.h"
#include "sim/RunProof.h"

namespace app {

ProofPoster::ProofPoster(const std::string& serverBase)
    : url_(serverBase + (serverBase.ends_with('/') ? "" : "/") + "ProofKV.php"),
      client_(net::MakeNetworkClient()) {}

ProofPoster::~ProofPoster() = default;

void ProofPoster::Post(const Replay& recording, long endFrame, const RunResult& run) {
    // Trimming works on a copy because the session goes on adding to the original.
    Replay upToRun = recording;
    upToRun.endFrame = endFrame;
    // Steps on `endFrame` itself stay. Later ones must go, since ReadReplay refuses a session that
    // ends before its last step.
    std::erase_if(upToRun.events, [endFrame](const ReplayEvent& e) { return e.frame > endFrame; });
    std::erase_if(upToRun.frameTimes, [endFrame](const auto& t) { return t.first > endFrame; });
    std::erase_if(upToRun.answers, [endFrame](const ReplayAnswer& a) { return a.frame > endFrame; });
    // The replay names the device whose score it proves.
    upToRun.device = persistence::Device().DeviceUniqueIdentifier();
    const std::string text = ReplayText(upToRun);
    sim::RunProof proof;
    proof.build = std::string(sim::BuildVersion());
    proof.content = std::string(sim::ContentHash());
    proof.table = std::string(online::kScoreTable);
    proof.idUser = persistence::Device().DeviceUniqueIdentifier();
    proof.name = Modules::fbName;
    proof.avatar = Modules::fbLinkAvatar.empty() ? std::string("Null") : Modules::fbLinkAvatar;
    const std::string country = online::StoredCountry();
    proof.country = country.empty() ? std::string("Null") : country;
    proof.score = run.score;
    proof.hash = run.hash;
    proof.replay = sim::CompressReplay(text);
    // Without a device identifier or a compressed replay nothing is sent, and nothing is queued
    // for Poll.
    if (proof.idUser == "Null" || proof.replay.empty()) return;
    std::fprintf(stderr, "proof: score %ld, replay %zu bytes, %zu compressed\n", run.score, text.size(),
                 proof.replay.size());
    net::HttpOptions options;
    options.timeoutMs = 30000;
    posts_.push_back(
        client_->Post(url_, {{"proof", sim::EncodeBase64Url(sim::EncodeProof(proof))}}, options));
}

void ProofPoster::Poll() {
    client_->Poll();
    // The test also does the reporting: a finished request is printed once and then erased, while
    // a pending one is kept.
    std::erase_if(posts_, [](const net::HttpRequestPtr& r) {
        if (!r->IsDone()) return false;
        if (r->HasError())
            std::fprintf(stderr, "proof: the post failed: %s %s\n", r->Error().c_str(), r->Text().c_str());
        else
            std::fprintf(stderr, "proof: %s\n", r->Text().c_str());
        return true;
    });
}

void ProofPoster::Drain() {
    while (!posts_.empty()) {
        Poll();
        // The pause keeps the wait from using a full core, and the second look at the list skips
        // it once the last answer is in.
        if (!posts_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace app
