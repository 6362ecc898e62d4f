// The WAV writer: a 44-byte RIFF header and little-endian 16-bit samples.
#include "platform/audio/WriteWav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/engine/LayerLog.h"

namespace audio {
namespace {

// Shifts pick the bytes out lowest first, so the file is little-endian whatever the host's byte
// order: 258 goes out as 02 01 00 00.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Copies exactly four characters and leaves the terminating zero out, so `tag` must hold at least
// four.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const Clip& clip, const std::string& path) {
    const std::uint32_t dataBytes = std::uint32_t(clip.frameCount() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // This size leaves out the tag and itself, the first 8 bytes: 100 frames give 36 + 200 = 236
    // in a 244-byte file.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, 1);  // mono
    PutU32(bytes, std::uint32_t(clip.sampleRate()));
    PutU32(bytes, std::uint32_t(clip.sampleRate()) * 2);
    PutU16(bytes, 2);   // bytes a frame
    PutU16(bytes, 16);  // bits a sample
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    // The cast to unsigned keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as
    // FE FF.
    for (std::int16_t s : clip.pcm())
        PutU16(bytes, std::uint16_t(s));

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        LogError("cannot write the sound file %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved now because fclose may overwrite errno before the failed write is reported.
    const int writeError = errno;
    // Closing flushes what stdio still buffers, so a full disk may show up only here; success
    // needs both results.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        LogError("cannot write the sound file %s: %s", path.c_str(),
                 std::strerror(written ? errno : writeError));
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace audio
