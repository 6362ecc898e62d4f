// Feeds arbitrary bytes to the readers of the Graph server's answers as each of the bodies the
// desktop social network reads: none may crash or throw, and what they accept must keep their
// promises (the three login texts present, the pace within its bounds, a token or a reason
// where one is due, score entries with an id and a score from 0 up).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdk/social/GraphAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (const auto login = social::ReadDeviceLogin(body, error)) {
        if (login->deviceCode.empty() || login->userCode.empty() || login->verificationUri.empty())
            std::abort();
        if (!(login->interval >= 1 && login->interval <= 60)) std::abort();
        if (!(login->expiresIn >= 1 && login->expiresIn <= 1800)) std::abort();
    } else if (error.empty()) {
        std::abort();
    }

    const social::LoginStatusAnswer status = social::ReadLoginStatus(body);
    switch (status.kind) {
        case social::LoginStatusAnswer::token:
        case social::LoginStatusAnswer::failed:
            if (status.text.empty()) std::abort();
            break;
        case social::LoginStatusAnswer::pending:
        case social::LoginStatusAnswer::declined:
            if (!status.text.empty()) std::abort();
            break;
    }

    (void)social::ReadUserId(body);
    (void)social::ReadSharePosted(body);
    for (const social::ScoreEntry& entry : social::ReadScores(body))
        if (entry.id.empty() || entry.score < 0) std::abort();
    return 0;
}
