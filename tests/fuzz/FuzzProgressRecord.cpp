// Feeds arbitrary bytes to the progress record's reader, as the score server and the game get
// them from each other: no crash; whatever it accepts is within its bounds, writes back to the
// same record, and merges with anything else it accepts into a record it accepts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/ProgressRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto record = progress::Parse(text, &why);
    if (!record) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::string written = progress::ToText(*record);
    if (progress::Parse(written) != record) std::abort();
    if (record->coin < 0 || record->coin > progress::kMaxStock) std::abort();
    for (const progress::Record& other : {progress::Fresh(), *record}) {
        const progress::Record merged = progress::Merge(progress::Fresh(), *record, other);
        if (!progress::Parse(progress::ToText(merged))) std::abort();
    }
    (void)progress::NormalizeCode(text);
    return 0;
}
