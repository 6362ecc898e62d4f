// The command line of kestrovan-dash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool console = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/kestrovan-dash
    std::string deviceId;    // empty: the one kept beside the store
    std::string deviceLang;  // empty: from the environment
    std::string now;         // empty: the machine's clock
    std::optional<std::uint64_t> seed;
    std::string scoreServer;  // empty: the game's own server on loopback
    std::string roomServer;
    std::string geocodeServer;   // empty: the public geocoding service
    std::string location;        // "LAT,LNG": the desktop's stand-in for a position
    std::string graphServer;     // the social network's Graph base address; empty: none
    std::string graphTokenFile;  // a file holding an access token (kept off the command line)
    std::string graphAppId;
    long frames = -1;       // headless without the console: run this many frames, then quit
    bool autoplay = false;  // the autopilot plays
    int runs = 0;           // with --autoplay: play this many runs, print a line each, quit
    std::string record;     // write the session's inputs here (a replay file)
    std::string replay;     // play a replay file's inputs instead of a player's
    int soakMinutes = 0;    // with --autoplay: play this many minutes of game time and report
                            // the frame costs and the memory (a soak)
    bool help = false;
};

// Parses the arguments; on a bad one returns nothing and puts the reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
// Whether the recording can be written where --record says (tried at start); the reason when not.
bool CheckRecordFile(const std::string& file, std::string& error);

}  // namespace app
