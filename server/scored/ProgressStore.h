// Where the players' progress lives: one row an account (the hash of its recovery code, the
// version, the record's text and which device wrote it last) and the devices linked to it.
// A write goes in only on top of the version it was made from; otherwise the writer is sent
// the newer copy to merge with its own. Two back ends, next to the score store's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace scored {

struct ProgressWrite {
    std::string table;
    std::string idUser;
    std::string codeHash;          // hex SHA-256 of the recovery code; the code itself never reaches a store
    std::int64_t baseVersion = 0;  // 0: the device's first write under this code
    std::string record;            // checked and in its plain form
    std::int64_t time = 0;         // unix seconds
};

enum class ProgressResult {
    done,         // written: `version` is the new one
    conflict,     // another device wrote first: `version` and `record` are the newer copy
    unknownCode,  // no account has this code (and the write was not a first one)
    notLinked,    // the code is an account's, but this device never entered it
};

struct ProgressOutcome {
    ProgressResult result = ProgressResult::unknownCode;
    std::int64_t version = 0;
    std::string record;
};

struct ProgressCopy {
    std::int64_t version = 0;
    std::string record;
};

class ProgressStore {
public:
    virtual ~ProgressStore() = default;
    virtual ProgressOutcome Write(const ProgressWrite& write) = 0;
    // Links the device to the account of the code and hands over its copy; nothing when no
    // account has the code.
    virtual std::optional<ProgressCopy> Recover(const std::string& table, const std::string& idUser,
                                                const std::string& codeHash, std::int64_t time) = 0;
};

std::unique_ptr<ProgressStore> OpenSqliteProgressStore(const std::string& path);
std::unique_ptr<ProgressStore> OpenPostgresProgressStore(const std::string& conninfo);

}  // namespace scored
