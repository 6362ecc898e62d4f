// A running kestrovan-dash, headless with the console, driven one command at a time: each call
// writes a command and reads back its one answer line, so a test can react to what the game
// answers (wait for a crash, read a label, then tap).
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class LiveConsole {
public:
    explicit LiveConsole(const std::vector<std::string>& args) {
        std::signal(SIGPIPE, SIG_IGN);  // a game that died answers "(no answer)" rather than killing the test
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0) return;
        if (::pipe(fromGame) != 0) {
            ::close(toGame[0]);
            ::close(toGame[1]);
            return;
        }
        std::vector<std::string> argv = {KD_GAME_BINARY, "--headless", "--console"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 2);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in_ = ::fdopen(toGame[1], "w");
        out_ = ::fdopen(fromGame[0], "r");
    }

    ~LiveConsole() {
        if (in_ && pid_ > 0) {
            std::fputs("quit\n", in_);
            std::fflush(in_);
        }
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    LiveConsole(const LiveConsole&) = delete;
    LiveConsole& operator=(const LiveConsole&) = delete;

    // Sends one command and returns its answer; "(no answer)" once the game has gone.
    std::string operator()(const std::string& command) {
        if (!in_ || !out_) return "(no answer)";
        std::fprintf(in_, "%s\n", command.c_str());
        std::fflush(in_);
        std::string line;
        char chunk[4096];
        while (std::fgets(chunk, sizeof chunk, out_)) {
            line += chunk;
            if (!line.empty() && line.back() == '\n') break;
        }
        if (line.empty()) return "(no answer)";
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return line;
    }

    // Lets game time pass in small steps until `query` answers `expected`; false when
    // `seconds` of game time went by without it.
    bool WaitFor(const std::string& query, const std::string& expected, float seconds, float step = 0.1f) {
        char wait[32];
        std::snprintf(wait, sizeof wait, "wait %g", double(step));
        for (float passed = 0; passed < seconds; passed += step) {
            if ((*this)(query) == expected) return true;
            if ((*this)(wait) != "ok") return false;
        }
        return (*this)(query) == expected;
    }

    int Int(const std::string& name) { return std::atoi((*this)("get " + name).c_str()); }
    float Float(const std::string& name) { return float(std::atof((*this)("get " + name).c_str())); }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};
