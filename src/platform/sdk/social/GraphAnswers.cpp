/*
 * Turns the text of a server's answers into plain values for the login, sharing and score code.
 * Each reader first passes the body through ParseObject, then picks members out with small helpers
 * that check a member's JSON type before they read it, so a wrong type gives an empty or default
 * value. No state is kept between calls, so the readers can be called in any order.
 */
#include "platform/sdk/social/GraphAnswers.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace social {
namespace {

using nlohmann::json;

// Parsed without exceptions: anything that is not one JSON object reads as nothing.
std::optional<json> ParseObject(std::string_view text) {
    // The false turns exceptions off: bad text gives a discarded value, which the next line has to
    // test for.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

// A member as text: a string as it is, a whole number in decimal; anything else is empty.
std::string TextMember(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Unsigned is asked first because is_number_integer is also true for unsigned numbers, and one
    // above the signed 64-bit maximum would come out negative. An id sent as 1234 reads as "1234",
    // while 1.5 or true falls through to empty.
    if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
    if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
    return {};
}

// A number member, or `otherwise` when it is missing or not a number (a server's "5" in quotes
// or a null is not taken for a pace).
double NumberMember(const json& object, const char* name, double otherwise) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return otherwise;
    const double value = it->get<double>();
    // NaN is the one value that differs from itself; std::clamp in the caller would let it
    // through, so the default takes its place.
    return value == value ? value : otherwise;
}

// The server's own words for a refused call, when it gave them.
std::string ErrorMessage(const json& object) {
    auto it = object.find("error");
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object()) {
        std::string message = TextMember(*it, "message");
        // An error object without a usable message still has to count as an error, since an empty
        // result means to ReadLoginStatus that there was none.
        return message.empty() ? std::string("error") : message;
    }
    return "error";
}

// A score as the store may send it: a whole number from 0 up (as a number or as decimal text).
std::optional<int> ScoreOf(const json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= std::uint64_t(INT_MAX)) return int(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= 0 && v <= INT_MAX) return int(v);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Ten digits are enough for INT_MAX (2147483647) and keep the sum below far from
        // overflowing a long long. "2147483648" passes here and is turned down by the last
        // comparison; "-5" and "1.5" fail on their first character that is not a digit.
        if (s.empty() || s.size() > 10) return std::nullopt;
        long long v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (v <= INT_MAX) return int(v);
    }
    return std::nullopt;
}

}  // namespace

std::optional<DeviceLoginAnswer> ReadDeviceLogin(std::string_view body, std::string& error) {
    std::optional<json> answer = ParseObject(body);
    if (!answer) {
        error = "the login answer is not a JSON object";
        return std::nullopt;
    }
    DeviceLoginAnswer out;
    out.deviceCode = TextMember(*answer, "code");
    out.userCode = TextMember(*answer, "user_code");
    out.verificationUri = TextMember(*answer, "verification_uri");
    // All three are needed: two are shown to the player and the device code is what the status
    // questions send back.
    if (out.deviceCode.empty() || out.userCode.empty() || out.verificationUri.empty()) {
        error = "the login answer has no code";
        return std::nullopt;
    }
    out.interval = float(std::clamp(NumberMember(*answer, "interval", 5.0), 1.0, 60.0));
    // A missing or mistyped lifetime counts as 300 s; 7200 is cut to 1800 and 0 is raised to 1.
    out.expiresIn = float(std::clamp(NumberMember(*answer, "expires_in", 300.0), 1.0, 1800.0));
    return out;
}

// A token wins over any error in the same answer. An object with neither, such as {}, reads as
// pending, so the caller goes on asking until the code expires.
LoginStatusAnswer ReadLoginStatus(std::string_view body) {
    std::optional<json> answer = ParseObject(body);
    if (!answer) return {LoginStatusAnswer::failed, "the login answer is not a JSON object"};
    std::string token = TextMember(*answer, "access_token");
    if (!token.empty()) return {LoginStatusAnswer::token, std::move(token)};
    std::string error = ErrorMessage(*answer);
    if (error == "authorization_pending" || error.empty()) return {LoginStatusAnswer::pending, {}};
    if (error == "access_denied") return {LoginStatusAnswer::declined, {}};
    return {LoginStatusAnswer::failed, std::move(error)};
}

std::string ReadUserId(std::string_view body) {
    std::optional<json> answer = ParseObject(body);
    return answer ? TextMember(*answer, "id") : std::string();
}

bool ReadSharePosted(std::string_view body) {
    std::optional<json> answer = ParseObject(body);
    return answer && !TextMember(*answer, "id").empty();
}

std::vector<ScoreEntry> ReadScores(std::string_view body) {
    std::vector<ScoreEntry> out;
    std::optional<json> answer = ParseObject(body);
    if (!answer) return out;
    auto data = answer->find("data");
    if (data == answer->end() || !data->is_array()) return out;
    // A bad entry is skipped by itself and the ones after it are still read, so the result can be
    // shorter than the array.
    for (const json& entry : *data) {
        if (!entry.is_object()) continue;
        auto score = entry.find("score");
        auto user = entry.find("user");
        if (score == entry.end() || user == entry.end() || !user->is_object()) continue;
        std::optional<int> value = ScoreOf(*score);
        auto id = user->find("id");
        auto name = user->find("name");
        // The order of the tests matters: the id must be known to exist and to be a string before
        // get_ref may look at it as one.
        if (!value || id == user->end() || !id->is_string() || id->get_ref<const std::string&>().empty())
            continue;
        ScoreEntry e;
        e.id = id->get<std::string>();
        e.name = (name != user->end() && name->is_string()) ? name->get<std::string>() : std::string();
        e.score = *value;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace social
