// The proof queue in the server's SQLite file, on a connection of its own. One server runs one
// verifier, on a thread, so taking a job needs no more than the file's write lock.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "scored/ProofQueue.h"
#include "scored/ScoreStore.h"
#include "scored/SqliteStatement.h"

namespace scored {

namespace {

// A proof goes from queued to taken to accepted or rejected, and its row stays so that its state
// can still be asked for. The proofs_waiting index follows the search in Take: equal state, build
// and content, then the lowest id. The proven table keeps one best score per player and table.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS proofs (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    tbl        TEXT    NOT NULL,
    id_user    TEXT    NOT NULL,
    name       TEXT    NOT NULL,
    avatar     TEXT    NOT NULL,
    country    TEXT    NOT NULL,
    score      INTEGER NOT NULL,
    hash       TEXT    NOT NULL,
    build      TEXT    NOT NULL,
    content    TEXT    NOT NULL,
    replay     BLOB    NOT NULL,
    state      TEXT    NOT NULL DEFAULT 'queued',
    reason     TEXT    NOT NULL DEFAULT '',
    worker     TEXT    NOT NULL DEFAULT '',
    takes      INTEGER NOT NULL DEFAULT 0,
    posted_at  INTEGER NOT NULL,
    taken_at   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS proofs_waiting ON proofs (state, build, content, id);
CREATE TABLE IF NOT EXISTS proven (
    tbl     TEXT    NOT NULL,
    id_user TEXT    NOT NULL,
    score   INTEGER NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS proven_score ON proven (tbl, score);
)";

// Adds the player if there is none; for an existing one only the score can change, and only
// upwards, so name, avatar and country stay as the row has them. The players table is not part of
// kSchema and must exist in the file before a proof is accepted.
constexpr const char* kPlayer =
    "INSERT INTO players (tbl, id_user, name, avatar, country, score, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (tbl, id_user) DO UPDATE SET "
    "score = MAX(score, excluded.score)";

// Owns the connection. sqlite3_close refuses to close while statements are open, so every
// statement made on it must be finalized first.
class Db {
public:
    explicit Db(const std::string& path) { db_ = OpenSqliteFile(path); }
    ~Db() { sqlite3_close(db_); }
    sqlite3* get() const { return db_; }
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// One statement, finalized when done with.
SqliteStatement Query(sqlite3* db, const char* sql) {
    // The statement is built directly in the caller's variable or temporary. Used as a temporary,
    // it lives until the end of the full expression, so a chain of binds and a Step can hang on
    // it.
    return SqliteStatement(db, sql);
}

// Unlike a store with long-lived statements, this one prepares each statement per call and
// finalizes it on return. Every public operation holds the mutex throughout.
class SqliteProofQueue final : public ProofQueue {
public:
    explicit SqliteProofQueue(const std::string& path) : db_(path) {
        db_.Exec("PRAGMA journal_mode = WAL");
        db_.Exec("PRAGMA synchronous = NORMAL");
        // The score store's own thread copies the log back into the file.
        db_.Exec("PRAGMA wal_autocheckpoint = 0");
        db_.Exec(kSchema);
    }

    // Stores the proof and returns the id that Status is asked with. State, reason, worker, takes
    // and taken_at are left to the column defaults, so the row starts as queued with no takes.
    std::int64_t Add(const sim::RunProof& p, std::int64_t now) override {
        std::lock_guard lock(mutex_);
        // Sixteen hex digits and the terminator. The hash is unsigned and SQLite's integers are
        // signed, so it is kept as text: 255 becomes "00000000000000ff".
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(p.hash));
        SqliteStatement q = Query(
            db_.get(),
            "INSERT INTO proofs (tbl, id_user, name, avatar, country, score, hash, build, content, replay, "
            "posted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        q.Text(1, p.table).Text(2, p.idUser).Text(3, p.name).Text(4, p.avatar).Text(5, p.country);
        q.Int(6, p.score).Text(7, hash).Text(8, p.build).Text(9, p.content).Blob(10, p.replay).Int(11, now);
        q.Step();
        // The id column is the rowid. The value belongs to the connection, so it is read before
        // the mutex lets another Add in.
        return sqlite3_last_insert_rowid(db_.get());
    }

    // Finds and marks a job in a single UPDATE, so no other connection can take the same one in
    // between. Build and content must equal the worker's. A job already taken is handed out again
    // if its taken_at lies before retakeBefore: with 1060, one taken at 1000 goes out again and
    // one taken at 1060 does not. The lowest id goes first, whether queued or retaken, and takes
    // counts each time.
    std::optional<ProofJob> Take(const std::string& worker, std::int64_t now, const std::string& build,
                                 const std::string& content, std::int64_t retakeBefore) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q = Query(
            db_.get(),
            "UPDATE proofs SET state = 'taken', worker = ?1, taken_at = ?2, takes = takes + 1 "
            "WHERE id = (SELECT id FROM proofs WHERE (state = 'queued' OR (state = 'taken' AND taken_at "
            "< ?5)) "
            "AND build = ?3 AND content = ?4 "
            "ORDER BY id LIMIT 1) "
            "RETURNING id, tbl, id_user, name, avatar, country, score, hash, build, content, replay");
        q.Text(1, worker).Int(2, now).Text(3, build).Text(4, content).Int(5, retakeBefore);
        if (!q.Step()) return std::nullopt;
        ProofJob job;
        job.id = q.ColumnInt(0);
        job.proof.table = q.ColumnBlob(1);
        job.proof.idUser = q.ColumnBlob(2);
        job.proof.name = q.ColumnBlob(3);
        job.proof.avatar = q.ColumnBlob(4);
        job.proof.country = q.ColumnBlob(5);
        job.proof.score = q.ColumnInt(6);
        // Reverses the hex text written by Add, the full 64 bits included.
        job.proof.hash = std::strtoull(q.ColumnBlob(7).c_str(), nullptr, 16);
        job.proof.build = q.ColumnBlob(8);
        job.proof.content = q.ColumnBlob(9);
        job.proof.replay = q.ColumnBlob(10);
        // LIMIT 1 leaves no second row, but the statement has to run to its end for the UPDATE to
        // be complete and committed.
        while (q.Step()) {
        }
        return job;
    }

    // Records the verdict. The proof's state, the proven score and the player's row change in one
    // transaction, so a failure halfway leaves the job as it was. A rejected proof changes only
    // its own row.
    void Finish(const ProofJob& job, bool accepted, const std::string& reason) override {
        std::lock_guard lock(mutex_);
        db_.Exec("BEGIN IMMEDIATE");
        try {
            Query(db_.get(), "UPDATE proofs SET state = ?2, reason = ?3 WHERE id = ?1")
                .Int(1, job.id)
                .Text(2, accepted ? "accepted" : "rejected")
                .Text(3, reason)
                .Step();
            if (accepted) {
                // Keeps the best proven score: with 500 stored, a later proof of 300 leaves 500.
                Query(db_.get(),
                      "INSERT INTO proven (tbl, id_user, score) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (tbl, id_user) DO UPDATE SET score = MAX(score, excluded.score)")
                    .Text(1, job.proof.table)
                    .Text(2, job.proof.idUser)
                    .Int(3, job.proof.score)
                    .Step();
                // A proven score is a posted one too, should its score post never have come.
                Query(db_.get(), kPlayer)
                    .Text(1, job.proof.table)
                    .Text(2, job.proof.idUser)
                    .Text(3, job.proof.name)
                    .Text(4, job.proof.avatar)
                    .Text(5, job.proof.country)
                    .Int(6, job.proof.score)
                    .Int(7, std::time(nullptr))
                    .Step();
            }
            db_.Exec("COMMIT");
        } catch (...) {
            // Called directly rather than through Exec, which could throw and replace the error
            // being passed on.
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Returns no value for an id that is not in the table.
    std::optional<ProofStatus> Status(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q = Query(db_.get(), "SELECT state, reason, worker, takes FROM proofs WHERE id = ?1");
        q.Int(1, id);
        if (!q.Step()) return std::nullopt;
        return ProofStatus{StateOf(q.ColumnBlob(0)), q.ColumnBlob(1), q.ColumnBlob(2), int(q.ColumnInt(3))};
    }

    // The words must match those that Take and Finish write. Any other text reads as queued.
    static ProofState StateOf(const std::string& s) {
        return s == "taken"      ? ProofState::taken
               : s == "accepted" ? ProofState::accepted
               : s == "rejected" ? ProofState::rejected
                                 : ProofState::queued;
    }

private:
    Db db_;
    // Guards the connection as a whole: the last rowid and an open transaction are shared by all
    // threads that use it.
    std::mutex mutex_;
};

}  // namespace

// The reverse of StateOf, with the same four words.
std::string_view StateName(ProofState state) {
    switch (state) {
        case ProofState::queued:
            return "queued";
        case ProofState::taken:
            return "taken";
        case ProofState::accepted:
            return "accepted";
        case ProofState::rejected:
            return "rejected";
    }
    // Reached only by a value outside the enumerators, and gives the same fallback as StateOf.
    return "queued";
}

std::unique_ptr<ProofQueue> OpenSqliteProofQueue(const std::string& path) {
    return std::make_unique<SqliteProofQueue>(path);
}

}  // namespace scored
