// A kestrovan-scored of the test's own on a free loopback port with its own data folder, stopped
// with SIGTERM at the end, for the end-to-end cases of headless games that post to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "app/ConsoleSession.h"
#include "app/LiveConsole.h"

namespace scoredtest {

using namespace std::chrono_literals;

inline int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

class ScoreServerProcess {
public:
    ScoreServerProcess() : port(FreeLoopbackPort()) {
        pid = ::fork();
        if (pid == 0) {
            const std::string listen = "127.0.0.1:" + std::to_string(port);
            ::execl(KD_SCORED_BINARY, KD_SCORED_BINARY, "--listen", listen.c_str(), "--data-dir",
                    data.str().c_str(), "--log-level", "warn", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !Accepts(port); ++i)
            std::this_thread::sleep_for(10ms);
    }
    ~ScoreServerProcess() {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    TempDataDir data;
    int port;
    pid_t pid = -1;
};

// The answers travel in real time while the headless game runs as fast as it can: frames go
// on, a little at a time, until the query reads as expected or 10 s of wall time have passed.
inline bool WaitForReal(LiveConsole& game, const std::string& query, const std::string& expected) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (game(query) == expected) return true;
        game("frames 2");
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

}  // namespace scoredtest
