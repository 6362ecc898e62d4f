// Where the players of every table live: one row per (table, device id), the best score ever
// posted and the totals of the race counters. Two back ends: an SQLite file for one server,
// PostgreSQL for several stateless servers on one database.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scored {

struct ScorePost {
    std::string table;
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    std::int64_t score = 0;
    std::int64_t win = 0;
    std::int64_t lose = 0;
    std::int64_t fail = 0;
    std::int64_t time = 0;  // unix seconds
};

// What the row holds after a post: what the ranking cache needs to judge which lists moved.
struct StoredPlayer {
    std::int64_t score = 0;
    std::int64_t wins = 0;
};

struct RankingRow {
    std::string idUser;
    std::string name;
    std::string avatar;
    std::int64_t value = 0;  // the score, or the wins of the two-player list
    bool proven = false;     // a marked list: the score was proven by playing the run again
};

struct PostOutcome {
    bool ok = false;
    StoredPlayer stored;
    std::string error;
};

enum class RankingKind { world, country, multiplayer };

struct RankingQuery {
    RankingKind kind = RankingKind::world;
    std::string table;
    std::string country;  // country lists only
    int limit = 30;
    // World and country lists: only proven bests, ranked by them (a server setting).
    bool provenOnly = false;
    // World and country lists: each row says whether its score is proven.
    bool marked = false;
};

// Thrown by a back end when the database refuses or is unreachable; the request then fails.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Keeps the better score, adds the counters, replaces name, avatar and country.
    virtual StoredPlayer Post(const ScorePost& post) = 0;
    // The same without waiting: done runs once, on whatever thread did the write. A back end
    // that writes on the caller's thread calls it before returning.
    virtual void PostLater(const ScorePost& post, std::function<void(PostOutcome)> done);
    // Best first; the two-player list holds only players with at least one win.
    virtual std::vector<RankingRow> Ranking(const RankingQuery& query) = 0;
    virtual bool Healthy() = 0;
    // Several servers may write the same database: cached lists must then expire.
    virtual bool Shared() const = 0;
    virtual std::string Describe() const = 0;
};

inline void ScoreStore::PostLater(const ScorePost& post, std::function<void(PostOutcome)> done) {
    PostOutcome outcome;
    try {
        outcome.stored = Post(post);
        outcome.ok = true;
    } catch (const StoreError& e) {
        outcome.error = e.what();
    }
    done(std::move(outcome));
}

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path);
// A libpq connection string or postgresql:// address.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo);

}  // namespace scored
