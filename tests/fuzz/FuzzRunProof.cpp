// The run proof as the score server reads it from a post: the base64 form value, the proof's
// lines, and the compressed replay within the server's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/RunProof.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sim::ProofLimits limits;
    limits.maxCompressed = 1 << 16;
    std::string error;
    // Half the inputs as they come, half as the form value that carries them.
    const auto decoded = size > 0 && data[0] == 'k' ? std::optional<std::string>(std::string(bytes))
                                                    : sim::DecodeBase64Url(bytes);
    if (!decoded) return 0;
    const auto proof = sim::DecodeProof(*decoded, limits, error);
    if (!proof) {
        // A bare zstd frame, too.
        (void)sim::DecompressReplay(*decoded, 1 << 20, error);
        return 0;
    }
    // What was read writes out and reads back the same.
    const auto again = sim::DecodeProof(sim::EncodeProof(*proof), limits, error);
    if (!again || again->build != proof->build || again->idUser != proof->idUser ||
        again->name != proof->name || again->score != proof->score || again->hash != proof->hash ||
        again->replay != proof->replay)
        std::abort();
    const auto text = sim::DecompressReplay(proof->replay, 1 << 20, error);
    if (text && text->size() > (1 << 20)) std::abort();
    return 0;
}
