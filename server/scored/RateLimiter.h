// Requests per client address: a token bucket each, refilled at `rate` a second up to `burst`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scored {

class RateLimiter {
public:
    // rate 0 turns the limit off.
    RateLimiter(double rate, double burst, std::size_t maxAddresses = 100000);

    // True when the request may go ahead; nowMs is a monotonic clock.
    bool Allow(std::string_view addressKey, std::int64_t nowMs);
    bool Enabled() const { return rate_ > 0; }
    std::size_t Tracked() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    void ForgetFullBuckets(std::int64_t nowMs);

    double rate_, burst_;
    std::size_t maxAddresses_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastSweepMs_ = 0;
};

}  // namespace scored
