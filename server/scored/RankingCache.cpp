/*
 * Keeps finished ranking answers and hands them back until a post may have changed them or they
 * grow too old. On a miss from Find the caller reads the database and gives rows and text to
 * Store, which notes what a later post is compared with. OnPost then runs Moves over the kept
 * lists and erases those that may differ. Nothing here takes a lock, so calls must not overlap.
 */
#include "scored/RankingCache.h"

#include <algorithm>

namespace scored {

RankingCache::RankingCache(bool enabled, std::int64_t ttlMs, std::size_t maxLists)
    : enabled_(enabled), ttlMs_(ttlMs), maxLists_(maxLists) {}

// The newlines keep the parts apart: table "a" with limit 30 and no country gives the kind's
// character, then "a\n\n30".
std::string RankingCache::Key(const RankingQuery& q) {
    std::string key;
    key.reserve(q.table.size() + q.country.size() + 8);
    key += char('0' + int(q.kind));
    key += q.table;
    key += '\n';
    if (q.kind == RankingKind::country) key += q.country;
    key += '\n';
    key += std::to_string(q.limit);
    return key;
}

// The pointer leads into the map, so copy the text before a call that may erase or replace the
// entry.
const std::string* RankingCache::Find(const RankingQuery& query, std::int64_t nowMs) {
    if (!enabled_) return nullptr;
    const auto it = lists_.find(Key(query));
    if (it == lists_.end()) return nullptr;
    if (ttlMs_ > 0 && nowMs - it->second.storedMs >= ttlMs_) {
        lists_.erase(it);
        return nullptr;
    }
    return &it->second.body;
}

void RankingCache::Store(const RankingQuery& query, const std::vector<RankingRow>& rows, std::string body,
                         std::int64_t nowMs) {
    if (!enabled_) return;
    // A flood of made-up countries or limits must not grow the cache without end.
    if (lists_.size() >= maxLists_) lists_.clear();
    Entry e;
    e.query = query;
    e.body = std::move(body);
    e.ids.reserve(rows.size());
    for (const RankingRow& r : rows)
        e.ids.push_back(r.idUser);
    e.lastValue = rows.empty() ? 0 : rows.back().value;
    e.full = int(rows.size()) >= query.limit;
    e.storedMs = nowMs;
    lists_[Key(query)] = std::move(e);
}

// In a full list ending at 500, an outsider's 499 changes nothing, while 500 drops the list.
bool RankingCache::Moves(const Entry& e, const ScorePost& post, const StoredPlayer& stored) {
    if (e.query.table != post.table) return false;
    if (std::find(e.ids.begin(), e.ids.end(), post.idUser) != e.ids.end()) return true;
    switch (e.query.kind) {
        case RankingKind::world:
            return !e.full || stored.score >= e.lastValue;
        case RankingKind::country:
            return e.query.country == post.country && (!e.full || stored.score >= e.lastValue);
        case RankingKind::multiplayer:
            return post.win > 0 && stored.wins > 0 && (!e.full || stored.wins >= e.lastValue);
    }
    return true;
}

void RankingCache::OnPost(const ScorePost& post, const StoredPlayer& stored) {
    if (!enabled_) return;
    for (auto it = lists_.begin(); it != lists_.end();) {
        if (Moves(it->second, post, stored))
            it = lists_.erase(it);
        else
            ++it;
    }
}

}  // namespace scored
