// One request to the score server from a dialog's stepwise routine: a form posted with a real
// time-out, and the answer's text once it is there. A failed, refused or timed-out request
// reads as the empty text, which the dialogs take as "nothing today".
//
//   missions::ServerFetch fetch(Modules::linkGetMissions, {{"table", "MissionsVelk"}}, maxTime);
//   for (float waited = 0; !fetch.Done() && waited < maxTime; waited += requestTime)
//       co_await engine::WaitSeconds(requestTime);
//   const std::string body = fetch.Text();
//
// The game's HTTP client is handed in by whoever runs the frames (the game host); with none
// (a replayed session, a test without a server) every fetch is done at once with no answer.
#pragma once

#include <string>

#include "platform/net/HttpClient.h"

namespace missions {

void SetHttpClient(net::HttpClient* client);
net::HttpClient* HttpClientInUse();

class ServerFetch {
public:
    ServerFetch(std::string url, const net::Form& form, float limitSeconds);
    // Whatever is still under way is dropped with the fetch.
    ~ServerFetch();
    ServerFetch(const ServerFetch&) = delete;
    ServerFetch& operator=(const ServerFetch&) = delete;

    bool Done() const;
    // The body of a good answer; empty while under way and after a failure.
    std::string Text() const;

private:
    net::HttpRequestPtr request_;
};

}  // namespace missions
