// scored_bench: fills a score database with players and loads a running kestrovan-scored with
// the game's mix, reporting requests a second and latency percentiles.
//
//   scored_bench seed --players N (--db FILE | --database postgresql://...)
//   scored_bench load --port P [--players N] [--conns C] [--seconds S] [--mix W:C:M:P]
//
// Load: closed loop, every connection keeps one request in flight over keep-alive; requests
// are drawn world : country : two-player : post = 5 : 3 : 1 : 1 by default (9 reads to 1
// post). Half the posts go to seeded players (their ids follow from their number), half to
// new ones. Only 127.0.0.1; the run ends after --seconds.
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Works in two modes that share one way of making players. Seeding draws numbered players from a
// fixed random seed and bulk-loads them into SQLite or PostgreSQL, building the indexes
// afterwards. Loading runs a single-threaded epoll loop over blocking sockets: Load draws a
// request, sends it, gathers the bytes in the connection's buffer until TakeAnswer finds a whole
// answer, records the latency and sends the next. DeviceId ties the modes together, since a number
// gives the same id in both and a load run can post to seeded players without reading the
// database. Failures are thrown and end in main as exit status 2.
constexpr const char* kTable = "useKestrovan";
const char* const kCountries[] = {"US", "IN", "BR", "ID", "RU", "VN", "MX", "DE", "FR", "GB",
                                  "TR", "PH", "TH", "IT", "ES", "PL", "EG", "JP", "KR", "AR",
                                  "CO", "UA", "SA", "CA", "MY", "PK", "NG", "ZA", "NL", "Null"};
// Taken from the array, so DrawCountry follows when an entry is added or removed.
constexpr int kCountryCount = int(sizeof kCountries / sizeof kCountries[0]);

// Makes a 40-digit hex id: two mixed 64-bit values of 16 digits each and the low 32 bits of n in
// 8. It depends on n alone, and as the first multiplier is odd, different numbers give different
// ids even when the product wraps. For n = 0 the id starts with 0000000000000001; for n = 255 it
// ends in 000000ff.
std::string DeviceId(std::uint64_t n) {
    char id[48];
    std::uint64_t a = n * 0x9E3779B97F4A7C15ull + 1, b = (n + 7) * 0xC2B2AE3D27D4EB4Full;
    std::snprintf(id, sizeof id, "%016llx%016llx%08x", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b), unsigned(n));
    return id;
}

// Zipf-like: a few large countries, a long tail.
int DrawCountry(std::mt19937_64& r) {
    // Raising u to 2.2 pushes the draws towards the front of the list: u = 0.5 gives about 0.218,
    // times 30 is 6.5, so index 6, MX. Half the draws thus fall on the first seven entries, and
    // about a fifth on US. The minimum keeps the index in range should rounding reach the count.
    const double u = std::uniform_real_distribution<double>(0, 1)(r);
    return std::min(kCountryCount - 1, int(std::pow(u, 2.2) * kCountryCount));
}

std::int64_t DrawScore(std::mt19937_64& r) {
    // The median is 3,000 with a long upper tail: one standard deviation up is 3,000 * e^1.25,
    // about 10,500. The clamp cuts the rare extremes at 100 and 200,000.
    std::lognormal_distribution<double> d(std::log(3000.0), 1.25);
    return std::clamp<std::int64_t>(std::int64_t(d(r)), 100, 200000);
}

std::string DrawName(std::mt19937_64& r) {
    static const char* cons = "bcdfghjklmnprstvwz";
    static const char* vows = "aeiouy";
    // Names have 3 to 12 letters, alternating consonant and vowel from a consonant on, so s[0]
    // exists and is a lower-case letter that the offset below can turn into a capital.
    const int n = 3 + int(r() % 10);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i % 2 ? vows[r() % 6] : cons[r() % 18];
    s[0] = char(s[0] - 'a' + 'A');
    return s;
}

struct Player {
    std::string id, name, avatar, country;
    std::int64_t score, wins, loses, fails;
};

// Only the id, and the avatar address if there is one, follow from n; the rest comes from r, in a
// fixed order of draws. Both seeders start r from the same seed and count n from 0, so in one
// build they make the same players. Adding or reordering a draw changes all the players after it.
Player DrawPlayer(std::uint64_t n, std::mt19937_64& r) {
    Player p;
    p.id = DeviceId(n);
    p.name = DrawName(r);
    p.avatar =
        r() % 100 < 45 ? "Null" : "http://avatars.kestrovan.test/p/" + DeviceId(n + 1).substr(0, 16) + ".jpg";
    p.country = kCountries[DrawCountry(r)];
    p.score = DrawScore(r);
    // About 55 in 100 players have no races and keep zeros in all three columns. For the others,
    // wins and loses follow an exponential curve with mean 9, capped at 100, and fails lies
    // between 0 and 30.
    const bool races = r() % 100 < 45;
    std::exponential_distribution<double> e(1.0 / 9);
    p.wins = races ? std::min<std::int64_t>(100, std::int64_t(e(r))) : 0;
    p.loses = races ? std::min<std::int64_t>(100, std::int64_t(e(r))) : 0;
    p.fails = races ? std::int64_t(r() % 31) : 0;
    return p;
}

// Accepts the three codes that mean success for the calls used here: OK from open, exec and
// prepare, DONE or ROW from step. Anything else throws with the connection's own message.
void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The column order matters: the INSERT in SeedSqlite and the COPY rows in SeedPostgres name no
// columns and rely on it. An existing table is kept, rows included.
const char* kSqliteSchema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS players (
    tbl TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT 'Null', country TEXT NOT NULL DEFAULT 'Null',
    score INTEGER NOT NULL DEFAULT 0, wins INTEGER NOT NULL DEFAULT 0,
    loses INTEGER NOT NULL DEFAULT 0, fails INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tbl, id_user));
)";
// Plain enough SQL for both databases, and run by both seeders after the rows are in: building an
// index once over a full table costs less than updating it on every insert.
const char* kIndexes = R"(
CREATE INDEX IF NOT EXISTS players_score   ON players (tbl, score);
CREATE INDEX IF NOT EXISTS players_country ON players (tbl, country, score);
CREATE INDEX IF NOT EXISTS players_wins    ON players (tbl, wins);
)";

void SeedSqlite(const std::string& path, std::uint64_t count) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Check(sqlite3_exec(db, kSqliteSchema, nullptr, nullptr, nullptr), db, "schema");
    Check(sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO players VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr), db,
          "prepare");
    std::mt19937_64 r(20240601);
    for (std::uint64_t n = 0; n < count; ++n) {
        const Player p = DrawPlayer(n, r);
        // A statement that has been stepped must be reset before new values can be bound; on the
        // first round this does nothing.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, kTable, -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the text, so nothing points into p after the round.
        // The table name is a constant and needs no copy.
        sqlite3_bind_text(st, 2, p.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, p.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, p.avatar.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, p.country.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 6, p.score);
        sqlite3_bind_int64(st, 7, p.wins);
        sqlite3_bind_int64(st, 8, p.loses);
        sqlite3_bind_int64(st, 9, p.fails);
        sqlite3_bind_int64(st, 10, 1798156800);
        // Ids follow from n, so seeding a file that already holds these players breaks the primary
        // key here and throws.
        Check(sqlite3_step(st), db, "insert");
    }
    sqlite3_finalize(st);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    Check(sqlite3_exec(db, kIndexes, nullptr, nullptr, nullptr), db, "indexes");
    // Moves the content of the write-ahead log into the database file and cuts the log to zero
    // length, so the seeded data is in the one file.
    Check(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "checkpoint");
    sqlite3_close(db);
}

void PgExec(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    // The status is read before PQclear frees the result; the error text belongs to the connection
    // and is still there afterwards. PGRES_COPY_IN counts as success, as it is the answer to the
    // COPY command that SeedPostgres sends.
    const auto s = PQresultStatus(r);
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
        throw std::runtime_error(std::string("postgresql: ") + PQerrorMessage(c));
}

void SeedPostgres(const std::string& conninfo, std::uint64_t count) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK)
        throw std::runtime_error(std::string("postgresql: ") + PQerrorMessage(c));
    // Unlike the SQLite path, this drops an existing players table, so each seeding starts from
    // nothing.
    PgExec(
        c,
        "SET client_min_messages = warning; DROP TABLE IF EXISTS players; CREATE TABLE players ("
        "tbl TEXT NOT NULL, id_user TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', avatar TEXT NOT NULL "
        "DEFAULT "
        "'Null', country TEXT NOT NULL DEFAULT 'Null', score BIGINT NOT NULL DEFAULT 0, wins BIGINT NOT NULL "
        "DEFAULT 0, loses BIGINT NOT NULL DEFAULT 0, fails BIGINT NOT NULL DEFAULT 0, updated_at BIGINT NOT "
        "NULL "
        "DEFAULT 0, PRIMARY KEY (tbl, id_user))");
    PgExec(c, "COPY players FROM STDIN");
    std::mt19937_64 r(20240601);
    std::string chunk;
    for (std::uint64_t n = 0; n < count; ++n) {
        const Player p = DrawPlayer(n, r);
        // COPY's text format: tabs between columns, a newline after each row. Nothing is escaped,
        // because the generated values hold only letters, digits and URL punctuation, never a tab,
        // newline or backslash. The word Null is stored as ordinary text, since COPY's own null
        // mark is \N.
        chunk += std::string(kTable) + '\t' + p.id + '\t' + p.name + '\t' + p.avatar + '\t' + p.country +
                 '\t' + std::to_string(p.score) + '\t' + std::to_string(p.wins) + '\t' +
                 std::to_string(p.loses) + '\t' + std::to_string(p.fails) + "\t1798156800\n";
        // Sends whole rows in pieces of just over 1 MiB, which bounds the memory used and the int
        // length. The second condition sends the remainder after the last player.
        if (chunk.size() > (1 << 20) || n + 1 == count) {
            if (PQputCopyData(c, chunk.data(), int(chunk.size())) != 1)
                throw std::runtime_error(std::string("postgresql copy: ") + PQerrorMessage(c));
            chunk.clear();
        }
    }
    // The null message ends the copy normally; a text here would make the server abandon it.
    if (PQputCopyEnd(c, nullptr) != 1)
        throw std::runtime_error(std::string("postgresql: ") + PQerrorMessage(c));
    PGresult* res = PQgetResult(c);
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("postgresql copy: ") + PQerrorMessage(c));
    PQclear(res);
    // libpq takes no new command until PQgetResult has returned null, so the results are drained
    // before the indexes are built.
    while ((res = PQgetResult(c)))
        PQclear(res);
    PgExec(c, kIndexes);
    // Sent on its own because VACUUM cannot run in a transaction block, and several statements in
    // one PQexec string form one. ANALYZE gives the planner fresh statistics on the loaded rows.
    PgExec(c, "VACUUM ANALYZE players");
    PQfinish(c);
}

std::string Urlencode(const std::string& s) {
    std::string out;
    for (unsigned char ch : s) {
        if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_') {
            out += char(ch);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", ch);
            out += hex;
        }
    }
    return out;
}

// HTTP/1.1 keeps the connection open unless told otherwise, so no header has to ask for it. The
// length counts the form as already encoded.
std::string Request(const std::string& path, const std::string& form) {
    return "POST /" + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(form.size()) + "\r\n\r\n" + form;
}

// `in` holds the bytes of an answer still arriving, and `sent` is when its request went out. One
// stamp is enough, as a connection has one request in flight.
struct Conn {
    int fd = -1;
    std::string in;
    std::chrono::steady_clock::time_point sent;
};

// Whole answers at the front of `in`: false when not all there yet. Sets ok for a 200.
bool TakeAnswer(std::string& in, bool* ok) {
    const std::size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::size_t cl = in.find("Content-Length: ");
    // A match beyond the blank line would lie in the body, not the headers, so it is refused like
    // a missing one. Without a length the end of the answer could not be found on a connection
    // that stays open.
    if (cl == std::string::npos || cl > end) throw std::runtime_error("answer without a length");
    const std::size_t length = std::strtoull(in.c_str() + cl + 16, nullptr, 10);
    // The 4 is the blank line itself: with end = 60 and a length of 120, 184 bytes are needed.
    // Until then `in` and *ok stay untouched, and the caller tries again after the next read.
    if (in.size() < end + 4 + length) return false;
    *ok = in.compare(0, 12, "HTTP/1.1 200") == 0;
    in.erase(0, end + 4 + length);
    return true;
}

int Load(int port, std::uint64_t players, int conns, int seconds, const int mix[4]) {
    std::mt19937_64 r(std::random_device{}());
    const int total = mix[0] + mix[1] + mix[2] + mix[3];
    // New players are numbered from a random multiple of a million above one billion, far above
    // the usual seeded numbers, so runs seldom meet each other's players. A draw of 42 starts at
    // 1,042,000,000.
    std::uint64_t fresh = 1'000'000'000ull + (r() % 1'000'000) * 1'000'000;
    auto next = [&]() -> std::string {
        // Subtracts the weights in turn until the pick falls below zero. With 5:3:1:1 a pick of 6
        // leaves 1, then -2, so it is a country request; a 9 leaves 4, 1 and 0 and becomes a post.
        // A kind with weight 0 is never chosen.
        int pick = int(r() % std::uint64_t(total));
        if ((pick -= mix[0]) < 0)
            return Request("GetScoreKV.php", std::string("table=") + kTable + "&limit=30");
        if ((pick -= mix[1]) < 0)
            return Request("GetScoreCountryKV.php", std::string("table=") + kTable +
                                                        "&limit=30&country=" + kCountries[DrawCountry(r)]);
        if ((pick -= mix[2]) < 0)
            return Request("GetDataMultiplayerKV.php", std::string("table=") + kTable + "&limit=30");
        // With no seeded players the first test fails, so the remainder by zero is never evaluated
        // and every post goes to a new player. For the other half to hit existing rows, --players
        // must not exceed the number seeded.
        const std::uint64_t n = players > 0 && r() % 2 ? r() % players : fresh++;
        Player p = DrawPlayer(n, r);
        // Three posts in ten draw a win count of 0 to 2, so about one in five carries a win.
        const int win = r() % 10 < 3 ? int(r() % 3) : 0;
        return Request("PostScoreKV.php",
                       std::string("table=") + kTable + "&idUser=" + p.id + "&name=" + Urlencode(p.name) +
                           "&avatar=" + Urlencode(p.avatar) + "&score=" + std::to_string(DrawScore(r)) +
                           "&country=" + p.country + "&win=" + std::to_string(win) + "&lose=0&fail=0");
    };

    const int ep = epoll_create1(0);
    // Sized once and not changed afterwards, because epoll keeps the address of each element.
    std::vector<Conn> cs(static_cast<std::size_t>(conns));
    for (auto& c : cs) {
        c.fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(std::uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(c.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
        const int one = 1;
        // Turns off Nagle's algorithm, so a small request leaves at once and its delay does not
        // show up in the latency.
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.ptr = &c;
        epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
    }
    std::vector<std::uint32_t> latenciesUs;
    // Room for four million samples up front, so that growing the vector does not disturb the
    // timing in runs up to that size.
    latenciesUs.reserve(4'000'000);
    std::uint64_t errors = 0;
    auto send = [&](Conn& c) {
        const std::string q = next();
        // Stamped after the request is built, so drawing and formatting it are not part of the
        // latency.
        c.sent = std::chrono::steady_clock::now();
        // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would end
        // the process before the exception could be reported.
        if (::send(c.fd, q.data(), q.size(), MSG_NOSIGNAL) != ssize_t(q.size()))
            throw std::runtime_error("send failed");
    };
    for (auto& c : cs)
        send(c);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    epoll_event events[256];
    char buffer[65536];
    while (std::chrono::steady_clock::now() < end) {
        // The 100 ms limit brings the loop back to its deadline check even when no answer arrives.
        const int n = epoll_wait(ep, events, 256, 100);
        for (int i = 0; i < n; ++i) {
            Conn& c = *static_cast<Conn*>(events[i].data.ptr);
            // One read per event is enough: epoll is level-triggered here, so bytes left in the
            // socket report it again on the next wait.
            const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
            if (got <= 0) throw std::runtime_error("the server closed a connection");
            c.in.append(buffer, std::size_t(got));
            bool ok = false;
            if (TakeAnswer(c.in, &ok)) {
                const auto now = std::chrono::steady_clock::now();
                latenciesUs.push_back(std::uint32_t(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - c.sent).count()));
                errors += !ok;
                // The next request goes out only after a whole answer, which keeps one in flight
                // per connection. After the deadline nothing more is sent, and requests still open
                // are left out of the result.
                if (now < end) send(c);
            }
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& c : cs)
        close(c.fd);
    close(ep);
    std::sort(latenciesUs.begin(), latenciesUs.end());
    auto pct = [&](double p) {
        // Same rule as a sorted lookup at p * (n - 1), rounded down: 1,001 samples and p = 0.5
        // give index 500. Microseconds become milliseconds, and no samples give 0.
        return latenciesUs.empty() ? 0.0
                                   : latenciesUs[std::size_t(p * double(latenciesUs.size() - 1))] / 1000.0;
    };
    std::printf(
        "RESULT conns=%d mix=%d:%d:%d:%d requests=%zu secs=%.2f rps=%.0f p50_ms=%.3f p99_ms=%.3f "
        "p999_ms=%.3f "
        "max_ms=%.3f errors=%llu\n",
        conns, mix[0], mix[1], mix[2], mix[3], latenciesUs.size(), secs, double(latenciesUs.size()) / secs,
        pct(0.50), pct(0.99), pct(0.999), pct(1.0), static_cast<unsigned long long>(errors));
    return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2)
            throw std::runtime_error(
                "usage: scored_bench seed|load [options] (see the top of ScoredBench.cpp)");
        const std::string mode = argv[1];
        std::string db, database, mixText = "5:3:1:1";
        std::uint64_t players = 0;
        int port = 0, conns = 16, seconds = 10;
        for (int i = 2; i + 1 < argc; i += 2) {
            const std::string k = argv[i], v = argv[i + 1];
            if (k == "--db")
                db = v;
            else if (k == "--database")
                database = v;
            else if (k == "--players")
                players = std::strtoull(v.c_str(), nullptr, 10);
            else if (k == "--port")
                port = std::atoi(v.c_str());
            else if (k == "--conns")
                conns = std::atoi(v.c_str());
            else if (k == "--seconds")
                seconds = std::clamp(std::atoi(v.c_str()), 1, 600);
            else if (k == "--mix")
                mixText = v;
            else
                throw std::runtime_error("unknown option " + k);
        }
        if (mode == "seed") {
            // --db wins when both targets are given. Without --players the count is 0, which
            // leaves an empty table with its indexes.
            if (!db.empty())
                SeedSqlite(db, players);
            else if (!database.empty())
                SeedPostgres(database, players);
            else
                throw std::runtime_error("seed needs --db FILE or --database postgresql://...");
            return 0;
        }
        if (mode == "load") {
            int mix[4] = {};
            // All four weights must be given. Their sum has to be positive because Load takes a
            // remainder by it.
            if (std::sscanf(mixText.c_str(), "%d:%d:%d:%d", &mix[0], &mix[1], &mix[2], &mix[3]) != 4 ||
                mix[0] + mix[1] + mix[2] + mix[3] <= 0)
                throw std::runtime_error("--mix wants W:C:M:P");
            if (port <= 0) throw std::runtime_error("load needs --port");
            return Load(port, players, std::clamp(conns, 1, 1024), seconds, mix);
        }
        throw std::runtime_error("unknown mode " + mode);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scored_bench: %s\n", e.what());
        return 2;
    }
}
