// Runs kestrovan-dash headless with the console, feeds it commands and collects one answer
// line per command.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

struct ConsoleRun {
    std::vector<std::string> answers;
    int exitCode = -1;
};

inline ConsoleRun RunConsole(const std::vector<std::string>& args, const std::vector<std::string>& commands) {
    std::filesystem::path script =
        std::filesystem::temp_directory_path() /
        ("kd-console-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".txt");
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        for (const std::string& c : commands)
            std::fprintf(f, "%s\n", c.c_str());
        std::fclose(f);
    }
    std::string cmd = std::string("'") + KD_GAME_BINARY + "' --headless --console";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " < '" + script.string() + "' 2>/dev/null";
    ConsoleRun run;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char line[4096];
    while (p && std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        run.answers.push_back(s);
    }
    if (p) {
        int status = ::pclose(p);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove(script);
    return run;
}

// Runs the game with `args` (no console), standard error with standard output, for at most
// `seconds` of wall time.
struct GameRun {
    std::string output;
    int exitCode = -1;  // -1: killed (it ran out of time)
};

inline GameRun RunGameFor(const std::vector<std::string>& args, int seconds = 300) {
    std::string cmd = "timeout " + std::to_string(seconds) + " '" + KD_GAME_BINARY + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>&1";
    GameRun run;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    char line[4096];
    while (p && std::fgets(line, sizeof line, p))
        run.output += line;
    if (p) {
        const int status = ::pclose(p);
        run.exitCode = WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// A fresh data folder for one test, removed afterwards.
struct TempDataDir {
    std::filesystem::path path;
    TempDataDir() {
        char tmpl[] = "/tmp/kd-data-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDataDir() { std::filesystem::remove_all(path); }
    std::string str() const { return path.string(); }
};
