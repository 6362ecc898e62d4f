// Feeds arbitrary bytes to the challenge-string reader as a score server answer: it must never
// crash, and what it takes must be a word of letters that all have models (here the capitals),
// whose letters put together give the word back, with a reward range in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "missions/MissionStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto capitals = [](std::string_view letter) {
        return letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z';
    };
    const auto offer = missions::ReadChallenge(body, 5, capitals);
    // Any letters at all: the split must still give the word back, byte for byte.
    const auto anyLetters = missions::ReadChallenge(body, 5, [](std::string_view) { return true; });
    if (anyLetters) {
        std::string word;
        for (const std::string& letter : anyLetters->letters) {
            if (letter.empty() || letter.size() > 4) std::abort();
            word += letter;
        }
        if (body.find(";" + word + ";") == std::string_view::npos) std::abort();
    }
    if (!offer) return 0;
    if (offer->letters.empty() || offer->rewardHigh < offer->rewardLow || offer->rewardLow < 0) std::abort();
    if (offer->rewardKind < 0 || offer->rewardKind >= 5) std::abort();
    for (const std::string& letter : offer->letters)
        if (!capitals(letter)) std::abort();
    return 0;
}
