// The proof queue in PostgreSQL, which any number of verifiers on any machine share: a verifier
// takes the oldest waiting proof that no other verifier has locked (FOR UPDATE SKIP LOCKED), so
// none is taken twice and none waits on another's job.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "scored/ProofQueue.h"
#include "scored/ScoreStore.h"

namespace scored {

namespace {

// The score store's schema takes the lock of the same number, since both create the proven table
// and its index. The proofs_waiting index leads with the columns that Take filters on and ends
// with id, its order.
constexpr const char* kSchema = R"(
SELECT pg_advisory_lock(7345001);
CREATE TABLE IF NOT EXISTS proofs (
    id         BIGSERIAL PRIMARY KEY,
    tbl        TEXT   NOT NULL,
    id_user    TEXT   NOT NULL,
    name       TEXT   NOT NULL,
    avatar     TEXT   NOT NULL,
    country    TEXT   NOT NULL,
    score      BIGINT NOT NULL,
    hash       TEXT   NOT NULL,
    build      TEXT   NOT NULL,
    content    TEXT   NOT NULL,
    replay     BYTEA  NOT NULL,
    state      TEXT   NOT NULL DEFAULT 'queued',
    reason     TEXT   NOT NULL DEFAULT '',
    worker     TEXT   NOT NULL DEFAULT '',
    takes      INT    NOT NULL DEFAULT 0,
    posted_at  BIGINT NOT NULL,
    taken_at   BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS proofs_waiting ON proofs (state, build, content, id);
CREATE TABLE IF NOT EXISTS proven (
    tbl     TEXT   NOT NULL,
    id_user TEXT   NOT NULL,
    score   BIGINT NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
CREATE INDEX IF NOT EXISTS proven_score ON proven (tbl, score);
SELECT pg_advisory_unlock(7345001);
)";

constexpr const char* kAdd =
    "INSERT INTO proofs (tbl, id_user, name, avatar, country, score, hash, build, content, replay, "
    "posted_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id";
// Choosing and marking are one statement, so the row lock lasts until the new state is in place
// and hides the row from others. A job taken before $5 counts as abandoned and may be taken again:
// with $5 = 1000, one taken at 940 qualifies and one taken at 1000 does not. Build and content
// must match the verifier's own, and takes counts the attempts.
constexpr const char* kTake =
    "UPDATE proofs SET state = 'taken', worker = $1, taken_at = $2, takes = takes + 1 "
    "WHERE id = (SELECT id FROM proofs WHERE (state = 'queued' OR (state = 'taken' AND taken_at < $5)) "
    "AND build = $3 AND content = $4 "
    "ORDER BY id FOR UPDATE SKIP LOCKED LIMIT 1) "
    "RETURNING id, tbl, id_user, name, avatar, country, score, hash, build, content, replay";
// The row is found by id alone, whatever its state, so the same verdict given twice leaves the
// same row.
constexpr const char* kFinish = "UPDATE proofs SET state = $2, reason = $3 WHERE id = $1";
// A best can only rise: with 900 stored, a proven 700 leaves 900. This is what lets a verdict be
// repeated.
constexpr const char* kProven =
    "INSERT INTO proven (tbl, id_user, score) VALUES ($1, $2, $3) "
    "ON CONFLICT (tbl, id_user) DO UPDATE SET score = GREATEST(proven.score, EXCLUDED.score)";
// For a player who already has a row only the score can change; name, avatar, country and
// updated_at stay as the score posts left them. The other values serve a player without a row.
constexpr const char* kPlayer =
    "INSERT INTO players (tbl, id_user, name, avatar, country, score, updated_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (tbl, id_user) DO UPDATE SET "
    "score = GREATEST(players.score, EXCLUDED.score)";
constexpr const char* kStatus = "SELECT state, reason, worker, takes FROM proofs WHERE id = $1";

// Owner of a PGresult that can be neither copied nor moved; each method keeps its result as a
// local and passes it to Check by reference.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }
    std::string Text(int row, int col) const {
        // The length is passed along because a replay is raw bytes and may hold zeros, where a
        // plain C string would end.
        return std::string(PQgetvalue(r_, row, col), std::size_t(PQgetlength(r_, row, col)));
    }
    // For results in text format. Take asks for binary ones and reads its numbers with be64
    // instead.
    std::int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }

private:
    PGresult* r_;
};

// A single connection, used without a lock: a PGconn carries one statement at a time and
// lastState_ belongs to the latest one, so calls on one object must not overlap.
class PostgresProofQueue final : public ProofQueue {
public:
    explicit PostgresProofQueue(const std::string& conninfo) {
        conn_ = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StoreError("postgresql: cannot connect: " + message);
        }
        // Notices are dropped here; by default libpq would print them on standard error.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        Result schema(PQexec(conn_, kSchema));
        Check(schema, "cannot create the proof tables");
    }
    ~PostgresProofQueue() override { PQfinish(conn_); }

    std::int64_t Add(const sim::RunProof& p, std::int64_t now) override {
        // Sixteen hex digits and the closing zero. The hash is kept as text because it is unsigned
        // and its upper half would not fit a BIGINT; 255 becomes "00000000000000ff".
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(p.hash));
        const std::string score = std::to_string(p.score), posted = std::to_string(now);
        const char* values[] = {p.table.c_str(),   p.idUser.c_str(), p.name.c_str(), p.avatar.c_str(),
                                p.country.c_str(), score.c_str(),    hash,           p.build.c_str(),
                                p.content.c_str(), p.replay.data(),  posted.c_str()};
        // Zero in formats means text, for which libpq ignores the length and reads to the closing
        // zero. Index 9 is parameter $10, the replay, the one value whose length counts.
        int lengths[11] = {};
        int formats[11] = {};
        lengths[9] = int(p.replay.size());
        formats[9] = 1;  // the replay goes as bytes
        Result r(PQexecParams(conn_, kAdd, 11, nullptr, values, lengths, formats, 0));
        Check(r, "queueing a proof");
        return r.Int(0, 0);
    }

    std::optional<ProofJob> Take(const std::string& worker, std::int64_t now, const std::string& build,
                                 const std::string& content, std::int64_t retakeBefore) override {
        const std::string at = std::to_string(now), stale = std::to_string(retakeBefore);
        const char* values[] = {worker.c_str(), at.c_str(), build.c_str(), content.c_str(), stale.c_str()};
        // The replay comes back as bytes, the rest as text.
        Result r(PQexecParams(conn_, kTake, 5, nullptr, values, nullptr, nullptr, 1));
        Check(r, "taking a proof");
        // No row means that nothing matches, or that whatever matches is locked by other verifiers
        // at this moment.
        if (PQntuples(r.get()) == 0) return std::nullopt;
        // The binary format applies to the whole result, so a BIGINT comes as eight bytes, highest
        // first, not as digits. Bytes ending in 01 02 give (1 << 8) | 2 = 258. Text columns look
        // the same in both formats.
        auto be64 = [&](int col) {
            std::uint64_t v = 0;
            const auto* b = reinterpret_cast<const unsigned char*>(PQgetvalue(r.get(), 0, col));
            for (int i = 0; i < 8; ++i)
                v = (v << 8) | b[i];
            return std::int64_t(v);
        };
        ProofJob job;
        job.id = be64(0);
        job.proof.table = r.Text(0, 1);
        job.proof.idUser = r.Text(0, 2);
        job.proof.name = r.Text(0, 3);
        job.proof.avatar = r.Text(0, 4);
        job.proof.country = r.Text(0, 5);
        job.proof.score = be64(6);
        // Undoes Add's formatting: "00000000000000ff" in base 16 is 255 again.
        job.proof.hash = std::strtoull(r.Text(0, 7).c_str(), nullptr, 16);
        job.proof.build = r.Text(0, 8);
        job.proof.content = r.Text(0, 9);
        job.proof.replay = r.Text(0, 10);
        return job;
    }

    // A verdict takes the proof's and the proven best's rows, then the player's on its own; when
    // PostgreSQL breaks a deadlock (or a serialization failure) by failing it, the verdict, which
    // changes nothing when given twice, is given again, a few times at most.
    void Finish(const ProofJob& job, bool accepted, const std::string& reason) override {
        for (int attempt = 1;; ++attempt) {
            try {
                FinishOnce(job, accepted, reason);
                return;
            } catch (const StoreError&) {
                // The fifth failure is passed on, as is any error with another SQLSTATE. A lost
                // connection gives no SQLSTATE, so it isn't tried again here.
                if (attempt >= 5 || (lastState_ != "40P01" && lastState_ != "40001")) throw;
            }
        }
    }

    // One attempt in two steps: the verdict and the proven best in one transaction, then the
    // player's row. If the second step fails the verdict stays recorded, and Finish may run both
    // again.
    void FinishOnce(const ProofJob& job, bool accepted, const std::string& reason) {
        Exec("BEGIN");
        try {
            const std::string id = std::to_string(job.id);
            const char* finish[] = {id.c_str(), accepted ? "accepted" : "rejected", reason.c_str()};
            Result f(PQexecParams(conn_, kFinish, 3, nullptr, finish, nullptr, nullptr, 0));
            Check(f, "recording a verdict");
            // Inside the transaction, so that a proof is not marked accepted without its score
            // having reached the proven table, nor the other way round.
            if (accepted) {
                const std::string score = std::to_string(job.proof.score);
                const char* proven[] = {job.proof.table.c_str(), job.proof.idUser.c_str(), score.c_str()};
                Result p(PQexecParams(conn_, kProven, 3, nullptr, proven, nullptr, nullptr, 0));
                Check(p, "raising a proven best");
            }
            Exec("COMMIT");
        } catch (...) {
            // Sent without Check, which would overwrite lastState_; Finish needs the SQLSTATE of
            // the statement that failed to decide on another attempt.
            PQclear(PQexec(conn_, "ROLLBACK"));
            throw;
        }
        // A proven score is a posted one too, should its score post never have come: on its own,
        // after the verdict, so that the player's row, which score posts take too, is never held
        // together with the proof's rows.
        if (accepted) {
            const std::string score = std::to_string(job.proof.score);
            const std::string now = std::to_string(std::time(nullptr));
            const char* player[] = {job.proof.table.c_str(),
                                    job.proof.idUser.c_str(),
                                    job.proof.name.c_str(),
                                    job.proof.avatar.c_str(),
                                    job.proof.country.c_str(),
                                    score.c_str(),
                                    now.c_str()};
            Result q(PQexecParams(conn_, kPlayer, 7, nullptr, player, nullptr, nullptr, 0));
            Check(q, "posting a proven score");
        }
    }

    std::optional<ProofStatus> Status(std::int64_t id) override {
        const std::string text = std::to_string(id);
        const char* values[] = {text.c_str()};
        Result r(PQexecParams(conn_, kStatus, 1, nullptr, values, nullptr, nullptr, 0));
        Check(r, "reading a proof");
        if (PQntuples(r.get()) == 0) return std::nullopt;
        const std::string state = r.Text(0, 0);
        ProofStatus s;
        // Whatever is not one of the three named states reads as queued, the column's default.
        s.state = state == "taken"      ? ProofState::taken
                  : state == "accepted" ? ProofState::accepted
                  : state == "rejected" ? ProofState::rejected
                                        : ProofState::queued;
        s.reason = r.Text(0, 1);
        s.worker = r.Text(0, 2);
        s.takes = int(r.Int(0, 3));
        return s;
    }

private:
    // Every statement but the ROLLBACK passes through here. The SQLSTATE is noted before the
    // throw, so that Finish can read it once the result is gone. It is null after success and for
    // errors that libpq raises itself, and both are kept as an empty string.
    void Check(const Result& r, const char* what) {
        const ExecStatusType status = PQresultStatus(r.get());
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        lastState_ = state ? state : "";
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw StoreError(std::string("postgresql: ") + what + ": " + PQerrorMessage(conn_));
    }
    void Exec(const char* sql) {
        Result r(PQexec(conn_, sql));
        Check(r, sql);
    }

    PGconn* conn_ = nullptr;
    std::string lastState_;  // the SQLSTATE of the last statement; empty when it went through
};

}  // namespace

std::unique_ptr<ProofQueue> OpenPostgresProofQueue(const std::string& conninfo) {
    return std::make_unique<PostgresProofQueue>(conninfo);
}

}  // namespace scored
