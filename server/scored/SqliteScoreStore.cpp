// The SQLite back end: one file in WAL mode with the same table as the PHP deployment it
// replaces, so an existing database is served as it stands.
//
// Lists are read on the caller's thread; posts go to a writer thread with a connection of its
// own, which commits whatever has queued up in one transaction. A third thread copies the log
// back into the file (the checkpoint, with its fsyncs) all the time, alongside the writes.
// The log can only start over once it is copied whole with no write in between, so when it
// has grown past a bound the writer copies the rest itself between two transactions: a
// short pause for posts every 128 MB of log, never one for lists.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "scored/Log.h"
#include "scored/ScoreStore.h"
#include "scored/SqliteStatement.h"

namespace scored {

namespace {

using Statement = SqliteStatement;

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
CREATE TABLE IF NOT EXISTS proven (
    tbl     TEXT    NOT NULL,
    id_user TEXT    NOT NULL,
    score   INTEGER NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS proven_score ON proven (tbl, score);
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
// The players' proven bests (the verifier keeps them), and the lists that mark them.
constexpr const char* kProvenWorld =
    "SELECT p.id_user, p.name, p.avatar, v.score, 1 FROM proven v JOIN players p "
    "ON p.tbl = v.tbl AND p.id_user = v.id_user WHERE v.tbl = ?1 ORDER BY v.score DESC LIMIT ?2";
constexpr const char* kProvenCountry =
    "SELECT p.id_user, p.name, p.avatar, v.score, 1 FROM proven v JOIN players p "
    "ON p.tbl = v.tbl AND p.id_user = v.id_user WHERE v.tbl = ?1 AND p.country = ?3 "
    "ORDER BY v.score DESC LIMIT ?2";
constexpr const char* kMarkedWorld =
    "SELECT p.id_user, p.name, p.avatar, p.score, COALESCE(v.score >= p.score, 0) FROM players p "
    "LEFT JOIN proven v ON v.tbl = p.tbl AND v.id_user = p.id_user WHERE p.tbl = ?1 "
    "ORDER BY p.score DESC LIMIT ?2";
constexpr const char* kMarkedCountry =
    "SELECT p.id_user, p.name, p.avatar, p.score, COALESCE(v.score >= p.score, 0) FROM players p "
    "LEFT JOIN proven v ON v.tbl = p.tbl AND v.id_user = p.id_user WHERE p.tbl = ?1 AND p.country = ?3 "
    "ORDER BY p.score DESC LIMIT ?2";
constexpr const char* kMultiplayer =
    "SELECT id_user, name, avatar, wins FROM players WHERE tbl = ?1 AND wins > 0 "
    "ORDER BY wins DESC LIMIT ?2";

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
    explicit SqliteScoreStore(const std::string& path) : path_(path) {
        try {
            db_ = OpenSqliteFile(path);
            Exec(db_, "PRAGMA journal_mode = WAL");
            Exec(db_, "PRAGMA synchronous = NORMAL");
            // The writer checkpoints; a commit never stops for it.
            Exec(db_, "PRAGMA wal_autocheckpoint = 0");
            // Pages are read through a map of the file rather than copied into a cache of our
            // own: every commit of the writer empties this connection's cache.
            Exec(db_, "PRAGMA mmap_size = 4294967296");
            Exec(db_, kSchema);
            world_ = std::make_unique<Statement>(db_, kWorld);
            country_ = std::make_unique<Statement>(db_, kCountry);
            multiplayer_ = std::make_unique<Statement>(db_, kMultiplayer);
            provenWorld_ = std::make_unique<Statement>(db_, kProvenWorld);
            provenCountry_ = std::make_unique<Statement>(db_, kProvenCountry);
            markedWorld_ = std::make_unique<Statement>(db_, kMarkedWorld);
            markedCountry_ = std::make_unique<Statement>(db_, kMarkedCountry);
            ping_ = std::make_unique<Statement>(db_, "SELECT 1");
            writeDb_ = OpenSqliteFile(path);
            Exec(writeDb_, "PRAGMA synchronous = NORMAL");
            Exec(writeDb_, "PRAGMA wal_autocheckpoint = 0");
            Exec(writeDb_, "PRAGMA mmap_size = 4294967296");
            post_ = std::make_unique<Statement>(writeDb_, kPost);
            begin_ = std::make_unique<Statement>(writeDb_, "BEGIN IMMEDIATE");
            commit_ = std::make_unique<Statement>(writeDb_, "COMMIT");
            rollback_ = std::make_unique<Statement>(writeDb_, "ROLLBACK");
            sqlite3_wal_hook(writeDb_, &SqliteScoreStore::OnCommit, this);
        } catch (...) {
            Close();
            throw;
        }
        writer_ = std::thread([this] { RunWriter(); });
        checkpointer_ = std::thread([this] { RunCheckpoints(); });
    }

    ~SqliteScoreStore() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        checkpointWake_.notify_all();
        writer_.join();
        checkpointer_.join();
        Close();
    }

    StoredPlayer Post(const ScorePost& p) override {
        std::promise<PostOutcome> promise;
        auto future = promise.get_future();
        PostLater(p, [&promise](PostOutcome o) { promise.set_value(std::move(o)); });
        PostOutcome o = future.get();
        if (!o.ok) throw StoreError(o.error);
        return o.stored;
    }

    void PostLater(const ScorePost& p, std::function<void(PostOutcome)> done) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({p, std::move(done)});
        }
        wake_.notify_one();
    }

    std::vector<RankingRow> Ranking(const RankingQuery& q) override {
        const bool country = q.kind == RankingKind::country;
        Statement& s = q.kind == RankingKind::multiplayer ? *multiplayer_
                       : q.provenOnly                     ? (country ? *provenCountry_ : *provenWorld_)
                       : q.marked                         ? (country ? *markedCountry_ : *markedWorld_)
                       : country                          ? *country_
                                                          : *world_;
        const bool marks = q.kind != RankingKind::multiplayer && (q.provenOnly || q.marked);
        s.Begin();
        s.Text(1, q.table);
        s.Int(2, q.limit);
        if (q.kind == RankingKind::country) s.Text(3, q.country);
        std::vector<RankingRow> rows;
        rows.reserve(std::size_t(q.limit));
        while (s.Step())
            rows.push_back({s.ColumnText(0), s.ColumnText(1), s.ColumnText(2), s.ColumnInt(3),
                            marks && s.ColumnInt(4) != 0});
        return rows;
    }

    bool Healthy() override {
        try {
            ping_->Begin();
            const bool ok = ping_->Step();
            ping_->Begin();  // ends the read
            return ok;
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("health check: ") + e.what());
            return false;
        }
    }

    bool Shared() const override { return false; }
    std::string Describe() const override { return "sqlite " + path_; }

private:
    struct Job {
        ScorePost post;
        std::function<void(PostOutcome)> done;
    };

    // Frames in the log after a commit; the writer checkpoints past a threshold.
    static int OnCommit(void* self, sqlite3*, const char*, int frames) {
        static_cast<SqliteScoreStore*>(self)->logFrames_ = frames;
        return SQLITE_OK;
    }

    void Close() {
        world_.reset();
        country_.reset();
        multiplayer_.reset();
        ping_.reset();
        post_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        if (writeDb_)
            sqlite3_wal_checkpoint_v2(writeDb_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(writeDb_);
        writeDb_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    PostOutcome Write(const ScorePost& p) {
        PostOutcome o;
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
        o.stored = {post_->ColumnInt(0), post_->ColumnInt(1)};
        while (post_->Step()) {
        }
        o.ok = true;
        return o;
    }

    static void Run(Statement& s) {
        s.Begin();
        s.Step();
    }

    // One transaction for the whole batch; when it fails, each post alone, so that one bad
    // post cannot fail the others.
    void WriteBatch(std::vector<Job>& jobs) {
        std::vector<PostOutcome> outcomes(jobs.size());
        try {
            Run(*begin_);
            for (std::size_t i = 0; i < jobs.size(); ++i)
                outcomes[i] = Write(jobs[i].post);
            Run(*commit_);
        } catch (const StoreError&) {
            try {
                Run(*rollback_);
            } catch (const StoreError&) {
            }
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                try {
                    outcomes[i] = Write(jobs[i].post);
                } catch (const StoreError& e) {
                    outcomes[i] = PostOutcome{false, {}, e.what()};
                }
            }
        }
        for (std::size_t i = 0; i < jobs.size(); ++i)
            jobs[i].done(std::move(outcomes[i]));
    }

    void RunWriter() {
        constexpr std::size_t kMaxBatch = 512;
        constexpr int kRestartFrames = 32768;  // 128 MB of log at 4 KB pages
        constexpr int kCatchUpFrames = 2048;
        std::vector<Job> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, with every post written
                while (!queue_.empty() && batch.size() < kMaxBatch) {
                    batch.push_back(std::move(queue_.front()));
                    queue_.pop_front();
                }
            }
            WriteBatch(batch);
            batch.clear();
            // Only once the background pass has nearly caught up, so that the pause is short;
            // past four times the bound, whatever it costs, so that the log stays bounded.
            const int behind = logFrames_ - backgroundCopied_.load();
            if ((logFrames_ >= kRestartFrames && behind <= kCatchUpFrames) ||
                logFrames_ >= 4 * kRestartFrames) {
                int logPages = 0, copied = 0;
                const auto started = std::chrono::steady_clock::now();
                const int rc = sqlite3_wal_checkpoint_v2(writeDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                         &logPages, &copied);
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
                // Busy: the background pass is under way; the next batch tries again.
                if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                    LogLine(LogLevel::warn,
                            std::string("sqlite: checkpoint failed: ") + sqlite3_errmsg(writeDb_));
                else if (rc == SQLITE_OK && copied == logPages) {
                    logFrames_ = 0;
                    backgroundCopied_ = 0;
                }
                if (ms >= 100)
                    LogLine(LogLevel::warn, "sqlite: posts waited " + std::to_string(ms) +
                                                " ms while the log was copied back (" +
                                                std::to_string(behind) + " of its " +
                                                std::to_string(logPages) + " frames were left)");
            }
        }
    }

    void RunCheckpoints() {
        // At the requests' own priority: a copier that yields to them falls behind a busy core
        // by tens of thousands of frames, and the writer then copies them all itself, stopping
        // every post for a quarter of a second.
        sqlite3* db = nullptr;
        try {
            db = OpenSqliteFile(path_);
            Exec(db, "PRAGMA synchronous = NORMAL");
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("sqlite: background checkpoints off: ") + e.what());
            sqlite3_close_v2(db);
            return;
        }
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            lock.unlock();
            int logPages = 0, copied = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY)
                LogLine(LogLevel::warn, std::string("sqlite: checkpoint failed: ") + sqlite3_errmsg(db));
            if (rc == SQLITE_OK) backgroundCopied_ = copied;
            lock.lock();
            // Straight on while the log has frames to copy; a rest when it is all copied.
            const auto rest = std::chrono::milliseconds(copied < logPages || rc == SQLITE_BUSY ? 10 : 200);
            checkpointWake_.wait_for(lock, rest, [this] { return stopping_; });
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    std::string path_;
    sqlite3* db_ = nullptr;       // lists, on the caller's thread
    sqlite3* writeDb_ = nullptr;  // posts and checkpoints, on the writer thread
    std::unique_ptr<Statement> world_, country_, multiplayer_, ping_;
    std::unique_ptr<Statement> provenWorld_, provenCountry_, markedWorld_, markedCountry_;
    std::unique_ptr<Statement> post_, begin_, commit_, rollback_;
    int logFrames_ = 0;                     // the writer's alone
    std::atomic<int> backgroundCopied_{0};  // frames the last background pass left copied
    std::thread writer_, checkpointer_;
    std::mutex mutex_;
    std::condition_variable wake_, checkpointWake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteScoreStore>(path);
}

}  // namespace scored
