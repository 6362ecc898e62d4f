// A run's proof: what the game sends the score server beside its score post so the server can
// play the run again and believe the score only when it comes out the same. It carries the
// build and the content the run was played on, who posted it, the score and the state hash the
// run ended on, and the session's replay file (app/ReplayFile.h) up to the end of that run,
// zstd-compressed.
//
// On the wire, a few text lines and then the compressed replay:
//   kestrovan-proof 1
//   build 0.1.0
//   content 0123456789abcdef
//   table useKestrovan
//   idUser ...                (percent-escaped, like every text field)
//   name ...
//   avatar ...
//   country ...
//   score 1234
//   hash 0123456789abcdef
//   replay N                  (the N bytes after this line's newline)
// This part stands on the standard library, zstd and the engine's text scanner alone, so the
// decoder's fuzz target can build it without the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct RunProof {
    std::string build;
    std::string content;  // the content hash, 16 hex digits
    std::string table;
    std::string idUser, name, avatar, country;
    std::int64_t score = 0;
    std::uint64_t hash = 0;
    std::string replay;  // compressed
};

struct ProofLimits {
    std::size_t maxCompressed = 1 << 20;     // bytes of compressed replay
    std::size_t maxDecompressed = 16 << 20;  // bytes of replay text
};

// The build and content hash this program was built with.
std::string_view BuildVersion();
std::string_view ContentHash();

std::string EncodeProof(const RunProof& proof);
// Nothing, with the reason in `error`, when `bytes` is not a whole proof within `limits`.
std::optional<RunProof> DecodeProof(std::string_view bytes, const ProofLimits& limits, std::string& error);

// The proof's bytes as the game posts them, in a form field that needs no escaping.
std::string EncodeBase64Url(std::string_view bytes);
std::optional<std::string> DecodeBase64Url(std::string_view text);

std::string CompressReplay(std::string_view text);
// The replay text; nothing, with the reason, when it is not one zstd frame that fits the limit.
std::optional<std::string> DecompressReplay(std::string_view compressed, std::size_t maxBytes,
                                            std::string& error);

}  // namespace sim
