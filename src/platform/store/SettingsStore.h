// The settings store: small string and integer entries that survive restarts, with the
// semantics of a mobile engine's player-preferences store. Reads come from memory; Save()
// writes every entry changed since the last save in one SQLite transaction, so a save lands
// whole or not at all, even when the process is killed.
//
// A save never waits for the disk: the transaction goes to the write-ahead log with
// synchronous=NORMAL, which the kernel keeps once the call returns, so a killed game loses
// nothing; the log is flushed and folded back into the file on a thread of the store's own.
// Only a power cut or a crash of the whole system can take back the last few saves, and even
// then the file stays whole. Main thread only (the thread is the store's business).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Checkpointer;

class SettingsStore {
public:
    // Opens the store in `file`, creating the folder and the file when missing. A file that is
    // not a database, is damaged or fails its integrity check is moved aside under a dated name
    // (settings.db.corrupt-20261222-204500, with its -wal and -shm files), said in one line on
    // stderr, and an empty store starts in its place; nothing is ever deleted.
    // Only one running copy of the game writes the store: the first to open it takes an
    // exclusive lock on "<file>.lock". A second copy reads the record as it stands, keeps what
    // it changes in memory only and never writes; that is said once.
    // A file that cannot be written now (a read-only file or folder, a full disk) is read as it
    // is, so the player's progress still shows; changes stay in memory and every Save() tries
    // to write again, so they land once space or rights come back. One line says what is wrong.
    // Never returns null: when nothing can be read at all (no usable folder, a damaged file that
    // cannot be moved aside, a file locked by some other program) the store starts empty in
    // memory for this session only.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);

    // Writes out whatever is still unsaved, as the engine stores do when the game quits.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one typed value. Asking for the other type gives the fallback.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    bool HasKey(std::string_view key) const;
    // The raw entry of one type, for the console's `store get`.
    std::optional<std::string> GetStringEntry(std::string_view key) const;
    std::optional<int> GetIntEntry(std::string_view key) const;

    // Change memory only; setting one type replaces an entry of the other.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

    // Writes all changed entries in one transaction. On failure the entries stay changed in
    // memory, the next Save() tries again, and one line on stderr says why (once per run of
    // failures, so a full disk does not flood the log).
    bool Save();

    // Writes go to the file right now.
    bool IsPersistent() const { return db != nullptr; }
    // What is saved reaches the disk: false while this copy runs on memory (another copy holds
    // the store, the file cannot be written at the moment) and after a save that failed. The
    // menu shows a notice while it is false.
    bool CanSave() const { return db != nullptr && !lastSaveFailed; }
    // Another running copy of the game holds the store; this one never writes it.
    bool IsSecondCopy() const { return secondCopy; }
    // Before the next write, a copy of the file as it stands is kept beside it under a dated
    // name (settings.db.unverified-20261222-204500) with one line that says `why`: for a record
    // that reads as nobody's, so saving over it loses nothing for good.
    void KeepCopyBeforeNextWrite(std::string why);
    bool HasUnsavedChanges() const { return !dirtyKeys.empty(); }
    std::size_t EntryCount() const;
    // The keys that hold a value, in no particular order.
    std::vector<std::string> Keys() const;
    const std::filesystem::path& File() const { return file; }

private:
    enum class Kind : unsigned char { text, number, deleted };
    struct Entry {
        Kind kind = Kind::deleted;
        bool dirty = false;
        int number = 0;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    enum class OpenResult { ready, damaged, inUse, failed };
    enum class LockResult { held, otherCopy, unavailable };

    explicit SettingsStore(std::filesystem::path file);
    LockResult TakeLock(std::string& reason);
    void ReleaseLock();
    // With `loadEntries` false the entries in memory are kept (a retry after a failed start).
    OpenResult TryOpen(std::string& reason, bool loadEntries = true);
    // The entries of the file as it is, through a read-only connection that is closed again.
    bool LoadReadOnly(std::string& reason);
    bool ReopenForWriting(std::string& reason);
    bool KeepCopy(std::string& error);
    OpenResult CheckShape(std::string& reason);
    bool LoadEntries(std::string& reason);
    bool PrepareStatements();
    void Close();
    const Entry* Find(std::string_view key) const;
    EntryMap::iterator Slot(std::string_view key);  // finds or adds the key's entry
    void MarkDirty(EntryMap::iterator entry);
    bool WriteDirtyEntries(std::string& error);
    static int AfterCommit(void* store, sqlite3* db, const char* name, int logPages);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    std::unique_ptr<Checkpointer> checkpointer;  // while the file is open for writing
    EntryMap entries;
    std::vector<std::string> dirtyKeys;  // in the order they first changed
    bool failureReported = false;
    bool lastSaveFailed = false;
    int lockFd = -1;
    bool secondCopy = false;
    bool retryOpen = false;  // the file could not be written at start: every save tries again
    std::string copyReason;  // set: keep a copy of the file before the next write
};

}  // namespace store
