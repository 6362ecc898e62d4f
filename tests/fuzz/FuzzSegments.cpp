// Feeds arbitrary bytes to the segment parser: it must never crash, and whatever it accepts
// must be whole (rows of three cells, a length of five units a row, scenes with codes, every
// error with a line inside the text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "world/SegmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    segments::SegmentFile f = segments::ParseSegments(text, "fuzz.seg");
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const auto& e : f.errors)
        if (e.line < 1 || e.line > lines || e.message.empty()) std::abort();
    for (const auto& s : f.segments) {
        if (s.rows.empty() || int(s.rows.size()) > segments::kMaxRows) std::abort();
        if (s.length != float(s.rows.size()) * segments::kRowLength) std::abort();
        if (s.percentRan < 0 || s.percentRan > 100 || !segments::IsValidCode(s.code)) std::abort();
        for (const auto& row : s.rows)
            for (const auto& cell : row)
                if (cell.percentShow < 0 || cell.percentShow > 100) std::abort();
    }
    for (const auto& s : f.scenes)
        if (s.codes.empty() || s.index < 0 || s.index > 99) std::abort();
    return 0;
}
