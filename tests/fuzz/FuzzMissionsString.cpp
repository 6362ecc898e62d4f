// Feeds arbitrary bytes to the missions-string reader as a score server answer: it must never
// crash, and what it takes must be in range (kinds inside the lists, a count of at least one)
// and come from six fields of plain digits where numbers stand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "missions/MissionStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto offer = missions::ReadMissions(body, 5, 5);
    if (!offer) return 0;
    std::size_t separators = 0;
    for (char c : body)
        separators += c == ';';
    if (separators != 5) std::abort();
    if (offer->kind < 0 || offer->kind >= 5 || offer->rewardKind < 0 || offer->rewardKind >= 5) std::abort();
    if (offer->count < 1 || offer->rewardAmount < 0) std::abort();
    return 0;
}
