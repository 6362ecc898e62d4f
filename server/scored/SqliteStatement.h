// The server's SQLite files (scores, proofs, progress): opening one, and a prepared statement
// bound by position, stepped, its columns read; a failure throws StoreError with SQLite's words.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "scored/ScoreStore.h"

namespace scored {

// Opens (or makes) the file for reading and writing; a connection waits up to 5 s for another's
// write lock (the score writer holds it for a batch at a time).
inline sqlite3* OpenSqliteFile(const std::string& path) {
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

class SqliteStatement {
public:
    // `often`: kept prepared for the connection's life (SQLite keeps it out of its cache's
    // turnover); `once`: made, run and finalized where it is needed.
    enum class Use { once, often };

    SqliteStatement(sqlite3* db, const char* sql, Use use = Use::often) : db_(db) {
        const unsigned flags = use == Use::often ? SQLITE_PREPARE_PERSISTENT : 0;
        if (sqlite3_prepare_v3(db, sql, -1, flags, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Reset on every use, also when the last one threw half way.
    SqliteStatement& Begin() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return *this;
    }
    SqliteStatement& Text(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& Blob(int index, const std::string& value) {
        sqlite3_bind_blob(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& Int(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True with a row to read; false once done.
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
    std::string ColumnBlob(int i) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, i))) : std::string();
    }
    std::int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
    // Done with the rows before the last: the read it holds ends now, not at the next use.
    void Done() { sqlite3_reset(stmt_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace scored
