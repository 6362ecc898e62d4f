// Ranking answers kept per (list, table, country, limit). A post drops only the lists it can
// change: those that hold the player, and those it can enter (a list that is not full, or a
// stored value at or above the list's last one). On a database shared by several servers the
// lists also expire, since posts made through the others are not seen here.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scored/ScoreStore.h"

namespace scored {

class RankingCache {
public:
    // ttlMs 0: lists live until a post drops them.
    RankingCache(bool enabled, std::int64_t ttlMs, std::size_t maxLists = 4096);

    const std::string* Find(const RankingQuery& query, std::int64_t nowMs);
    void Store(const RankingQuery& query, const std::vector<RankingRow>& rows, std::string body,
               std::int64_t nowMs);
    void OnPost(const ScorePost& post, const StoredPlayer& stored);
    // Every list goes (a proven best changed, which the posts do not show).
    void Clear() { lists_.clear(); }

    bool Enabled() const { return enabled_; }
    std::size_t Size() const { return lists_.size(); }

private:
    struct Entry {
        RankingQuery query;
        std::string body;
        std::vector<std::string> ids;
        std::int64_t lastValue = 0;
        bool full = false;
        std::int64_t storedMs = 0;
    };
    static std::string Key(const RankingQuery& query);
    static bool Moves(const Entry& e, const ScorePost& post, const StoredPlayer& stored);

    bool enabled_;
    std::int64_t ttlMs_;
    std::size_t maxLists_;
    std::unordered_map<std::string, Entry> lists_;
};

}  // namespace scored
