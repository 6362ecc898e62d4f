/*
 * Writes a run proof as a short text header followed by the raw replay bytes, and reads it back.
 * The header lines have one fixed order, which EncodeProof and DecodeProof must share. Compression
 * and base64url are separate steps: EncodeProof stores proof.replay as it is given, and
 * DecodeProof returns it without unpacking it. Decoding checks form and size only; it does not
 * compare the score or hash with the replay. The reading functions return nullopt on bad input,
 * and those that take `error` put the reason there.
 */
#include "sim/RunProof.h"

#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/engine/TextScan.h"

#ifndef KD_BUILD_VERSION
#define KD_BUILD_VERSION "unbuilt"
#endif
#ifndef KD_CONTENT_HASH
// IsHash accepts only 16 lowercase hex digits, so a defined value needs that form to be usable on
// a proof's content line.
#define KD_CONTENT_HASH "0000000000000000"
#endif

namespace sim {

namespace {

constexpr std::string_view kMagic = "kestrovan-proof 1";
constexpr std::size_t kMaxField = 512;  // bytes of a text field, as read (escaped: up to three times)
constexpr int kLevel = 19;              // a proof is compressed once and read rarely: the smallest is best

// Capitals are refused, so a hash has one spelling, the one "%016llx" prints in EncodeProof.
bool IsHash(std::string_view word) {
    if (word.size() != 16) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Takes the next line of `rest` ("key value"), which must start with `key`; its value.
std::optional<std::string_view> Line(std::string_view& rest, std::string_view key, std::string& error) {
    const std::size_t end = rest.find('\n');
    // The limit is the key, one space and a fully escaped field: for "name" 4 + 1 + 1536 = 1541
    // bytes.
    if (end == std::string_view::npos || end > key.size() + 1 + 3 * kMaxField) {
        error = "the " + std::string(key) + " line is missing or too long";
        return std::nullopt;
    }
    const std::string_view line = rest.substr(0, end);
    // Only the view moves on; `line` still points into the caller's bytes, as does the value
    // returned.
    rest.remove_prefix(end + 1);
    // The length test comes first, so line[key.size()] is in range. It also demands at least one
    // character after the space: "score 0" passes, "score " does not.
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
        error = "expected a " + std::string(key) + " line";
        return std::nullopt;
    }
    return line.substr(key.size() + 1);
}

}  // namespace

std::string_view BuildVersion() {
    return KD_BUILD_VERSION;
}

std::string_view ContentHash() {
    return KD_CONTENT_HASH;
}

std::string EncodeProof(const RunProof& proof) {
    // Sixteen digits and the closing zero byte.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(proof.hash));
    std::string out(kMagic);
    out += "\nbuild " + engine::scan::EscapeWord(proof.build) + "\ncontent " + proof.content + "\ntable " +
           engine::scan::EscapeWord(proof.table) + "\nidUser " + engine::scan::EscapeWord(proof.idUser) +
           "\nname " + engine::scan::EscapeWord(proof.name) + "\navatar " +
           engine::scan::EscapeWord(proof.avatar) + "\ncountry " + engine::scan::EscapeWord(proof.country) +
           "\nscore " + std::to_string(proof.score) + "\nhash " + hash + "\nreplay " +
           std::to_string(proof.replay.size()) + "\n";
    // Appended unescaped, since the replay may hold newlines or zero bytes. The count on the line
    // before, not a separator, tells the reader how long it is.
    out += proof.replay;
    return out;
}

std::optional<RunProof> DecodeProof(std::string_view bytes, const ProofLimits& limits, std::string& error) {
    // substr stops at the end of short input, so that fails the comparison; the size test then
    // keeps the index below in range. The newline must follow directly, so a longer version number
    // such as 12 is not taken for 1.
    if (bytes.substr(0, kMagic.size()) != kMagic || bytes.size() == kMagic.size() ||
        bytes[kMagic.size()] != '\n') {
        error = "not a run proof";
        return std::nullopt;
    }
    std::string_view rest = bytes.substr(kMagic.size() + 1);
    RunProof proof;
    struct Text {
        std::string_view key;
        std::string* into;
    };
    // The order here is the order in which EncodeProof writes these lines.
    const Text head[] = {{"build", &proof.build},    {"content", &proof.content}, {"table", &proof.table},
                         {"idUser", &proof.idUser},  {"name", &proof.name},       {"avatar", &proof.avatar},
                         {"country", &proof.country}};
    for (const Text& t : head) {
        const auto value = Line(rest, t.key, error);
        if (!value) return std::nullopt;
        const auto text = engine::scan::UnescapeWord(*value);
        if (!text) {
            error = "the " + std::string(t.key) + " line has a broken escape";
            return std::nullopt;
        }
        // Line allows for three bytes per escaped character, so 1000 plain characters get through
        // it and are stopped here, once the true length is known.
        if (text->size() > kMaxField) {
            error = "the " + std::string(t.key) + " line is missing or too long";
            return std::nullopt;
        }
        *t.into = *text;
    }
    if (!IsHash(proof.content)) {
        error = "the content hash is not 16 hex digits";
        return std::nullopt;
    }
    const auto score = Line(rest, "score", error);
    if (!score) return std::nullopt;
    const auto scoreValue = engine::scan::Whole<std::int64_t>(*score);
    if (!scoreValue || *scoreValue < 0) {
        error = "the score is not a whole number";
        return std::nullopt;
    }
    proof.score = *scoreValue;
    const auto hash = Line(rest, "hash", error);
    if (!hash) return std::nullopt;
    if (!IsHash(*hash)) {
        error = "the hash is not 16 hex digits";
        return std::nullopt;
    }
    // IsHash has already shown that all 16 characters are hex digits, so the parse result is not
    // looked at.
    std::from_chars(hash->data(), hash->data() + hash->size(), proof.hash, 16);
    const auto size = Line(rest, "replay", error);
    if (!size) return std::nullopt;
    const auto sizeValue = engine::scan::Whole<std::size_t>(*size);
    if (!sizeValue) {
        error = "the replay size is not a whole number";
        return std::nullopt;
    }
    // Checked before the replay is copied into the proof.
    if (*sizeValue > limits.maxCompressed) {
        error = "the compressed replay is over " + std::to_string(limits.maxCompressed) + " bytes";
        return std::nullopt;
    }
    // The replay must fill the rest exactly: a cut file and extra bytes at the end are both
    // refused.
    if (*sizeValue != rest.size()) {
        error = "the replay is " + std::to_string(rest.size()) + " bytes, its line says " +
                std::to_string(*sizeValue);
        return std::nullopt;
    }
    proof.replay = std::string(rest);
    return proof;
}

namespace {
// The URL form of the alphabet, with '-' and '_' as values 62 and 63. The ranges in
// DecodeBase64Url must match this order.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

// Each 3 bytes become 4 characters, and no '=' padding is written. The reserve rounds up to whole
// groups: 4 bytes reserve 8 characters and use 6.
std::string EncodeBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Through unsigned char first, because a negative char would spread its sign over the
        // higher bits.
        const unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16 |
                           unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left gives 2 characters, two give 3. The single byte 0x66 sits at the top of the 24
    // bits, so v >> 18 is 25 ('Z') and the next six bits are 32 ('g'): "Zg".
    if (i < bytes.size()) {
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        if (i + 1 < bytes.size()) out += kBase64[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    // A single character left over carries 6 bits, too few for a byte, so no encoding has this
    // length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned v = 0;
    int bits = 0;
    for (char c : text) {
        int d = -1;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '-')
            d = 62;
        else if (c == '_')
            d = 63;
        // Padding, spaces and the '+' and '/' of plain base64 are refused too.
        if (d < 0) return std::nullopt;
        v = (v << 6) | unsigned(d);
        bits += 6;
        // "Zg" holds 25 and 32: after the second, v is 1632 with 12 bits waiting, and 1632 >> 4
        // gives back 0x66. The 4 bits left at the end are dropped. Old high bits may stay in v, as
        // the mask cuts them off.
        if (bits >= 8) {
            bits -= 8;
            out += char((v >> bits) & 0xFF);
        }
    }
    return out;
}

// compressBound gives room for the worst case. An empty result means failure, since even empty
// text compresses to a frame with a header.
std::string CompressReplay(std::string_view text) {
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), kLevel);
    out.resize(ZSTD_isError(n) ? 0 : n);
    return out;
}

std::optional<std::string> DecompressReplay(std::string_view compressed, std::size_t maxBytes,
                                            std::string& error) {
    // The frame's own size claim is not believed: the output grows in steps up to the limit, so
    // a small frame that claims (or really holds) gigabytes stops at the limit.
    ZSTD_DCtx* ctx = ZSTD_createDCtx();
    if (!ctx) {
        error = "out of memory";
        return std::nullopt;
    }
    std::string out;
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    // Not zero, so that empty input enters the loop and is reported as cut short instead of
    // passing as an empty replay.
    std::size_t last = 1;
    bool failed = false;
    while (in.pos < in.size || last != 0) {
        // Tested before growing, so the step below is at least one byte. With a limit of 100000
        // the steps are at most 65536 and then 34464 bytes.
        if (out.size() >= maxBytes) {
            error = "the replay is over " + std::to_string(maxBytes) + " bytes once decompressed";
            failed = true;
            break;
        }
        const std::size_t had = out.size();
        const std::size_t step = std::min<std::size_t>(maxBytes - had, 1 << 16);
        out.resize(had + step);
        ZSTD_outBuffer o{out.data() + had, step, 0};
        const std::size_t before = in.pos;
        last = ZSTD_decompressStream(ctx, &o, &in);
        // Cut back to what was really written, so out.size() stays the true count for the limit
        // test.
        out.resize(had + o.pos);
        if (ZSTD_isError(last)) {
            error = std::string("the replay is not zstd data: ") + ZSTD_getErrorName(last);
            failed = true;
            break;
        }
        // Spent input alone is no error, as the decoder may still hold output to write. Only a
        // call that neither reads nor writes while the frame is unfinished shows that the end is
        // missing.
        if (last != 0 && in.pos == in.size && in.pos == before && o.pos == 0) {
            error = "the compressed replay is cut short";
            failed = true;
            break;
        }
        // Zero means the frame is complete; a second frame after it is refused like other trailing
        // bytes.
        if (last == 0 && in.pos < in.size) {
            error = "bytes follow the compressed replay";
            failed = true;
            break;
        }
    }
    // The failures above break out of the loop instead of returning, so the context is freed on
    // every path.
    ZSTD_freeDCtx(ctx);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace sim
