// The settings store: small string and integer entries that survive restarts, with the
// semantics of a mobile engine's player-preferences store. Reads come from memory; Save()
// writes every entry changed since the last save in one SQLite transaction (write-ahead log,
// synchronous=FULL), so a save lands whole or not at all, even when the process is killed.
// Main thread only.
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

class SettingsStore {
public:
    // Opens the store in `file`, creating the folder and the file when missing. A file that is
    // not a database, is damaged or fails its integrity check is moved aside under a dated name
    // (settings.db.corrupt-20261222-204500, with its -wal and -shm files), said in one line on
    // stderr, and an empty store starts in its place; nothing is ever deleted.
    // Never returns null: when no file can be used at all (folder not writable, file held by
    // another running copy of the game), the entries live in memory for this session only,
    // that is said once, and Save() returns false.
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

    bool IsPersistent() const { return db != nullptr; }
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

    explicit SettingsStore(std::filesystem::path file);
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckShape(std::string& reason);
    bool LoadEntries(std::string& reason);
    bool PrepareStatements();
    void Close();
    const Entry* Find(std::string_view key) const;
    EntryMap::iterator Slot(std::string_view key);  // finds or adds the key's entry
    void MarkDirty(EntryMap::iterator entry);
    bool WriteDirtyEntries(std::string& error);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    EntryMap entries;
    std::vector<std::string> dirtyKeys;  // in the order they first changed
    bool failureReported = false;
};

}  // namespace store
