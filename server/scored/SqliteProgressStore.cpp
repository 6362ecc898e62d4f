// The progress tables in the server's SQLite file, on a connection of their own. Each write is
// one immediate transaction: read the account, compare the version, write.
#include <sqlite3.h>

#include <mutex>
#include <type_traits>

#include "scored/ProgressStore.h"
#include "scored/ScoreStore.h"
#include "scored/SqliteStatement.h"

namespace scored {

namespace {

using Statement = SqliteStatement;

// A code hash names one account within its table, and a device has one account per table, while an
// account may have many devices. AUTOINCREMENT never hands out a used account number again, so a
// device row cannot come to point at a newer account.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS progress (
    account    INTEGER PRIMARY KEY AUTOINCREMENT,
    tbl        TEXT    NOT NULL,
    code_hash  TEXT    NOT NULL,
    version    INTEGER NOT NULL,
    record     TEXT    NOT NULL,
    writer     TEXT    NOT NULL,
    updated_at INTEGER NOT NULL,
    UNIQUE (tbl, code_hash)
);
CREATE TABLE IF NOT EXISTS progress_devices (
    tbl     TEXT    NOT NULL,
    id_user TEXT    NOT NULL,
    account INTEGER NOT NULL,
    PRIMARY KEY (tbl, id_user)
);
)";

// One connection with statements prepared once. Write and Recover each hold the mutex for their
// whole transaction, since the statements and the open transaction belong to the shared
// connection.
class SqliteProgressStore final : public ProgressStore {
public:
    explicit SqliteProgressStore(const std::string& path) {
        db_ = OpenSqliteFile(path);
        Exec("PRAGMA journal_mode = WAL");
        // With the write-ahead log, NORMAL skips the disk sync at each commit: a power cut may
        // lose the latest commits but does not damage the file.
        Exec("PRAGMA synchronous = NORMAL");
        // Has to run before the statements below, because preparing one fails when its table does
        // not exist.
        Exec(kSchema);
        account_ = std::make_unique<Statement>(
            db_, "SELECT account, version, record, writer FROM progress WHERE tbl = ?1 AND code_hash = ?2");
        linked_ = std::make_unique<Statement>(
            db_, "SELECT account FROM progress_devices WHERE tbl = ?1 AND id_user = ?2");
        create_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO progress (tbl, code_hash, version, record, writer, updated_at) "
            "VALUES (?1, ?2, 1, ?3, ?4, ?5) RETURNING account");
        // Write has compared the version inside the same transaction already; the version
        // condition here keeps the statement from overwriting a newer record by itself.
        update_ = std::make_unique<Statement>(
            db_,
            "UPDATE progress SET version = version + 1, record = ?1, writer = ?2, updated_at = ?3 "
            "WHERE account = ?4 AND version = ?5");
        // A device already linked in this table is moved to the new account rather than refused.
        link_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO progress_devices (tbl, id_user, account) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (tbl, id_user) DO UPDATE SET account = excluded.account");
        // IMMEDIATE takes the write lock before the first read, so no other connection can change
        // the account between the version check and the update.
        begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(db_, "COMMIT");
        rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
    }

    // The statements go before the connection. As members they would otherwise outlive this body,
    // and sqlite3_close_v2 would keep the connection half open until the last was gone.
    ~SqliteProgressStore() override {
        account_.reset();
        linked_.reset();
        create_.reset();
        update_.reset();
        link_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        sqlite3_close_v2(db_);
    }

    // An unknown code creates an account only from base version 0. A known one needs a linked
    // device and a matching base. Say A and B both hold version 3: A writes and gets 4, and if A
    // sends the same again, 4 == 3 + 1 with equal record and writer answers done. B's different
    // record on base 3 gets a conflict with version 4 and A's record, to merge and send again on
    // base 4.
    ProgressOutcome Write(const ProgressWrite& w) override {
        std::lock_guard lock(mutex_);
        return InTransaction([&] {
            ProgressOutcome out;
            Statement& a = account_->Begin().Text(1, w.table).Text(2, w.codeHash);
            if (!a.Step()) {
                a.Done();
                if (w.baseVersion != 0) return out;  // unknownCode
                Statement& c = create_->Begin()
                                   .Text(1, w.table)
                                   .Text(2, w.codeHash)
                                   .Text(3, w.record)
                                   .Text(4, w.idUser)
                                   .Int(5, w.time);
                // SQLite makes the whole insert before it returns the first RETURNING row, so one
                // step is enough.
                if (!c.Step()) throw StoreError("sqlite: the new account returned no row");
                const std::int64_t account = c.ColumnInt(0);
                // Ends the insert, as SQLite refuses to commit while a writing statement is still
                // running.
                c.Done();
                // Links the creator in the same transaction; without this its next write would be
                // answered notLinked.
                Link(w.table, w.idUser, account);
                return ProgressOutcome{ProgressResult::done, 1, {}};
            }
            // The row is copied out before Done, since its columns belong to the statement's
            // current row.
            const std::int64_t account = a.ColumnInt(0), version = a.ColumnInt(1);
            const std::string record = a.ColumnText(2), writer = a.ColumnText(3);
            a.Done();
            Statement& l = linked_->Begin().Text(1, w.table).Text(2, w.idUser);
            // A device linked to another account of the table counts as not linked to this one.
            // Recover is the way to link it.
            const bool linked = l.Step() && l.ColumnInt(0) == account;
            l.Done();
            if (!linked) return ProgressOutcome{ProgressResult::notLinked, 0, {}};
            // The same write again, its answer lost on the way: it is in already.
            if (version == w.baseVersion + 1 && record == w.record && writer == w.idUser)
                return ProgressOutcome{ProgressResult::done, version, {}};
            // Nothing new: a device asking whether another wrote since.
            if (version == w.baseVersion && record == w.record)
                return ProgressOutcome{ProgressResult::done, version, {}};
            // Any other base is a conflict, a higher one than stored included.
            if (version != w.baseVersion) return ProgressOutcome{ProgressResult::conflict, version, record};
            update_->Begin()
                .Text(1, w.record)
                .Text(2, w.idUser)
                .Int(3, w.time)
                .Int(4, account)
                .Int(5, version)
                .Step();
            update_->Done();
            return ProgressOutcome{ProgressResult::done, version + 1, {}};
        });
    }

    // Whoever presents the code hash gets the account: the device is linked to it, leaving any
    // earlier account of the table, and receives the record with the version to use as the base of
    // its next Write. The version itself does not change.
    std::optional<ProgressCopy> Recover(const std::string& table, const std::string& idUser,
                                        const std::string& codeHash, std::int64_t) override {
        std::lock_guard lock(mutex_);
        return InTransaction([&]() -> std::optional<ProgressCopy> {
            Statement& a = account_->Begin().Text(1, table).Text(2, codeHash);
            if (!a.Step()) {
                a.Done();
                return std::nullopt;
            }
            const std::int64_t account = a.ColumnInt(0);
            ProgressCopy copy{a.ColumnInt(1), a.ColumnText(2)};
            a.Done();
            Link(table, idUser, account);
            return copy;
        });
    }

private:
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The message is SQLite's own allocation, so it is copied and then released with
            // sqlite3_free before the throw.
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }

    void Link(const std::string& table, const std::string& idUser, std::int64_t account) {
        link_->Begin().Text(1, table).Text(2, idUser).Int(3, account).Step();
        link_->Done();
    }

    // Runs body between BEGIN and COMMIT and returns its result only once the commit is through.
    // Call it with mutex_ held, and not from within another body, as SQLite does not nest BEGIN.
    template <class F>
    std::invoke_result_t<F> InTransaction(F&& body) {
        // Outside the try, because a failed BEGIN leaves nothing to roll back.
        begin_->Begin().Step();
        try {
            auto result = body();
            commit_->Begin().Step();
            return result;
        } catch (...) {
            try {
                // SQLite may have rolled back by itself after some errors, and then this fails.
                // That second error is dropped so that the caller sees the first.
                rollback_->Begin().Step();
            } catch (const StoreError&) {
            }
            throw;
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unique_ptr<Statement> account_, linked_, create_, update_, link_, begin_, commit_, rollback_;
};

}  // namespace

std::unique_ptr<ProgressStore> OpenSqliteProgressStore(const std::string& path) {
    return std::make_unique<SqliteProgressStore>(path);
}

}  // namespace scored
