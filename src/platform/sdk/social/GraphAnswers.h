// The readers of what a Graph-style server answers, each on the body's text alone: the device
// login's code, its status while the player confirms it, the token owner's id, whether a share
// was posted, and the score store's entries. Every reader takes any text: a body that is not
// JSON, or whose members have other types than expected, reads as "nothing there", never as an
// exception.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace social {

// "device/login": the server's handle of the login (never shown), what the player enters and
// where, and the pace of the status questions, bounded both ways (1 to 60 s between questions,
// 1 s to 30 min before the code expires) so that a server asks for neither a flood nor an
// endless wait.
struct DeviceLoginAnswer {
    std::string deviceCode;
    std::string userCode;
    std::string verificationUri;
    float interval = 5;
    float expiresIn = 300;
};
// Nothing when the answer is not an object or lacks one of the three texts; `error` says which.
std::optional<DeviceLoginAnswer> ReadDeviceLogin(std::string_view body, std::string& error);

// "device/login_status": a token once the player has confirmed; still waiting; declined; or
// failed with the server's words.
struct LoginStatusAnswer {
    enum Kind { token, pending, declined, failed } kind = failed;
    std::string text;  // the token, or the reason of a failure
};
LoginStatusAnswer ReadLoginStatus(std::string_view body);

// "me?fields=id": the token owner's id; empty when there is none.
std::string ReadUserId(std::string_view body);

// A "me/feed" answer names the post ("id") when the share was posted.
bool ReadSharePosted(std::string_view body);

// One entry of a score answer: a score that is not a whole number from 0 to 2^31 - 1 (a number
// or decimal digits) or an entry without a user id is left out; a missing name reads as empty.
struct ScoreEntry {
    std::string id;
    std::string name;
    int score = 0;
};
// The "data" entries of a score answer, in order; an answer without a "data" array reads as none.
std::vector<ScoreEntry> ReadScores(std::string_view body);

}  // namespace social
