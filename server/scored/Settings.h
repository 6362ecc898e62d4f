// kestrovan-scored's settings: defaults, then the config file (--config), then the flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scored/HttpServer.h"
#include "scored/Log.h"
#include "scored/ScoreService.h"

namespace scored {

struct Settings {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8081;
    std::string database;  // empty: scores.db in the data folder
    std::string dataDir;   // empty: $XDG_DATA_HOME/kestrovan-scored or ~/.local/share/kestrovan-scored
    std::string missionsFile, challengesFile;
    LogLevel logLevel = LogLevel::info;
    HttpLimits http;
    ServiceSettings service;
    // The proofs: this process only verifies (no address served), or a server on its own
    // SQLite file verifies on a thread of its own.
    bool verifyOnly = false;
    bool verifier = true;
    bool help = false;

    bool UsesPostgres() const;
    // The SQLite file the server opens when it is not on PostgreSQL.
    std::string SqlitePath() const;
};

// Throws std::runtime_error with a message that names the flag, file line or value at fault.
Settings ParseSettings(const std::vector<std::string>& args);

const char* UsageText();

}  // namespace scored
