// Feeds arbitrary bytes to the ranking-list reader as a score server answer: it must never crash,
// and what it accepts must be whole (entries from real lines in order, each score the digits of
// its own text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/RankingList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const online::RankingList list = online::ParseRankingList(body);
    std::size_t lines = 1;
    for (char c : body)
        lines += c == '\n';
    std::size_t previous = 0;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const online::RankingEntry& e = list.entries[i];
        if (e.line >= lines || (i > 0 && e.line <= previous)) std::abort();
        previous = e.line;
        if (e.name.find_first_of(";\n") != std::string::npos) std::abort();
        if (e.avatar.find_first_of(";\n") != std::string::npos) std::abort();
        const auto score = online::ParseScore(e.scoreText);
        if (!score || *score != e.score || e.score < 0) std::abort();
    }
    return 0;
}
