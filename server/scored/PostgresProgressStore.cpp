// The progress tables on PostgreSQL, on a connection of their own. A write locks its account's
// row (SELECT ... FOR UPDATE) so that two servers never both write on top of one version.
#include <libpq-fe.h>

#include <cstdlib>
#include <mutex>
#include <type_traits>
#include <vector>

#include "scored/Log.h"
#include "scored/ProgressStore.h"
#include "scored/ScoreStore.h"

namespace scored {

namespace {

// The advisory lock orders servers that start together, so that their CREATE statements don't
// race. UNIQUE (tbl, code_hash) gives a code one account per table, and the key of
// progress_devices gives a device one account per table, while many devices may point at the same
// account.
constexpr const char* kSchema = R"(
SELECT pg_advisory_lock(7345003);
CREATE TABLE IF NOT EXISTS progress (
    account    BIGSERIAL PRIMARY KEY,
    tbl        TEXT   NOT NULL,
    code_hash  TEXT   NOT NULL,
    version    BIGINT NOT NULL,
    record     TEXT   NOT NULL,
    writer     TEXT   NOT NULL,
    updated_at BIGINT NOT NULL,
    UNIQUE (tbl, code_hash)
);
CREATE TABLE IF NOT EXISTS progress_devices (
    tbl     TEXT   NOT NULL,
    id_user TEXT   NOT NULL,
    account BIGINT NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
SELECT pg_advisory_unlock(7345003);
)";

// Move-only owner of a PGresult, so that Query can hand one back by value. A moved-from object
// holds null, which PQclear accepts.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(Result&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int col) const { return PQgetvalue(r_, row, col); }
    std::int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }

private:
    PGresult* r_;
};

class PostgresProgressStore final : public ProgressStore {
public:
    explicit PostgresProgressStore(const std::string& conninfo) {
        conn_ = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message is copied first because PQerrorMessage points into the connection that
            // PQfinish frees.
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError("postgresql: cannot connect: " + message);
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char* m) { LogLine(LogLevel::debug, std::string("postgresql: ") + m); },
            nullptr);
        Result schema(PQexec(conn_, kSchema));
        // PQexec answers for the last statement it ran: the unlocking SELECT when all went well,
        // hence PGRES_TUPLES_OK, or the statement that failed and stopped the rest.
        if (PQresultStatus(schema.get()) != PGRES_TUPLES_OK &&
            PQresultStatus(schema.get()) != PGRES_COMMAND_OK)
            throw StoreError(std::string("postgresql: cannot create the progress tables: ") +
                             PQerrorMessage(conn_));
    }
    ~PostgresProgressStore() override { PQfinish(conn_); }

    // A write names the version it was built on. With version 4 stored, a linked device that sends
    // base 4 and a new record gets 5. Sending the same again finds 5 == 4 + 1 with its own record
    // and name, and gets 5 without another update. A second device still on base 4 with a
    // different record gets a conflict, version 5 and the stored record.
    ProgressOutcome Write(const ProgressWrite& w) override {
        std::lock_guard lock(mutex_);
        return InTransaction([&] {
            Result a = Query(
                "SELECT account, version, record, writer FROM progress "
                "WHERE tbl = $1 AND code_hash = $2 FOR UPDATE",
                {w.table, w.codeHash});
            if (a.Rows() == 0) {
                // Without an account, base 0 means a first write and creates one at version 1. Any
                // other base claims a history this code doesn't have.
                if (w.baseVersion != 0) return ProgressOutcome{ProgressResult::unknownCode, 0, {}};
                Result c = Query(
                    "INSERT INTO progress (tbl, code_hash, version, record, writer, updated_at) "
                    "VALUES ($1, $2, 1, $3, $4, $5) RETURNING account",
                    {w.table, w.codeHash, w.record, w.idUser, std::to_string(w.time)});
                // The device that creates the account is linked in the same transaction; without
                // the link its next write would be refused as notLinked.
                Link(w.table, w.idUser, c.Text(0, 0));
                return ProgressOutcome{ProgressResult::done, 1, {}};
            }
            const std::string account = a.Text(0, 0), record = a.Text(0, 2), writer = a.Text(0, 3);
            const std::int64_t version = a.Int(0, 1);
            Result l = Query("SELECT account FROM progress_devices WHERE tbl = $1 AND id_user = $2",
                             {w.table, w.idUser});
            // Knowing the code is not enough to write: the device must be linked to this very
            // account. The check comes before the version answers, so a device that isn't linked
            // learns neither the version nor the record.
            if (l.Rows() == 0 || l.Text(0, 0) != account)
                return ProgressOutcome{ProgressResult::notLinked, 0, {}};
            // The same write again, its answer lost on the way: it is in already.
            if (version == w.baseVersion + 1 && record == w.record && writer == w.idUser)
                return ProgressOutcome{ProgressResult::done, version, {}};
            // Nothing new: a device asking whether another wrote since.
            if (version == w.baseVersion && record == w.record)
                return ProgressOutcome{ProgressResult::done, version, {}};
            // This also catches a base ahead of the store, such as base 7 against version 3.
            if (version != w.baseVersion) return ProgressOutcome{ProgressResult::conflict, version, record};
            // The row has been locked since the SELECT, so the version raised here is the one read
            // above, and version + 1 below is what the table holds.
            Query(
                "UPDATE progress SET version = version + 1, record = $1, writer = $2, updated_at = $3 "
                "WHERE account = $4",
                {w.record, w.idUser, std::to_string(w.time), account});
            return ProgressOutcome{ProgressResult::done, version + 1, {}};
        });
    }

    // Here the code alone is enough. Besides reading the record it links the device to the
    // account, and from then on Write accepts that device.
    std::optional<ProgressCopy> Recover(const std::string& table, const std::string& idUser,
                                        const std::string& codeHash, std::int64_t) override {
        std::lock_guard lock(mutex_);
        return InTransaction([&]() -> std::optional<ProgressCopy> {
            Result a =
                Query("SELECT account, version, record FROM progress WHERE tbl = $1 AND code_hash = $2",
                      {table, codeHash});
            if (a.Rows() == 0) return std::nullopt;
            Link(table, idUser, a.Text(0, 0));
            return ProgressCopy{a.Int(0, 1), a.Text(0, 2)};
        });
    }

private:
    // Parameters travel apart from the SQL, as text. The pointers refer to the strings of the
    // initializer list, which live until the call is over. A failed statement throws, and inside a
    // transaction that leads to the ROLLBACK.
    Result Query(const char* sql, std::initializer_list<std::string> params) {
        std::vector<const char*> values;
        for (const std::string& p : params)
            values.push_back(p.c_str());
        Result r(PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw StoreError(std::string("postgresql: progress: ") + PQerrorMessage(conn_));
        return r;
    }

    // The newest link wins: a device linked to account 5 and now to 9 has its one row changed to
    // 9, and linking to 9 again changes nothing.
    void Link(const std::string& table, const std::string& idUser, const std::string& account) {
        Query(
            "INSERT INTO progress_devices (tbl, id_user, account) VALUES ($1, $2, $3) "
            "ON CONFLICT (tbl, id_user) DO UPDATE SET account = EXCLUDED.account",
            {table, idUser, account});
    }

    // A dropped connection is opened again before the next request's transaction.
    template <class F>
    std::invoke_result_t<F> InTransaction(F&& body) {
        // PQstatus knows only of a loss that an earlier call ran into. A connection that died
        // unnoticed fails at BEGIN instead, and the call after that one connects again. PQreset's
        // outcome shows at BEGIN too.
        if (PQstatus(conn_) != CONNECTION_OK) {
            LogLine(LogLevel::warn, "postgresql: progress connection lost, connecting again");
            PQreset(conn_);
        }
        Query("BEGIN", {});
        try {
            auto result = body();
            // The result is held back until COMMIT has passed, so no caller is told "done" for a
            // write that was not kept.
            Query("COMMIT", {});
            return result;
        } catch (...) {
            // The temporary frees the answer at once. A failing ROLLBACK is ignored, so that the
            // first error is the one that reaches the caller.
            Result(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    }

    PGconn* conn_ = nullptr;
    // Held for a whole transaction, not for a statement: the connection is shared, and another
    // thread's statements would otherwise land between BEGIN and COMMIT.
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<ProgressStore> OpenPostgresProgressStore(const std::string& conninfo) {
    return std::make_unique<PostgresProgressStore>(conninfo);
}

}  // namespace scored
