// The SQLite back end: one file in WAL mode with the same table as the PHP deployment it
// replaces, so an existing database is served as it stands. Checkpoints run on a thread of
// their own, so no request waits on the copy of the log into the file or its fsync.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "scored/Log.h"
#include "scored/ScoreStore.h"

namespace scored {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
    tbl        TEXT    NOT NULL,
    id_user    TEXT    NOT NULL,
    name       TEXT    NOT NULL DEFAULT '',
    avatar     TEXT    NOT NULL DEFAULT 'Null',
    country    TEXT    NOT NULL DEFAULT 'Null',
    score      INTEGER NOT NULL DEFAULT 0,
    wins       INTEGER NOT NULL DEFAULT 0,
    loses      INTEGER NOT NULL DEFAULT 0,
    fails      INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS players_score   ON players (tbl, score);
CREATE INDEX IF NOT EXISTS players_country ON players (tbl, country, score);
CREATE INDEX IF NOT EXISTS players_wins    ON players (tbl, wins);
)";

constexpr const char* kPost = R"(
INSERT INTO players (tbl, id_user, name, avatar, country, score, wins, loses, fails, updated_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)
ON CONFLICT (tbl, id_user) DO UPDATE SET
    name = excluded.name,
    avatar = excluded.avatar,
    country = excluded.country,
    score = MAX(score, excluded.score),
    wins = wins + excluded.wins,
    loses = loses + excluded.loses,
    fails = fails + excluded.fails,
    updated_at = excluded.updated_at
RETURNING score, wins)";

constexpr const char* kWorld =
    "SELECT id_user, name, avatar, score FROM players WHERE tbl = ?1 ORDER BY score DESC LIMIT ?2";
constexpr const char* kCountry =
    "SELECT id_user, name, avatar, score FROM players WHERE tbl = ?1 AND country = ?3 "
    "ORDER BY score DESC LIMIT ?2";
constexpr const char* kMultiplayer =
    "SELECT id_user, name, avatar, wins FROM players WHERE tbl = ?1 AND wins > 0 "
    "ORDER BY wins DESC LIMIT ?2";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Reset on every use, also when the last one threw half way.
    sqlite3_stmt* Begin() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return stmt_;
    }
    void Text(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    std::string ColumnText(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, i))) : std::string();
    }
    std::int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* OpenConnection(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw StoreError("sqlite: cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(std::string("sqlite: ") + text);
    }
}

class SqliteScoreStore final : public ScoreStore {
public:
    explicit SqliteScoreStore(const std::string& path) : path_(path), db_(OpenConnection(path)) {
        try {
            Exec(db_, "PRAGMA journal_mode = WAL");
            Exec(db_, "PRAGMA synchronous = NORMAL");
            // The checkpointer below does this work; a commit never stops for it.
            Exec(db_, "PRAGMA wal_autocheckpoint = 0");
            // The hot ends of the three indexes stay in memory at a million players.
            Exec(db_, "PRAGMA cache_size = -65536");
            Exec(db_, kSchema);
            post_ = std::make_unique<Statement>(db_, kPost);
            world_ = std::make_unique<Statement>(db_, kWorld);
            country_ = std::make_unique<Statement>(db_, kCountry);
            multiplayer_ = std::make_unique<Statement>(db_, kMultiplayer);
            ping_ = std::make_unique<Statement>(db_, "SELECT 1");
        } catch (...) {
            Close();
            throw;
        }
        checkpointer_ = std::thread([this] { RunCheckpoints(); });
    }

    ~SqliteScoreStore() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        checkpointer_.join();
        Close();
    }

    StoredPlayer Post(const ScorePost& p) override {
        post_->Begin();
        post_->Text(1, p.table);
        post_->Text(2, p.idUser);
        post_->Text(3, p.name);
        post_->Text(4, p.avatar);
        post_->Text(5, p.country);
        post_->Int(6, p.score);
        post_->Int(7, p.win);
        post_->Int(8, p.lose);
        post_->Int(9, p.fail);
        post_->Int(10, p.time);
        if (!post_->Step()) throw StoreError("sqlite: the post returned no row");
        StoredPlayer stored{post_->ColumnInt(0), post_->ColumnInt(1)};
        while (post_->Step()) {
        }
        return stored;
    }

    std::vector<RankingRow> Ranking(const RankingQuery& q) override {
        Statement& s = q.kind == RankingKind::world     ? *world_
                       : q.kind == RankingKind::country ? *country_
                                                        : *multiplayer_;
        s.Begin();
        s.Text(1, q.table);
        s.Int(2, q.limit);
        if (q.kind == RankingKind::country) s.Text(3, q.country);
        std::vector<RankingRow> rows;
        rows.reserve(std::size_t(q.limit));
        while (s.Step())
            rows.push_back({s.ColumnText(0), s.ColumnText(1), s.ColumnText(2), s.ColumnInt(3)});
        return rows;
    }

    bool Healthy() override {
        try {
            ping_->Begin();
            return ping_->Step();
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("health check: ") + e.what());
            return false;
        }
    }

    bool Shared() const override { return false; }
    std::string Describe() const override { return "sqlite " + path_; }

private:
    void Close() {
        post_.reset();
        world_.reset();
        country_.reset();
        multiplayer_.reset();
        ping_.reset();
        // The last connection to close folds the log back into the file.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    void RunCheckpoints() {
        sqlite3* db = nullptr;
        try {
            db = OpenConnection(path_);
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("checkpoints disabled: ") + e.what());
            return;
        }
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(500));
            if (stopping_) break;
            lock.unlock();
            int logPages = 0, copied = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                LogLine(LogLevel::warn, std::string("checkpoint failed: ") + sqlite3_errmsg(db));
            lock.lock();
        }
        lock.unlock();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(db);
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> post_, world_, country_, multiplayer_, ping_;
    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteScoreStore>(path);
}

}  // namespace scored
