/*
 * Turns the command line and an optional config file into one Settings value, or throws
 * std::runtime_error at the first bad entry. ParseSettings collects the flags, lets ReadConfig
 * apply the file and then applies the flags on top, so the order of the two passes decides who
 * wins. Both routes go through Set, which looks the key up in one table of setters, so a new entry
 * there works as a flag and as a config line at once. The small parsers above the table check
 * ranges and name the key; Set puts the place, a file line or the flag dashes, in front of their
 * message.
 */
#include "scored/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "scored/Form.h"

namespace scored {

namespace {

// Both bounds are inclusive. Callers cast the result to narrower types, so the max they pass must
// fit the target: 65535 for the port's uint16_t, 3600000 for an int.
std::int64_t Number(const std::string& key, const std::string& value, std::int64_t min, std::int64_t max) {
    const auto v = ParseDecimal(value);
    if (!v || *v < min || *v > max)
        throw std::runtime_error(key + ": want a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max) + ", got \"" + value + "\"");
    return *v;
}

// Days since 1970-01-01 of a "YYYY-MM-DD" date (the civil-from-days inverse, proleptic
// Gregorian).
std::int64_t DayNumber(const std::string& key, const std::string& value) {
    // The %c after the day catches leftovers: "2024-1-10x" has ten characters too, but makes
    // sscanf return 4 instead of 3. The length check alone turns away short forms such as
    // "2024-1-1".
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (value.size() != 10 || std::sscanf(value.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 ||
        m > 12 || d < 1 || d > 31 || y < 1970)
        throw std::runtime_error(key + ": want a date YYYY-MM-DD, got \"" + value + "\"");
    // The year is made to start in March, so January and February count to the year before and a
    // leap day falls at the very end. The year is at least 1969 here, so the plain division by 400
    // needs no care for negative years.
    y -= m <= 2;
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: March gives (153 * 0 + 2) / 5 = 0, January gives (153 *
    // 10 + 2) / 5 = 306, each plus d - 1.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For 2024-03-01:
    // era 5, yoe 24, doy 0, doe 8760 + 6 - 0 = 8766, so 730485 + 8766 - 719468 = 19783. For
    // 1970-01-01 the sum before the subtraction is exactly 719468, which gives 0.
    return era * 146097 + doe - 719468;
}

// Takes fractions, so 0.5 is one request every two seconds.
double Rate(const std::string& key, const std::string& value) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // An empty value needs its own test, as strtod reads it as 0 and stops at the terminator like
    // a full match. Writing !(v >= 0) rather than v < 0 also rejects "nan", which fails every
    // comparison, and the upper bound rejects "inf".
    if (value.empty() || *end != '\0' || !(v >= 0) || v > 1e9)
        throw std::runtime_error(key + ": want a number of requests a second (0 for no limit), got \"" +
                                 value + "\"");
    return v;
}

// The words are matched exactly, so "On" or "TRUE" is an error rather than a silent off.
bool Switch(const std::string& key, const std::string& value) {
    if (value == "on" || value == "true" || value == "yes" || value == "1") return true;
    if (value == "off" || value == "false" || value == "no" || value == "0") return false;
    throw std::runtime_error(key + ": want on or off, got \"" + value + "\"");
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8081" becomes the
// host "::1" and the port 8081. An empty host is refused, while port 0 passes.
void Listen(Settings& s, const std::string& value) {
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::runtime_error("listen: want HOST:PORT, got \"" + value + "\"");
    std::string host = value.substr(0, colon);
    // The brackets only separate an IPv6 address from its port, so they are taken off before the
    // host is stored.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    s.listenHost = host;
    s.listenPort = std::uint16_t(Number("listen", value.substr(colon + 1), 0, 65535));
}

using Apply = std::function<void(Settings&, const std::string& key, const std::string& value)>;

// The table is built on the first call and shared by later ones. Each setter gets the key as well
// as the value so that its error can name the setting. "database" and "db" write the same field,
// so the one applied last holds.
const std::map<std::string, Apply>& Keys() {
    static const std::map<std::string, Apply> keys = {
        {"listen", [](Settings& s, const std::string&, const std::string& v) { Listen(s, v); }},
        {"database", [](Settings& s, const std::string&, const std::string& v) { s.database = v; }},
        {"db", [](Settings& s, const std::string&, const std::string& v) { s.database = v; }},
        {"data-dir", [](Settings& s, const std::string&, const std::string& v) { s.dataDir = v; }},
        {"log-level",
         [](Settings& s, const std::string& k, const std::string& v) {
             const auto level = ParseLogLevel(v);
             if (!level)
                 throw std::runtime_error(k + ": want debug, info, warn, error or off, got \"" + v + "\"");
             s.logLevel = *level;
         }},
        {"rate-limit",
         [](Settings& s, const std::string& k, const std::string& v) { s.service.rateLimit = Rate(k, v); }},
        {"rate-burst", [](Settings& s, const std::string& k,
                          const std::string& v) { s.service.rateBurst = double(Number(k, v, 1, 1000000)); }},
        {"max-score",
         [](Settings& s, const std::string& k, const std::string& v) {
             // The shift is done on a 64-bit one, as 1 << 53 would overflow a 32-bit int.
             s.service.maxScore = Number(k, v, 0, std::int64_t(1) << 53);
         }},
        {"max-race-count", [](Settings& s, const std::string& k,
                              const std::string& v) { s.service.maxRaceCount = Number(k, v, 0, 1000000); }},
        {"cache",
         [](Settings& s, const std::string& k, const std::string& v) { s.service.cache = Switch(k, v); }},
        {"cache-ttl-ms", [](Settings& s, const std::string& k,
                            const std::string& v) { s.service.cacheTtlMs = Number(k, v, 0, 86400000); }},
        {"max-body",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.http.maxBodyBytes = std::size_t(Number(k, v, 64, 1 << 20));
         }},
        {"max-head",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.http.maxHeadBytes = std::size_t(Number(k, v, 256, 1 << 20));
         }},
        {"max-connections",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.http.maxConnections = std::size_t(Number(k, v, 1, 1000000));
         }},
        {"idle-timeout-ms",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.http.idleTimeoutMs = int(Number(k, v, 100, 3600000));
         }},
        {"store-link",
         [](Settings& s, const std::string& k, const std::string& v) {
             // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
             // there and be refused as if it were a control character. With it, bytes from 0x80 up
             // pass.
             for (char c : v)
                 if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
                     throw std::runtime_error(k + ": an address has no spaces or control characters");
             s.service.storeLink = v;
         }},
        {"missions", [](Settings& s, const std::string&, const std::string& v) { s.missionsFile = v; }},
        {"challenges", [](Settings& s, const std::string&, const std::string& v) { s.challengesFile = v; }},
        {"proven-lists", [](Settings& s, const std::string& k,
                            const std::string& v) { s.service.provenLists = Switch(k, v); }},
        {"verifier",
         [](Settings& s, const std::string& k, const std::string& v) { s.verifier = Switch(k, v); }},
        {"proof-max-bytes",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.service.proofLimits.maxCompressed = std::size_t(Number(k, v, 1024, 64 << 20));
         }},
        {"proof-max-replay",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.service.proofLimits.maxDecompressed = std::size_t(Number(k, v, 1024, std::int64_t(1) << 32));
         }},
        {"proof-max-frames",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.service.proofLimits.maxFrames = long(Number(k, v, 1, 10'000'000));
         }},
        {"proof-seconds",
         [](Settings& s, const std::string& k, const std::string& v) {
             s.service.proofLimits.secondsPerJob = int(Number(k, v, 1, 86400));
         }},
        {"today",
         [](Settings& s, const std::string& k, const std::string& v) { s.service.today = DayNumber(k, v); }},
    };
    return keys;
}

// Applies one setting. The where text goes in front of any message: "--" turns "rate-limit: want
// ..." into "--rate-limit: want ...", and a config line gives "FILE:12: rate-limit: want ...".
void Set(Settings& s, const std::string& key, const std::string& value, const std::string& where) {
    const auto it = Keys().find(key);
    if (it == Keys().end()) throw std::runtime_error(where + "unknown setting \"" + key + "\" (see --help)");
    try {
        it->second(s, key, value);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(where + e.what());
    }
}

// Applies the file line by line as it reads, so a key given twice keeps its later value. Keys are
// those of the table, which means "config", "help" and "verify" are unknown here and work as flags
// only.
void ReadConfig(Settings& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the config file " + path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number in an error is the
        // one an editor shows.
        ++n;
        // getline leaves the carriage return of a file with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view trimmed = TrimField(line);
        // A # starts a comment only at the front of a line; later in the line it is part of the
        // value.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // The first = splits the line, so a value may hold more of them, as a connection address
        // with parameters does.
        const std::size_t eq = trimmed.find('=');
        const std::string where = path + ":" + std::to_string(n) + ": ";
        if (eq == std::string_view::npos) throw std::runtime_error(where + "want key = value");
        Set(s, std::string(TrimField(trimmed.substr(0, eq))), std::string(TrimField(trimmed.substr(eq + 1))),
            where);
    }
}

}  // namespace

// Tests for a prefix: rfind with position 0 can match at the start only. A database value without
// either prefix counts as an SQLite file path.
bool Settings::UsesPostgres() const {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// An explicit database wins over the folder settings, then come data-dir, XDG_DATA_HOME and HOME.
// With HOME=/home/u and nothing else set, the result is
// /home/u/.local/share/kestrovan-scored/scores.db. This only builds the path and creates no
// folder.
std::string Settings::SqlitePath() const {
    if (!database.empty()) return database;
    std::string dir = dataDir;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset; otherwise the path would start at the
        // root of the file system.
        if (xdg && *xdg)
            dir = std::string(xdg) + "/kestrovan-scored";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/kestrovan-scored";
        else
            throw std::runtime_error("no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    }
    return dir + "/scores.db";
}

// Nothing is applied in the first loop, because --config may stand after flags that must override
// it. Flags keep their order, so of two equal ones the last holds, and of several --config files
// only the last is read.
Settings ParseSettings(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> flags;
    std::string config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns at once with defaults: the config file is not opened and later arguments are not
        // looked at, so help works beside a broken setup.
        if (a == "--help" || a == "-h") {
            Settings s;
            s.help = true;
            return s;
        }
        if (a == "--verify") {
            // --verify takes no value, so it is queued as an entry with an empty key, which the
            // second loop turns into verifyOnly. It must be caught before the general case, which
            // would take the next argument as its value.
            flags.emplace_back("", "");
            continue;
        }
        if (a.rfind("--", 0) != 0) throw std::runtime_error("unexpected argument \"" + a + "\" (see --help)");
        std::string key = a.substr(2), value;
        // Only the first = splits, so "--key=a=b" gives the value "a=b". Without one, the next
        // argument is the value, even if it begins with dashes.
        if (const std::size_t eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw std::runtime_error("--" + key + " needs a value");
        }
        if (key == "config")
            config = value;
        else
            flags.emplace_back(key, value);
    }
    Settings s;
    if (!config.empty()) ReadConfig(s, config);
    for (const auto& [key, value] : flags) {
        if (key.empty())
            s.verifyOnly = true;
        else
            Set(s, key, value, "--");
    }
    // A proof's body is its compressed replay in base64, and a little more.
    s.http.largeBodyPath = "/ProofKV.php";
    // Must come after the flags, since proof-max-bytes changes maxCompressed. Base64 turns 3 bytes
    // into 4: for 1048576 this gives 349525 * 4 + 8192 = 1406292. The 8192 also covers the last
    // partial group that the division drops.
    s.http.maxLargeBodyBytes = s.service.proofLimits.maxCompressed / 3 * 4 + 8192;
    return s;
}

// The defaults in this text are written by hand, not read from the settings structs, so a changed
// default or a new key in Keys() needs its line changed here too.
const char* UsageText() {
    return R"(kestrovan-scored: the Kestrovan Dash score server

usage: kestrovan-scored [--config FILE] [--SETTING VALUE ...]

Every setting can be given as a flag (--listen 127.0.0.1:8081 or --listen=...) or as a line
"listen = 127.0.0.1:8081" of the config file; flags win over the file.

  listen HOST:PORT      address to serve on (default 127.0.0.1:8081; [::1]:8081 for IPv6)
  database WHERE        an SQLite file, or postgresql://user@host:port/dbname for a database
                        shared by several servers (default: scores.db in the data folder)
  db FILE               the same as database
  data-dir DIR          the data folder (default $XDG_DATA_HOME/kestrovan-scored, or
                        ~/.local/share/kestrovan-scored)
  log-level LEVEL       debug, info (one line a request, the default), warn, error or off
  rate-limit N          requests a second per client address (default 50; 0 for no limit)
  rate-burst N          requests an address may send at once (default 100)
  max-score N           highest best score accepted from a post (default 10000000)
  max-race-count N      highest win, lose or fail count in one post (default 1000)
  cache on|off          keep ranking answers until a post changes them (default on)
  cache-ttl-ms N        also drop cached answers after N ms (default: never on SQLite,
                        1000 on PostgreSQL, where other servers post too)
  max-body BYTES        largest request body (default 8192)
  max-head BYTES        largest request line and headers (default 8192)
  max-connections N     open connections at most (default 4096)
  idle-timeout-ms N     closes a kept-alive connection idle this long (default 30000)
  store-link URL        where Others/ChangeLink.php sends players (default: a page of its own)
  missions FILE         the missions catalogue (one "kind;count;rewardKind;amount" a line)
  challenges FILE       the challenge catalogue (one "WORD;rewardKind;low,high" a line)
  today YYYY-MM-DD      serve the mission and challenge of this day rather than of today
                        (UTC); for tests of the day change
  proven-lists on|off   the world and country lists show only scores proven by playing their
                        runs again (default off)
  verifier on|off       a server on an SQLite file plays the posted proofs on a thread of its
                        own (default on); on PostgreSQL run verifiers with --verify
  proof-max-bytes N     largest compressed replay a proof may carry (default 1048576)
  proof-max-replay N    largest replay once decompressed (default 16777216)
  proof-max-frames N    longest replay a verifier plays, in frames (default 108000)
  proof-seconds N       time a verifier gives one replay to play (default 60)

  --verify              verify only: take proofs off the database's queue and play them, with
                        no address served (any number, on any machine, against PostgreSQL)

Paths served: PostScoreKV.php, GetScoreKV.php, GetScoreCountryKV.php,
GetDataMultiplayerKV.php, GetMissions.php, GetChallenge.php, Others/ChangeLink.php,
Others/Icons/IconKestrovan.png and /health; the run proofs at ProofKV.php (a proof in,
"Queued ID" out), ProofStateKV.php (id: queued, taken, accepted, or rejected;REASON) and
GetScoreMarkKV.php (the world list, or a country's with country, each line ending ";1" for a
proven score or ";0"; the plain lists keep their three fields for the game's older readers). SIGTERM or SIGINT stops it cleanly.
)";
}

}  // namespace scored
