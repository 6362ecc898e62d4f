// One prepared statement of the server's SQLite files (scores, proofs, progress): bound by
// position, stepped, its columns read; a failure throws StoreError with SQLite's own words.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "scored/ScoreStore.h"

namespace scored {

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
