// Feeds arbitrary bytes to the geocoding reader as the service's answer: it must never crash,
// and a code it returns is always two upper-case ASCII letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/GeocodeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto code = online::ReadGeocodeCountry(xml);
    if (code &&
        (code->size() != 2 || (*code)[0] < 'A' || (*code)[0] > 'Z' || (*code)[1] < 'A' || (*code)[1] > 'Z'))
        std::abort();
    return 0;
}
