/*
 * Decides whether a client address may make one more request, which costs a token from its bucket.
 * Allow refills a bucket from the time since its last call, so no timer is needed, and calls
 * ForgetFullBuckets now and then to keep the map small.
 */
#include "scored/RateLimiter.h"

#include <algorithm>

#include "scored/Log.h"

namespace scored {

// A burst below 1 would leave no bucket able to hold the whole token a request costs.
RateLimiter::RateLimiter(double rate, double burst, std::size_t maxAddresses)
    : rate_(rate), burst_(std::max(burst, 1.0)), maxAddresses_(maxAddresses) {}

bool RateLimiter::Allow(std::string_view addressKey, std::int64_t nowMs) {
    if (rate_ <= 0) return true;
    if (nowMs - lastSweepMs_ > 10000) {
        lastSweepMs_ = nowMs;
        ForgetFullBuckets(nowMs);
    }
    auto it = buckets_.find(std::string(addressKey));
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxAddresses_) {
            ForgetFullBuckets(nowMs);
            if (buckets_.size() >= maxAddresses_) {
                // Refusing every new address would let a flood lock out real players.
                LogLine(LogLevel::warn,
                        "rate limit: too many client addresses tracked; letting a new one through");
                return true;
            }
        }
        it = buckets_.emplace(std::string(addressKey), Bucket{burst_, nowMs}).first;
    }
    Bucket& b = it->second;
    // At rate 50 and burst 100, 0.5 tokens become 1.5 after 20 ms.
    b.tokens = std::min(burst_, b.tokens + double(nowMs - b.lastMs) * rate_ / 1000.0);
    b.lastMs = nowMs;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

// A refilled bucket equals a new one, so dropping it changes no answer.
void RateLimiter::ForgetFullBuckets(std::int64_t nowMs) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double tokens = it->second.tokens + double(nowMs - it->second.lastMs) * rate_ / 1000.0;
        if (tokens >= burst_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

}  // namespace scored
