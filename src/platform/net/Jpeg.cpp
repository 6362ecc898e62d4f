/*
 * Converts between packed RGB and JPEG through TurboJPEG, keeping no state between calls. Encoding
 * reports failure as an empty vector. Decoding goes from cheap checks to costly work: byte count,
 * start marker, header, dimensions, and only then is the pixel buffer allocated and filled.
 */
#include "platform/net/Jpeg.h"

#include <turbojpeg.h>

namespace net {

namespace {

// One handle per use: the live view encodes a few frames a second, so the cost is negligible
// and no handle outlives a failure.
struct TjHandle {
    explicit TjHandle(bool compress) : h(compress ? tjInitCompress() : tjInitDecompress()) {}
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
    // A copy would destroy the same handle twice.
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    tjhandle h;
};

// The result serves `return Fail(...), std::nullopt`: the comma operator drops the bool and the
// caller returns the empty optional.
bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(std::span<const std::uint8_t> rgb, int width, int height, int quality) {
    // The length must match exactly: 4 x 2 pixels need 24 bytes. Each side is widened before
    // multiplying, so the product is not computed in int.
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height) * 3) return {};
    TjHandle tj(true);
    if (!tj.h) return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 means rows without padding. Since `out` starts null, TurboJPEG allocates the buffer
    // itself, and it has to go back through tjFree once the bytes are copied.
    const int rc = tjCompress2(tj.h, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, quality,
                               TJFLAG_FASTDCT);
    std::vector<std::uint8_t> bytes;
    if (rc == 0 && out) bytes.assign(out, out + size);
    if (out) tjFree(out);
    return bytes;
}

std::optional<RgbPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, const JpegLimits& limits,
                                     std::string* why) {
    if (bytes.empty()) return Fail(why, "no bytes"), std::nullopt;
    if (bytes.size() > limits.maxBytes)
        return Fail(why,
                    std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limits.maxBytes)),
               std::nullopt;
    // The JPEG start-of-image marker; anything else is not worth handing to the decoder.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return Fail(why, "not a JPEG"), std::nullopt;
    TjHandle tj(false);
    if (!tj.h) return Fail(why, "no decoder"), std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0)
        return Fail(why, std::string("damaged header: ") + tjGetErrorStr2(tj.h)), std::nullopt;
    // Checking each side before the resize bounds the allocation: limits of 256 x 256 allow at
    // most 196608 bytes.
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight)
        return Fail(why, "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             ", larger than " + std::to_string(limits.maxWidth) + " x " +
                             std::to_string(limits.maxHeight)),
               std::nullopt;
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    if (tjDecompress2(tj.h, bytes.data(), static_cast<unsigned long>(bytes.size()), picture.rgb.data(), width,
                      0, height, TJPF_RGB, TJFLAG_FASTDCT) != 0)
        return Fail(why, std::string("damaged data: ") + tjGetErrorStr2(tj.h)), std::nullopt;
    return picture;
}

}  // namespace net
