// A kestrovan-roomd of the test's own on a free loopback port, stopped with SIGTERM at the end,
// for the end-to-end races of headless games.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class RoomServerProcess {
public:
    RoomServerProcess() : port_(FreeUdpPort()) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string p = std::to_string(port_);
            ::execl(KD_ROOMD_BINARY, KD_ROOMD_BINARY, "--port", p.c_str(), "--bind", "127.0.0.1",
                    "--health-interval", "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(200 * 1000);
    }
    ~RoomServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    RoomServerProcess(const RoomServerProcess&) = delete;
    RoomServerProcess& operator=(const RoomServerProcess&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    // A UDP port on loopback that nothing holds right now.
    static int FreeUdpPort() {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    int port_ = 0;
    pid_t pid_ = -1;
};
