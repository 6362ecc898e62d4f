// Feeds arbitrary bytes to the score server's form decoder and the text rules behind it: no
// crash, no field over the bound, and whatever the cleaning keeps can never break a ranking
// line (no ';', no control character, valid UTF-8, at most the characters asked for).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scored/Form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto form = scored::Form::Parse(body, 32, &why);
    if (!form) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (form->Fields().size() > 32) std::abort();
    for (const auto& f : form->Fields()) {
        if (f.name.empty() || f.name.size() > size || f.value.size() > size) std::abort();
        for (std::size_t max : {std::size_t(0), std::size_t(8), std::size_t(32)}) {
            const std::string clean = scored::CleanText(f.value, max);
            if (!scored::IsValidUtf8(clean)) std::abort();
            std::size_t chars = 0;
            for (char c : clean) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u == 0x7F || c == ';') std::abort();
                chars += (u & 0xC0) != 0x80;
            }
            if (chars > max) std::abort();
        }
        if (const auto n = scored::ParseDecimal(f.value)) {
            if (std::to_string(*n) != f.value && "+" + std::to_string(*n) != f.value && f.value != "-0")
                std::abort();
        }
    }
    (void)scored::TableField(*form);
    return 0;
}
