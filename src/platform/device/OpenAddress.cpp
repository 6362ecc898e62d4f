// xdg-open through posix_spawnp: no shell, so nothing in an address is ever run as a command.
// The game does not wait for it; a detached thread reaps the child when it ends so no zombie
// is left behind and no SIGCHLD handler is needed.
#include "platform/device/OpenAddress.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/engine/LayerLog.h"

extern char** environ;

namespace device {
namespace {

// Longer than any address the game builds; a bound keeps a runaway string out of argv.
constexpr std::size_t longestAddress = 8192;

OpenAddressHook& Hook() {
    static OpenAddressHook hook;
    return hook;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it can go into one log line: control characters would break the line.
std::string Printable(std::string_view url) {
    std::string text(url.substr(0, 200));
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return url.size() > 200 ? text + "..." : text;
}

bool StartOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser must not read the console's commands from our standard input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogOpenAddress("cannot start xdg-open (%s); install xdg-utils to open %s", std::strerror(error),
                       Printable(url).c_str());
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view url) {
    if (url.size() > longestAddress) return false;
    std::size_t hostStart;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void SetOpenAddressHook(OpenAddressHook hook) {
    Hook() = std::move(hook);
}

bool OpenAddress(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        LogOpenAddress("refused \"%s\": only http and https addresses with a host are opened",
                       Printable(url).c_str());
        return false;
    }
    if (Hook()) {
        Hook()(url);
        return true;
    }
    return StartOpener(url);
}

bool OpenLocalFile(const std::string& absolutePath) {
    struct stat info {};
    if (absolutePath.empty() || absolutePath[0] != '/' || absolutePath.size() > longestAddress ||
        stat(absolutePath.c_str(), &info) != 0) {
        std::fprintf(stderr, "open address: refused \"%s\": not an absolute path to a file that exists\n",
                     Printable(absolutePath).c_str());
        return false;
    }
    // Every byte outside the unreserved set is percent-encoded, so the address names this path
    // and nothing else whatever characters the file name holds.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    if (Hook()) {
        Hook()(url);
        return true;
    }
    return StartOpener(url);
}

}  // namespace device
