// The settings store on SQLite: opening and checking the file, moving a damaged one aside,
// loading every entry into memory, and writing the changed entries out in one transaction.
//
// The table is `entries(key, value)` with no declared type on `value`, so SQLite keeps a
// text "123" as text and an integer as an integer; the value's own type tells the two kinds
// of entry apart.
#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/LayerLog.h"

namespace store {
namespace {

// Long enough to ride out another connection's short write; only a second running copy of
// the game (or a person with the sqlite3 tool open) ever holds the file longer.
constexpr int busyTimeoutMs = 1000;

// How long the write-ahead log grows (in pages of the file) before it is folded back: SQLite's
// own default, about 4 MB, or some hundreds of saves.
constexpr int checkpointPages = 1000;

// One line per event: SQLite's own messages (an integrity report) can span several.
void Log(std::string line) {
    for (std::size_t at = 0; (at = line.find('\n', at)) != std::string::npos;) {
        line.replace(at, 1, "; ");
    }
    LogError.Line(line);
}

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool IsBusyCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// "20261222-204500" for the moved-aside name, in the player's own time so it matches what
// they see on their clock.
std::string DateStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

// Moves the file and its -wal and -shm companions to "<file>.corrupt-<date>", keeping the
// companions' suffixes so the moved set still opens as one database. Returns the new path;
// `error` says when any part could not be moved. A log left behind would be replayed into the
// fresh store, so then no fresh store may start there.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + DateStamp();
    std::filesystem::path target = base;
    for (int n = 2; Exists(target) || Exists(target.string() + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code code;
    std::filesystem::rename(file, target, code);
    if (code) {
        error = code.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, target.string() + suffix, code);
        if (code) error = companion.string() + ": " + code.message();
    }
    return target;
}

// The text of the first column of the first row of `sql`; `rc` is SQLITE_ROW when there was one.
std::string FirstRowText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(statement);
    return result;
}

int Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

// What stops a write, in the player's terms: a full disk and a lack of rights call for
// different fixes, so they are never lumped together.
std::string WriteProblem(int code, int systemError) {
    const std::string detail = systemError != 0 ? std::strerror(systemError) : sqlite3_errstr(code);
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full (" + detail + ")";
        case EROFS:
            return "the file system is read-only (" + detail + ")";
        case EACCES:
        case EPERM:
            return "there is no permission to write it (" + detail + ")";
        default:
            break;
    }
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full (" + detail + ")";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "there is no permission to write it (" + detail + ")";
        default:
            return detail;
    }
}

// Why the file cannot be opened for writing, asked of the system itself; SQLite only says that
// it fell back to reading.
int OpenForWritingErrno(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

// A path as an SQLite file: URI, so that "?" or "#" in a folder name stay part of the path.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Flushes a finished file and its folder entry, so a copy kept aside survives a power cut.
void SyncFileAndFolder(const std::filesystem::path& file) {
    for (const auto& [path, flags] :
         {std::pair{file, O_RDONLY}, std::pair{file.parent_path(), O_DIRECTORY}}) {
        const int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// Folds the write-ahead log back into the file through a connection of its own, on a thread of
// its own: that is where the flushes to the disk happen, while the game goes on. A fold never
// holds up a save (SQLite lets one writer and one checkpoint run side by side); the first save
// after a complete fold starts the log afresh, which still costs one flush of the log's header.
class Checkpointer {
public:
    explicit Checkpointer(std::filesystem::path file) : file(std::move(file)) {}
    ~Checkpointer() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (worker.joinable()) worker.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            const std::lock_guard lock(mutex);
            requested = true;
        }
        if (!worker.joinable()) {
            worker = std::thread([this] { Run(); });
        } else {
            wake.notify_one();
        }
    }

private:
    void Run() {
        sqlite3* db = nullptr;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) break;
            requested = false;
            lock.unlock();
            if (db == nullptr &&
                sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                    SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            }
            if (db != nullptr) {
                // Never the last connection to close, but never folding on the way out either:
                // the store's own connection does that when the game quits.
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                // A connection finds the log once it has read the file.
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
                // A fold that fails (a full disk) leaves the log as it is; the next one tries again.
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
        sqlite3_close(db);
    }

    const std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread worker;
};

SettingsStore::SettingsStore(std::filesystem::path file) : file(std::move(file)) {}

SettingsStore::~SettingsStore() {
    if (db != nullptr && !dirtyKeys.empty()) Save();
    Close();
    ReleaseLock();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(file));
    const auto memoryOnly = [&](const std::string& line) {
        Log(line + "; this session's settings will not be kept");
        store->Close();
        store->ReleaseLock();  // a store that never writes must not keep another copy from it
        store->entries.clear();
        store->failureReported = true;  // the line above already told why saves fail
        return std::move(store);
    };

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return memoryOnly("cannot create the folder " + file.parent_path().string() + " (" + error.message() +
                          "); check that it can be written");
    }

    std::string reason;
    const LockResult lock = store->TakeLock(reason);
    if (lock == LockResult::otherCopy) {
        store->secondCopy = true;
        store->failureReported = true;
        const bool read = store->LoadReadOnly(reason);
        Log(file.string() + " is in use by another copy of the game" +
            (read ? "; showing its saved progress" : " and could not be read (" + reason + ")") +
            ", but this copy runs on memory only and keeps nothing of this session");
        return store;
    }

    OpenResult result = store->TryOpen(reason);
    if (result == OpenResult::damaged) {
        store->Close();
        std::string moveError;
        const std::filesystem::path moved = MoveAside(file, moveError);
        if (moved.empty()) {
            return memoryOnly(file.string() + " cannot be used (" + reason +
                              ") and could not be moved aside (" + moveError + ")");
        }
        if (!moveError.empty()) {
            return memoryOnly(file.string() + " cannot be used (" + reason + "); moved it to " +
                              moved.string() + " but not all of its companion files (" + moveError + ")");
        }
        Log(file.string() + " could not be used (" + reason + "); moved it to " + moved.string() +
            " and started an empty store");
        result = store->TryOpen(reason);
    }
    switch (result) {
        case OpenResult::ready:
            return store;
        case OpenResult::inUse:
            return memoryOnly(file.string() + " is in use by another program (is the game already running?)");
        case OpenResult::damaged:
            break;
        case OpenResult::failed: {
            // Cannot be written now: show what the file holds and write once that is possible.
            store->Close();
            const bool exists = Exists(file);
            std::string readReason;
            if (exists && !store->LoadReadOnly(readReason)) {
                return memoryOnly("cannot open " + file.string() + " (" + reason + ") nor read it (" +
                                  readReason + ")");
            }
            store->retryOpen = true;
            store->failureReported = true;
            Log("cannot write " + file.string() + ": " + reason +
                (exists ? "; showing the saved progress" : "") +
                "; this session's changes are kept in memory and written at the next save that can");
            return store;
        }
    }
    return memoryOnly("cannot open " + file.string() + " (" + reason +
                      "); check that its folder can be written");
}

SettingsStore::LockResult SettingsStore::TakeLock(std::string& reason) {
    if (lockFd >= 0) return LockResult::held;
    const std::string lockFile = file.string() + ".lock";
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // An existing lock file in a folder that cannot be written still locks.
    if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = lockFile + ": " + std::strerror(errno);
        return LockResult::unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return LockResult::otherCopy;
        reason = lockFile + ": " + std::strerror(why);
        return LockResult::unavailable;
    }
    lockFd = fd;
    return LockResult::held;
}

void SettingsStore::ReleaseLock() {
    if (lockFd < 0) return;
    ::close(lockFd);  // closing drops the lock; the file stays for the next start
    lockFd = -1;
}

SettingsStore::OpenResult SettingsStore::TryOpen(std::string& reason, bool loadEntries) {
    Close();
    if (loadEntries) entries.clear();
    const auto fail = [&](int code) {
        reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        if (IsBusyCode(code)) return OpenResult::inUse;
        if (IsDamageCode(code)) return OpenResult::damaged;
        const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
        // Something that is not a regular file (a folder, a socket) sits where the store goes.
        std::error_code error;
        const auto type = std::filesystem::status(file, error).type();
        if (!error && type != std::filesystem::file_type::regular &&
            type != std::filesystem::file_type::not_found) {
            reason = "it is not a regular file";
            return OpenResult::damaged;
        }
        reason = WriteProblem(code, systemError != 0 ? systemError : OpenForWritingErrno(file));
        return OpenResult::failed;
    };

    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the write-ahead log into
    // it: a file we move aside keeps its log exactly as we found it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = WriteProblem(SQLITE_READONLY, OpenForWritingErrno(file));
        return OpenResult::failed;
    }

    // Checks first, while the file is still exactly as we found it.
    const std::string verdict = FirstRowText(db, "PRAGMA integrity_check(1)", rc);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        reason = "integrity check failed: " + verdict;
        return OpenResult::damaged;
    }
    const OpenResult shape = CheckShape(reason);
    if (shape != OpenResult::ready) return shape;

    const std::string mode = FirstRowText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_ROW) return fail(rc);
    if (mode != "wal") {
        reason = "it cannot use a write-ahead log (journal mode stays " + mode + ")";
        return OpenResult::failed;
    }
    // A commit appends to the log and returns; the flushes happen when the log is folded back.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    rc = sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (loadEntries && !LoadEntries(reason)) return fail(sqlite3_errcode(db));
    if (!PrepareStatements()) return fail(sqlite3_errcode(db));
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // In place of SQLite's own folding, which would flush on the saving thread.
    checkpointer = std::make_unique<Checkpointer>(file);
    sqlite3_wal_hook(db, &SettingsStore::AfterCommit, this);
    return OpenResult::ready;
}

SettingsStore::OpenResult SettingsStore::CheckShape(std::string& reason) {
    // Our table, or no table at all (a new file). Anything else is some other program's
    // database, which is not ours to write into.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(
        db,
        "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'),"
        " (SELECT count(*) FROM sqlite_master WHERE type = 'table')",
        -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const bool hasEntries = rc == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
    const bool hasTables = rc == SQLITE_ROW && sqlite3_column_int(statement, 1) > 0;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        reason = sqlite3_errmsg(db);
        return IsBusyCode(rc) ? OpenResult::inUse : OpenResult::damaged;
    }
    if (!hasEntries) {
        if (!hasTables) return OpenResult::ready;
        reason = "it is another program's database";
        return OpenResult::damaged;
    }
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM entries LIMIT 0", -1, &statement, nullptr);
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) return OpenResult::ready;
    if (IsBusyCode(rc)) {
        reason = sqlite3_errmsg(db);
        return OpenResult::inUse;
    }
    reason = std::string("its table of entries has another shape (") + sqlite3_errmsg(db) + ")";
    return OpenResult::damaged;
}

bool SettingsStore::LoadReadOnly(std::string& reason) {
    // A write-ahead log needs its index file beside the database; in a folder where that cannot
    // be made, the file alone is read as it stands.
    bool read = false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (read) break;
        Close();
        entries.clear();
        const std::string uri = FileUri(file, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        const std::string tables = FirstRowText(
            db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'", rc);
        if (rc != SQLITE_ROW) {
            reason = sqlite3_errmsg(db);
            continue;
        }
        // No table yet is a new, empty file.
        read = tables == "0" ? CheckShape(reason) == OpenResult::ready : LoadEntries(reason);
    }
    if (!read) entries.clear();
    Close();
    return read;
}

bool SettingsStore::ReopenForWriting(std::string& reason) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        reason = "cannot create the folder " + file.parent_path().string() + " (" + error.message() + ")";
        return false;
    }
    if (TakeLock(reason) == LockResult::otherCopy) {
        // Another copy started meanwhile and now owns the record; writing this session's view
        // over it would undo what that copy saves.
        secondCopy = true;
        retryOpen = false;
        reason = "another copy of the game has started on it";
        return false;
    }
    const OpenResult result = TryOpen(reason, false);
    if (result == OpenResult::ready) return true;
    Close();
    return false;
}

bool SettingsStore::KeepCopy(std::string& error) {
    const std::string base = file.string() + ".unverified-" + DateStamp();
    std::filesystem::path target = base;
    for (int n = 2; Exists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // A consistent snapshot of what the game reads, the write-ahead log included.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const std::string path = target.string();
        sqlite3_bind_text64(statement, 1, path.data(), path.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        error = "could not keep a copy of it: " + WriteProblem(sqlite3_errcode(db), sqlite3_system_errno(db));
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        return false;
    }
    SyncFileAndFolder(target);
    Log(file.string() + ": " + copyReason + "; kept a copy of it in " + target.string() +
        " before saving over it");
    copyReason.clear();
    return true;
}

void SettingsStore::KeepCopyBeforeNextWrite(std::string why) {
    copyReason = std::move(why);
}

bool SettingsStore::LoadEntries(std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &statement, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        Entry entry;
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                entry.kind = Kind::text;
                entry.text.assign(text != nullptr ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
                break;
            }
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
                if (number < INT_MIN || number > INT_MAX) {
                    ++skipped;
                    continue;
                }
                entry.kind = Kind::number;
                entry.number = static_cast<int>(number);
                break;
            }
            default:
                ++skipped;
                continue;
        }
        entries.insert_or_assign(std::move(key), std::move(entry));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) reason = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (ok && skipped > 0) {
        // Written by hand or by another tool; left in the file untouched unless the game sets them.
        Log(std::to_string(skipped) + " entries in " + file.string() +
            " hold neither text nor a 32-bit whole number and were ignored");
    }
    return ok;
}

bool SettingsStore::PrepareStatements() {
    const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", beginStatement) && prepare("COMMIT", commitStatement) &&
           prepare("ROLLBACK", rollbackStatement) &&
           prepare(
               "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
               "excluded.value",
               upsertStatement) &&
           prepare("DELETE FROM entries WHERE key = ?1", deleteStatement);
}

int SettingsStore::AfterCommit(void* store, sqlite3* db, const char*, int logPages) {
    auto* self = static_cast<SettingsStore*>(store);
    if (logPages >= checkpointPages && self->checkpointer) self->checkpointer->Request();
    // A fold completes only between saves; should saves come back to back for long, the
    // saving thread folds the log itself, as SQLite would, rather than let it grow.
    if (logPages >= 4 * checkpointPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SettingsStore::Close() {
    // The fold in progress finishes first; the store's own close then folds what is left.
    checkpointer.reset();
    for (sqlite3_stmt** statement :
         {&beginStatement, &commitStatement, &rollbackStatement, &upsertStatement, &deleteStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key) const {
    const auto found = entries.find(key);
    if (found == entries.end() || found->second.kind == Kind::deleted) return nullptr;
    return &found->second;
}

SettingsStore::EntryMap::iterator SettingsStore::Slot(std::string_view key) {
    auto found = entries.find(key);
    if (found == entries.end()) found = entries.emplace(std::string(key), Entry{}).first;
    return found;
}

void SettingsStore::MarkDirty(EntryMap::iterator entry) {
    if (entry->second.dirty) return;
    entry->second.dirty = true;
    dirtyKeys.push_back(entry->first);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::text ? entry->text : std::string(fallback);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::number ? entry->number : fallback;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<std::string> SettingsStore::GetStringEntry(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || entry->kind != Kind::text) return std::nullopt;
    return entry->text;
}

std::optional<int> SettingsStore::GetIntEntry(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || entry->kind != Kind::number) return std::nullopt;
    return entry->number;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries)
        if (entry.kind != Kind::deleted) keys.push_back(key);
    return keys;
}

std::size_t SettingsStore::EntryCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : entries)
        count += entry.kind != Kind::deleted ? 1 : 0;
    return count;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    auto slot = Slot(key);
    Entry& entry = slot->second;
    // Saving an unchanged value is the common case (every save method writes its entry);
    // it costs no disk write.
    if (entry.kind == Kind::text && entry.text == value) return;
    entry.kind = Kind::text;
    entry.text.assign(value);
    entry.number = 0;
    MarkDirty(slot);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    auto slot = Slot(key);
    Entry& entry = slot->second;
    if (entry.kind == Kind::number && entry.number == value) return;
    entry.kind = Kind::number;
    entry.number = value;
    entry.text.clear();
    MarkDirty(slot);
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end() || found->second.kind == Kind::deleted) return;
    found->second.kind = Kind::deleted;
    found->second.text.clear();
    MarkDirty(found);
}

bool SettingsStore::Save() {
    if (dirtyKeys.empty()) return true;
    const auto fail = [&](const std::string& line) {
        if (!failureReported && !line.empty()) Log(line);
        failureReported = true;
        lastSaveFailed = true;
        return false;
    };
    std::string error;
    if (db == nullptr) {
        if (!retryOpen) return fail("");
        if (!ReopenForWriting(error)) {
            return fail("still cannot write " + file.string() + ": " + error +
                        "; the changes stay in memory and every save tries again");
        }
        Log(file.string() + " can be written again; saving the changes kept in memory");
        retryOpen = false;
    }
    if (!copyReason.empty() && !KeepCopy(error)) {
        return fail(file.string() + ": " + copyReason + "; " + error +
                    ", so nothing is saved over it yet; the changes stay in memory");
    }
    if (!WriteDirtyEntries(error)) {
        return fail("could not write " + file.string() + " (" + error +
                    "); the changes are kept in memory and written at the next save");
    }
    for (const std::string& key : dirtyKeys) {
        const auto found = entries.find(key);
        if (found->second.kind == Kind::deleted) {
            entries.erase(found);
        } else {
            found->second.dirty = false;
        }
    }
    dirtyKeys.clear();
    failureReported = false;
    lastSaveFailed = false;
    return true;
}

bool SettingsStore::WriteDirtyEntries(std::string& error) {
    int rc = Run(beginStatement);
    if (rc != SQLITE_DONE) {
        error = WriteProblem(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
        return false;
    }
    for (const std::string& key : dirtyKeys) {
        const Entry& entry = entries.find(key)->second;
        sqlite3_stmt* statement = entry.kind == Kind::deleted ? deleteStatement : upsertStatement;
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (entry.kind == Kind::text) {
            sqlite3_bind_text64(statement, 2, entry.text.data(), entry.text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        } else if (entry.kind == Kind::number) {
            sqlite3_bind_int(statement, 2, entry.number);
        }
        rc = Run(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = Run(commitStatement);
    if (rc == SQLITE_DONE) return true;
    error = WriteProblem(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
    if (!sqlite3_get_autocommit(db)) Run(rollbackStatement);
    return false;
}

}  // namespace store
