// The HTTP client of a program's real traffic: libcurl's (CurlHttpClient) in the game; in a
// program that has no network (the score server's replays) one whose every request fails.
#pragma once

#include <memory>

#include "platform/net/HttpClient.h"

namespace net {

std::unique_ptr<HttpClient> MakeNetworkClient();

}  // namespace net
