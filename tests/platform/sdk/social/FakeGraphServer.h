// A small Graph-style server for tests, on a loopback port of its own, in the test's process:
// the device login, "me", pictures, the per-application score store, invitations and feed
// posts, as the desktop social-network back end speaks them. What it answers is set by the test
// (under `mu`); what it was asked is counted.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

// One row of the `/app/scores` answer. Its score is separate from `stored`, so a score the player
// posts does not change this list.
struct FakeGraphFriend {
    std::string id;
    std::string name;
    int score = 0;
};

// Requests are answered on the HTTP library's threads, while the test reads and sets the same
// fields from its own. Each handler therefore takes `mu` first and holds it until the answer is
// built. A test must not keep `mu` while it waits for an answer, or the handler stays blocked.
class FakeGraphServer {
public:
    std::mutex mu;
    // Handed out by the device login and compared with the header of later requests. Changing it
    // midway makes a token that was already handed out be refused with 401.
    std::string token = "tok-secret-1";
    std::string userId = "100";
    std::string firstName = "Ann";
    std::vector<FakeGraphFriend> friends;
    // Filled by posts to `/me/scores` under `userId`, and read back by `/<id>/scores`. A test may
    // also put entries in directly.
    std::map<std::string, int> stored;  // user id -> stored score
    int inviteRecipients = 0;           // friends each invitation reaches (0: the player sent none)
    bool shareCancelled = false;
    // With 1, the first status ask is told to wait and the second gets the token; with 0 the first
    // ask gets it.
    int pollsBeforeApproval = 1;  // device login: status asks before the player confirms
    // Counters.
    int scorePosts = 0;
    int shares = 0;
    int invitations = 0;
    // Grows by one text per accepted post, oldest first, kept as sent and not as a parsed number.
    std::vector<std::string> lastScorePosted;
    std::vector<std::string> unauthorized;  // paths asked without the right token

    FakeGraphServer() {
        // The routes are in place before the thread can serve a request, and binding comes before
        // the thread starts, so `base()` has the real port as soon as the constructor returns.
        Routes();
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeGraphServer() {
        // `listen_after_bind` blocks its thread until the server is stopped, so joining first
        // would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    // A 2 x 2 PNG, enough for a picture answer.
    static std::string Png() {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
            0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
            0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
            0xcf, 0xc0, 0x00, 0x44, 0x60, 0xe2, 0x3f, 0x03, 0x00, 0x1d, 0xf0, 0x03, 0xfd, 0xa0, 0x33,
            0x09, 0x89, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        // The length is passed because the picture holds zero bytes; built from the pointer alone,
        // the string would end at the first of them, after eight bytes.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    // The caller must already hold `mu`, since this reads `token` and may add to `unauthorized`;
    // the mutex is not recursive, so it cannot be taken again here. A request without the header
    // compares as empty text and is refused.
    bool Authorized(const httplib::Request& req) {
        if (req.get_header_value("Authorization") == "Bearer " + token) return true;
        unauthorized.push_back(req.path);
        return false;
    }

    // Makes a JSON string by escaping quotes and backslashes: `a"b` becomes `"a\"b"`. Control
    // characters pass through unchanged, so names and ids set by a test should hold none.
    static std::string Quote(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }

    // `Entry("100", "Ann", 5)` gives `{"score":5,"user":{"name":"Ann","id":"100"}}`, the shape
    // shared by both score answers.
    std::string Entry(const std::string& id, const std::string& name, int score) {
        return "{\"score\":" + std::to_string(score) + ",\"user\":{\"name\":" + Quote(name) +
               ",\"id\":" + Quote(id) + "}}";
    }

    void Routes() {
        server_.Post("/device/login", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mu);
            // A new login starts the count of status asks again, so each one waits the full
            // `pollsBeforeApproval`.
            polls_ = 0;
            res.set_content(
                R"({"code":"dev-1","user_code":"KD-42","verification_uri":"http://127.0.0.1/device","interval":1,"expires_in":60})",
                "application/json");
        });
        server_.Post("/device/login_status", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (req.get_param_value("code") != "dev-1") {
                res.set_content(R"({"error":{"message":"bad code"}})", "application/json");
                return;
            }
            // The count is compared before it is raised. "Pending", like "bad code", goes out with
            // the normal success status, so a client has to read the body to tell it from a token.
            if (polls_++ < pollsBeforeApproval) {
                res.set_content(R"({"error":{"message":"authorization_pending"}})", "application/json");
                return;
            }
            res.set_content("{\"access_token\":" + Quote(token) + "}", "application/json");
        });
        server_.Get("/me", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            res.set_content("{\"id\":" + Quote(userId) + ",\"first_name\":" + Quote(firstName) + "}",
                            "application/json");
        });
        server_.Get(R"(/([^/]+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            res.set_content(Png(), "image/png");
        });
        // Must stay registered before the `/<id>/scores` pattern below: the first matching route
        // answers, and the pattern would take this path with `app` as the id.
        server_.Get("/app/scores", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            std::string data;
            for (const FakeGraphFriend& f : friends) {
                if (!data.empty()) data += ',';
                data += Entry(f.id, f.name, f.score);
            }
            res.set_content("{\"data\":[" + data + "]}", "application/json");
        });
        server_.Get(R"(/([^/]+)/scores)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            // The id is used as it stands in the path; `me` is not turned into `userId`.
            const std::string id = req.matches[1];
            auto it = stored.find(id);
            // A player with no stored score gets an empty list, not an error. A found entry
            // carries `firstName`, whichever id was asked for.
            res.set_content(it == stored.end() ? std::string("{\"data\":[]}")
                                               : "{\"data\":[" + Entry(id, firstName, it->second) + "]}",
                            "application/json");
        });
        server_.Post("/me/scores", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            ++scorePosts;
            lastScorePosted.push_back(req.get_param_value("score"));
            // The newest post replaces the stored score even when it is lower.
            stored[userId] = std::stoi(req.get_param_value("score"));
            res.set_content(R"({"success":true})", "application/json");
        });
        server_.Post("/me/apprequests", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            ++invitations;
            std::string to;
            // With 3 recipients `to` becomes `500,501,502`. With 0 the answer is an empty object,
            // as when the player closes the dialog without sending.
            for (int i = 0; i < inviteRecipients; ++i) {
                if (i) to += ',';
                to += std::to_string(500 + i);
            }
            res.set_content(
                inviteRecipients ? "{\"request\":\"r1\",\"to\":" + Quote(to) + "}" : std::string("{}"),
                "application/json");
        });
        server_.Post("/me/feed", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mu);
            if (!Authorized(req)) return Refuse(res);
            ++shares;
            // Recorded, like the count, even when `shareCancelled` makes the answer carry no post
            // id.
            lastShare = req.get_param_value("name") + "|" + req.get_param_value("link") + "|" +
                        req.get_param_value("picture");
            res.set_content(shareCancelled ? std::string("{}") : std::string(R"({"id":"100_1"})"),
                            "application/json");
        });
    }

    static void Refuse(httplib::Response& res) {
        res.status = 401;
        res.set_content(R"({"error":{"message":"invalid token"}})", "application/json");
    }

public:
    std::string lastShare;  // name|link|picture of the last feed post

private:
    httplib::Server server_;
    int port_ = 0;
    int polls_ = 0;
    std::thread thread_;
};
