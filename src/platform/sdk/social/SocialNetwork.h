// The social-network layer the game talks to: the player's login, Graph-style requests (the
// player's name and picture, the per-application score store, friends' scores), invitations and
// link shares. One process-wide back end serves every caller.
//
// Nothing here waits. Every outcome comes back later to the caller's handler on the main thread,
// handed over by Update, which the front end calls once a frame; no handler ever runs inside the
// call that started it. With no back end installed nobody is ever logged in and every call
// fails with `kNotAvailable`, so a game without the social network runs as one whose player has
// never logged in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Form.h"

namespace social {

// The error of every call when no social network is configured.
inline constexpr const char* kNotAvailable = "the social network is not available";
// The error of a call that needs a logged-in player when there is none.
inline constexpr const char* kNotLoggedIn = "not logged in";

struct Result {
    std::string error;       // empty on success
    bool cancelled = false;  // the player closed a dialog or declined (not an error)
    std::string rawResult;   // the answer as it came: JSON text, or a picture's bytes
    bool HasError() const { return !error.empty(); }
};

using Callback = std::function<void(const Result&)>;

enum class Method { get, post };

// An invitation to friends to play the game.
struct AppRequest {
    std::string message;
    int maxRecipients = 0;  // 0: no limit
    std::string data;
    std::string title;
};

// A link to share on the player's page.
struct LinkShare {
    std::string contentUrl;
    std::string title;
    std::string description;
    std::string pictureUrl;
};

// While a desktop login waits for the player to confirm it on another device: the code to enter
// and the address to enter it at.
struct LoginPrompt {
    std::string userCode;
    std::string verificationUri;
};

class SocialNetwork {
public:
    SocialNetwork() = default;
    virtual ~SocialNetwork() = default;
    SocialNetwork(const SocialNetwork&) = delete;
    SocialNetwork& operator=(const SocialNetwork&) = delete;

    // False for the stand-in that serves when nothing is configured.
    virtual bool IsAvailable() const { return true; }
    virtual bool IsInitialized() const = 0;
    // Starts the back end; `done` follows (through Update).
    virtual void Init(std::function<void()> done) = 0;
    // The application came to the front; a back end may count it.
    virtual void ActivateApp() {}

    virtual bool IsLoggedIn() const = 0;
    // The logged-in player's id; empty when nobody is logged in.
    virtual std::string UserId() const = 0;
    // Asks the player to log in with these permissions. The result has an error when the login
    // failed, `cancelled` when the player declined; otherwise the player is logged in.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) = 0;
    virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions, Callback done) = 0;
    // The desktop login's code and address while it waits for the player.
    virtual std::optional<LoginPrompt> PendingLogin() const { return std::nullopt; }

    // A Graph request: `path` is the part after the base address, with its query ("/me?fields=id",
    // "me/photos"). The answer's body comes as it is in `rawResult`.
    virtual void Api(const std::string& path, Method method, const net::Form& params, Callback done) = 0;
    // Invites friends; the answer carries the invited friends' ids as "to" (comma-separated),
    // and none when the player sent nobody. `done` may be empty.
    virtual void SendAppRequest(const AppRequest& request, Callback done) = 0;
    // Shares a link; `cancelled` when the player did not post it.
    virtual void ShareLink(const LinkShare& share, Callback done) = 0;

    // The Graph base address, ending in "/": pictures are addressed under it.
    virtual std::string GraphBase() const = 0;

    // Once a frame on the main thread: moves the back end on by `unscaledSeconds` and hands
    // over the outcomes that arrived, in order.
    void Update(float unscaledSeconds);

protected:
    // Queues `result` for `done`; it is handed over at the next Update (an empty handler drops it).
    void Deliver(Callback done, Result result);
    virtual void Advance(float /*unscaledSeconds*/) {}

private:
    struct Pending {
        Callback done;
        Result result;
    };
    std::vector<Pending> pending_;
};

// Installs the back end every caller uses from now on (nullptr: none).
void SetBackend(std::unique_ptr<SocialNetwork> backend);
// The installed back end; without one, a stand-in that is never logged in and fails every call.
SocialNetwork& Backend();
void Update(float unscaledSeconds);

}  // namespace social
