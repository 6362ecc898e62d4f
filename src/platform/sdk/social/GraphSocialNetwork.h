// The desktop back end: Graph-style HTTP requests to a base address that is a setting, through
// the game's HTTP client.
//
// Logging in: with an access token from the settings the player is logged in as soon as the
// token's owner is known ("me?fields=id"); without one, a device login: the back end asks
// "device/login" for a code, shows it through PendingLogin (the game puts it on the screen with
// the address to enter it at) and asks "device/login_status" at the interval the server names
// until the player has confirmed, declined, or the code has expired.
//
// Invitations go as a POST of "me/apprequests", link shares as a POST of "me/feed"; a share
// whose answer names no post ("id") was not posted (cancelled).
//
// The access token is sent only in the Authorization header and is never logged, shown or stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/sdk/social/SocialNetwork.h"

namespace social {

struct GraphSettings {
    std::string baseUrl;  // e.g. "http://127.0.0.1:8090/"; a missing final "/" is added
    std::string appId;
    std::string accessToken;  // empty: the device login
    int timeoutMs = 10000;    // each request
};

class GraphSocialNetwork final : public SocialNetwork {
public:
    GraphSocialNetwork(GraphSettings settings, std::unique_ptr<net::HttpClient> http);
    ~GraphSocialNetwork() override;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    bool IsLoggedIn() const override { return !token_.empty() && !userId_.empty(); }
    std::string UserId() const override { return userId_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions, Callback done) override;
    std::optional<LoginPrompt> PendingLogin() const override;
    void Api(const std::string& path, Method method, const net::Form& params, Callback done) override;
    void SendAppRequest(const AppRequest& request, Callback done) override;
    void ShareLink(const LinkShare& share, Callback done) override;
    std::string GraphBase() const override { return settings_.baseUrl; }

    net::HttpClient& http() { return *http_; }

protected:
    void Advance(float unscaledSeconds) override;

private:
    struct Open;
    struct Login;

    std::string Url(const std::string& path) const;
    net::HttpOptions Options(bool withToken) const;
    void Send(net::HttpRequestPtr request, std::function<void(const net::HttpRequest&)> then);
    void StartLogin(const std::vector<std::string>& permissions, Callback done);
    void LearnUser(std::string token, Callback done);
    void EndLogin(Result result);
    void PollLoginStatus();

    GraphSettings settings_;
    std::unique_ptr<net::HttpClient> http_;
    bool initialized_ = false;
    std::string token_;
    std::string userId_;
    std::vector<std::unique_ptr<Open>> open_;
    std::unique_ptr<Login> login_;
};

}  // namespace social
