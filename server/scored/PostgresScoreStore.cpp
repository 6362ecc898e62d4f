// The PostgreSQL back end: several stateless servers on one database. Statements are
// prepared once per connection; a dropped connection is re-opened once per request.
#include <libpq-fe.h>

#include <cstdlib>

#include "scored/Log.h"
#include "scored/ScoreStore.h"

namespace scored {

namespace {

// Servers starting together would race each other's CREATE statements; one lock orders them.
constexpr const char* kSchema = R"(
SELECT pg_advisory_lock(7345001);
CREATE TABLE IF NOT EXISTS players (
    tbl        TEXT    NOT NULL,
    id_user    TEXT    NOT NULL,
    name       TEXT    NOT NULL DEFAULT '',
    avatar     TEXT    NOT NULL DEFAULT 'Null',
    country    TEXT    NOT NULL DEFAULT 'Null',
    score      BIGINT  NOT NULL DEFAULT 0,
    wins       BIGINT  NOT NULL DEFAULT 0,
    loses      BIGINT  NOT NULL DEFAULT 0,
    fails      BIGINT  NOT NULL DEFAULT 0,
    updated_at BIGINT  NOT NULL DEFAULT 0,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS players_score   ON players (tbl, score);
CREATE INDEX IF NOT EXISTS players_country ON players (tbl, country, score);
CREATE INDEX IF NOT EXISTS players_wins    ON players (tbl, wins);
CREATE TABLE IF NOT EXISTS proven (
    tbl     TEXT   NOT NULL,
    id_user TEXT   NOT NULL,
    score   BIGINT NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS proven_score ON proven (tbl, score);
SELECT pg_advisory_unlock(7345001);
)";

// A statement's name on the server, its SQL and the number of its parameters; Run finds it by the
// name.
struct Prepared {
    const char* name;
    const char* sql;
    // Must equal the highest $n in sql, and the count that callers give Run.
    int params;
};

// The ranking statements share one parameter order, $1 table, $2 limit, $3 country, so Ranking can
// fill a single array and pass two or three of its values. "post" keeps the better score but adds
// the counts: a row with score 500 and 2 wins that gets 300 and 1 win returns 500 and 3. In the
// marked lists a player without a proven row joins as NULL, which COALESCE turns into 0; a best of
// 900 with 700 proven is 0 too, and 900 with 900 is 1.
constexpr Prepared kStatements[] = {
    {"post", R"(
INSERT INTO players (tbl, id_user, name, avatar, country, score, wins, loses, fails, updated_at)
VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)
ON CONFLICT (tbl, id_user) DO UPDATE SET
    name = EXCLUDED.name,
    avatar = EXCLUDED.avatar,
    country = EXCLUDED.country,
    score = GREATEST(players.score, EXCLUDED.score),
    wins = players.wins + EXCLUDED.wins,
    loses = players.loses + EXCLUDED.loses,
    fails = players.fails + EXCLUDED.fails,
    updated_at = EXCLUDED.updated_at
RETURNING score, wins)",
     10},
    {"world", "SELECT id_user, name, avatar, score FROM players WHERE tbl = $1 ORDER BY score DESC LIMIT $2",
     2},
    {"country",
     "SELECT id_user, name, avatar, score FROM players WHERE tbl = $1 AND country = $3 "
     "ORDER BY score DESC LIMIT $2",
     3},
    {"multiplayer",
     "SELECT id_user, name, avatar, wins FROM players WHERE tbl = $1 AND wins > 0 "
     "ORDER BY wins DESC LIMIT $2",
     2},
    // The players' proven bests (the verifiers keep them), and the lists that mark them.
    {"proven_world",
     "SELECT p.id_user, p.name, p.avatar, v.score, 1 FROM proven v JOIN players p "
     "ON p.tbl = v.tbl AND p.id_user = v.id_user WHERE v.tbl = $1 ORDER BY v.score DESC LIMIT $2",
     2},
    {"proven_country",
     "SELECT p.id_user, p.name, p.avatar, v.score, 1 FROM proven v JOIN players p "
     "ON p.tbl = v.tbl AND p.id_user = v.id_user WHERE v.tbl = $1 AND p.country = $3 "
     "ORDER BY v.score DESC LIMIT $2",
     3},
    {"marked_world",
     "SELECT p.id_user, p.name, p.avatar, p.score, COALESCE(v.score >= p.score, false)::int FROM players p "
     "LEFT JOIN proven v ON v.tbl = p.tbl AND v.id_user = p.id_user WHERE p.tbl = $1 "
     "ORDER BY p.score DESC LIMIT $2",
     2},
    {"marked_country",
     "SELECT p.id_user, p.name, p.avatar, p.score, COALESCE(v.score >= p.score, false)::int FROM players p "
     "LEFT JOIN proven v ON v.tbl = p.tbl AND v.id_user = p.id_user WHERE p.tbl = $1 AND p.country = $3 "
     "ORDER BY p.score DESC LIMIT $2",
     3},
    {"ping", "SELECT 1", 0},
};

// Owner of a PGresult that Run can return by value. Move assignment is ruled out, so a result that
// is held can't be overwritten without being cleared.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(Result&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// Reads libpq's text form of a number; text without leading digits gives 0.
std::int64_t ToInt(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

class PostgresScoreStore final : public ScoreStore {
public:
    // The order matters: the server resolves table names while preparing, so on a new database
    // Prepare would fail before the schema has made players and proven.
    explicit PostgresScoreStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
        Connect();
        Result schema(PQexec(conn_, kSchema));
        // The result is that of the last statement run, the unlocking SELECT when all went well,
        // which is why PGRES_TUPLES_OK counts as success.
        if (PQresultStatus(schema.get()) != PGRES_TUPLES_OK &&
            PQresultStatus(schema.get()) != PGRES_COMMAND_OK)
            throw StoreError(std::string("postgresql: cannot create the table: ") + PQerrorMessage(conn_));
        Prepare();
    }

    ~PostgresScoreStore() override { PQfinish(conn_); }

    StoredPlayer Post(const ScorePost& p) override {
        // These strings need names of their own: the array below holds bare pointers, which must
        // stay valid until Run returns, a second attempt included.
        const std::string score = std::to_string(p.score), win = std::to_string(p.win),
                          lose = std::to_string(p.lose), fail = std::to_string(p.fail),
                          time = std::to_string(p.time);
        // Position decides the meaning: the entries follow $1 to $10 of "post".
        const char* values[] = {p.table.c_str(),   p.idUser.c_str(), p.name.c_str(), p.avatar.c_str(),
                                p.country.c_str(), score.c_str(),    win.c_str(),    lose.c_str(),
                                fail.c_str(),      time.c_str()};
        Result r = Run("post", 10, values);
        // Both the insert and the update branch return the row, so any count but one means the
        // statement did not do what is relied on here.
        if (PQntuples(r.get()) != 1) throw StoreError("postgresql: the post returned no row");
        return {ToInt(PQgetvalue(r.get(), 0, 0)), ToInt(PQgetvalue(r.get(), 0, 1))};
    }

    // Chooses one of the prepared lists and turns its rows into RankingRow. Rows come in the
    // database's order, best first, and an empty list is a normal answer.
    std::vector<RankingRow> Ranking(const RankingQuery& q) override {
        const std::string limit = std::to_string(q.limit);
        const char* values[] = {q.table.c_str(), limit.c_str(), q.country.c_str()};
        const bool country = q.kind == RankingKind::country;
        // The first match wins: multiplayer ignores both flags, and provenOnly goes before marked.
        // A country query with both flags set thus runs "proven_country".
        const char* name = q.kind == RankingKind::multiplayer ? "multiplayer"
                           : q.provenOnly                     ? (country ? "proven_country" : "proven_world")
                           : q.marked                         ? (country ? "marked_country" : "marked_world")
                           : country                          ? "country"
                                                              : "world";
        // True just for the four statements that return a fifth column. The test below must come
        // before the read, since PQgetvalue gives null for a column that isn't there and ToInt
        // can't take null.
        const bool marks = q.kind != RankingKind::multiplayer && (q.provenOnly || q.marked);
        // The count must fit the statement, as the server refuses a wrong one; the country is
        // third in the array so that the other lists can leave it off.
        Result r = Run(name, q.kind == RankingKind::country ? 3 : 2, values);
        std::vector<RankingRow> rows;
        const int n = PQntuples(r.get());
        rows.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2),
                            ToInt(PQgetvalue(r.get(), i, 3)),
                            marks && ToInt(PQgetvalue(r.get(), i, 4)) != 0});
        return rows;
    }

    // The ping goes through Run, so a dropped connection gets its one reopening first, and false
    // means that this failed too or that the server refused the statement.
    bool Healthy() override {
        try {
            Run("ping", 0, nullptr);
            return true;
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("health check: ") + e.what());
            return false;
        }
    }

    bool Shared() const override { return true; }

    // Names the server and database, never the password a connection string may carry.
    std::string Describe() const override {
        return std::string("postgresql ") + PQhost(conn_) + ":" + PQport(conn_) + "/" + PQdb(conn_);
    }

private:
    void Connect() {
        conn_ = PQconnectdb(conninfo_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // Copied before PQfinish frees the connection that holds the text. The pointer is then
            // cleared, so nothing is left to be finished twice.
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError("postgresql: cannot connect: " + message);
        }
        // "already exists, skipping" and the like are for a person at psql, not for our log.
        PQsetNoticeProcessor(
            conn_,
            [](void*, const char* message) {
                LogLine(LogLevel::debug, std::string("postgresql: ") + message);
            },
            nullptr);
    }

    // Prepared statements live in the server's session and vanish with it, so this runs after the
    // first connection and after every reset. The null type list leaves the parameter types to the
    // server.
    void Prepare() {
        for (const Prepared& s : kStatements) {
            Result r(PQprepare(conn_, s.name, s.sql, s.params, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                throw StoreError(std::string("postgresql: cannot prepare ") + s.name + ": " +
                                 PQerrorMessage(conn_));
        }
    }

    // Runs a prepared statement, at most twice. If the first try finds the connection gone, it is
    // reset, the statements are prepared anew and the loop goes round; the values must stay valid
    // until then.
    Result Run(const char* name, int count, const char* const* values) {
        for (int attempt = 0;; ++attempt) {
            Result r(PQexecPrepared(conn_, name, count, values, nullptr, nullptr, 0));
            const ExecStatusType status = PQresultStatus(r.get());
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return r;
            // With the connection still up, the statement itself failed and a repeat would not
            // help. On the second try any failure ends the request, so a server that keeps
            // dropping connections can't hold it here.
            if (PQstatus(conn_) == CONNECTION_OK || attempt == 1)
                throw StoreError(std::string("postgresql: ") + name + ": " + PQerrorMessage(conn_));
            LogLine(LogLevel::warn, "postgresql: connection lost, connecting again");
            // PQreset reconnects the same PGconn with its old settings, so the notice processor
            // stays in place and only the statements have to be made again.
            PQreset(conn_);
            if (PQstatus(conn_) != CONNECTION_OK)
                throw StoreError(std::string("postgresql: cannot connect again: ") + PQerrorMessage(conn_));
            Prepare();
        }
    }

    std::string conninfo_;
    PGconn* conn_ = nullptr;
};

}  // namespace

// Gives back a store that is connected, with its tables and statements ready, or throws
// StoreError; it does not return null.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo) {
    return std::make_unique<PostgresScoreStore>(conninfo);
}

}  // namespace scored
