// The tests' back end: logins, Graph answers by path, invitations and shares end as the test
// scripts them, and every call is recorded. Outcomes arrive at the next Update, as with a real
// back end.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/social/SocialNetwork.h"

namespace social {

class ScriptedSocialNetwork final : public SocialNetwork {
public:
    struct ApiCall {
        std::string path;
        Method method;
        net::Form params;
    };

    // The next login's outcome; the player is logged in as `loginUserId` when it succeeds.
    Result loginOutcome;
    std::string loginUserId = "10001";
    // Answers by path; a path with none fails with "no answer scripted for <path>".
    std::map<std::string, Result> answers;
    Result appRequestOutcome;  // e.g. rawResult {"request":"1","to":"7,8"}
    Result shareOutcome;       // e.g. cancelled = true
    std::string graphBase = "https://graph.test/";

    std::vector<ApiCall> apiCalls;
    std::vector<AppRequest> appRequests;
    std::vector<LinkShare> shares;
    int logins = 0;
    int activations = 0;

    void LogInNow(std::string userId) { userId_ = std::move(userId); }
    void LogOut() { userId_.clear(); }
    // The calls to one path, oldest first.
    std::vector<ApiCall> CallsTo(const std::string& path) const;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override { ++activations; }
    bool IsLoggedIn() const override { return !userId_.empty(); }
    std::string UserId() const override { return userId_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions, Callback done) override;
    void Api(const std::string& path, Method method, const net::Form& params, Callback done) override;
    void SendAppRequest(const AppRequest& request, Callback done) override;
    void ShareLink(const LinkShare& share, Callback done) override;
    std::string GraphBase() const override { return graphBase; }

private:
    bool initialized_ = false;
    std::string userId_;
};

}  // namespace social
