// The progress scripts: a device's copy of the player's progress written on top of the version
// it was made from, and a recovery code entered on another device. The code is a secret: the
// server keeps and compares only its SHA-256, never logs it, and lets each client address try
// only a few codes a minute.
#pragma once

#include <cstdint>
#include <string>

#include "scored/Form.h"
#include "scored/HttpServer.h"
#include "scored/ProgressStore.h"
#include "scored/RateLimiter.h"

namespace scored {

struct ProgressSettings {
    double codeRate = 0.5;  // code checks a second per client address; 0 turns the limit off
    double codeBurst = 10;
};

class ProgressScripts {
public:
    ProgressScripts(ProgressStore& store, ProgressSettings settings);
    // "/ProgressKV.php" and "/ProgressRecoverKV.php"; false for any other path.
    static bool Serves(std::string_view path);
    void Handle(const HttpRequest& request, const Form& form, std::int64_t unixSeconds, std::int64_t nowMs,
                HttpResponse& response);

private:
    void Write(const HttpRequest& request, const Form& form, std::int64_t unixSeconds,
               HttpResponse& response);
    void Recover(const HttpRequest& request, const Form& form, std::int64_t unixSeconds,
                 HttpResponse& response);

    ProgressStore& store_;
    RateLimiter codes_;
};

// Lower-case hex of the SHA-256 of `text`.
std::string Sha256Hex(std::string_view text);

}  // namespace scored
