/*
 * Answers social-network calls from outcomes held in memory. Requests, invitations and shares are
 * recorded before the login check, so a test also sees those refused with kNotLoggedIn. Outcomes
 * go through the base class's Deliver, so no handler runs until a later Update.
 */
#include "platform/sdk/social/ScriptedSocialNetwork.h"

#include <utility>

namespace social {

std::vector<ScriptedSocialNetwork::ApiCall> ScriptedSocialNetwork::CallsTo(const std::string& path) const {
    std::vector<ApiCall> out;
    for (const ApiCall& c : apiCalls)
        if (c.path == path) out.push_back(c);
    return out;
}

void ScriptedSocialNetwork::Init(std::function<void()> done) {
    initialized_ = true;
    if (done) Deliver([done](const Result&) { done(); }, {});
}

void ScriptedSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>&, Callback done) {
    ++logins;
    // Copied at the call, so changing loginOutcome before the next Update affects only later
    // logins; loginUserId is read on delivery.
    Result outcome = loginOutcome;
    // The player is logged in from the moment the outcome arrives, as with a real login.
    Deliver(
        [this, outcome, done = std::move(done)](const Result& r) {
            // Set before the handler runs, so the handler already sees the new UserId(); the
            // wrapper also completes the login when `done` is empty.
            if (!outcome.HasError() && !outcome.cancelled) userId_ = loginUserId;
            if (done) done(r);
        },
        outcome);
}

void ScriptedSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>&, Callback done) {
    Deliver(std::move(done), {});
}

void ScriptedSocialNetwork::Api(const std::string& path, Method method, const net::Form& params,
                                Callback done) {
    apiCalls.push_back({path, method, params});
    if (!IsLoggedIn()) return Deliver(std::move(done), {kNotLoggedIn, false, {}});
    // The match is exact: an answer stored under "me" does not serve "/me".
    auto it = answers.find(path);
    Deliver(std::move(done),
            it != answers.end() ? it->second : Result{"no answer scripted for " + path, false, {}});
}

void ScriptedSocialNetwork::SendAppRequest(const AppRequest& request, Callback done) {
    appRequests.push_back(request);
    if (!IsLoggedIn()) return Deliver(std::move(done), {kNotLoggedIn, false, {}});
    Deliver(std::move(done), appRequestOutcome);
}

void ScriptedSocialNetwork::ShareLink(const LinkShare& share, Callback done) {
    shares.push_back(share);
    if (!IsLoggedIn()) return Deliver(std::move(done), {kNotLoggedIn, false, {}});
    Deliver(std::move(done), shareOutcome);
}

}  // namespace social
