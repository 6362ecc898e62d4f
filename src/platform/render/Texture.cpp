// Texture storage and updates.
#include "platform/render/Texture.h"

#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/render/GlContext.h"
#include "platform/render/Image.h"

namespace render {
namespace {

// Headless textures have no driver to ask; this is what desktop drivers and most phones allow.
constexpr int kHeadlessMaxSize = 8192;

std::size_t gBytesAlive = 0;  // main thread only, as every texture

// Each factor is widened before multiplying, so the product is not worked out in int.
std::size_t TexelBytes(int width, int height, TextureFormat format) {
    return std::size_t(width) * std::size_t(height) * std::size_t(Texture::BytesPerPixel(format));
}

struct GlFormat {
    GLint internal;
    GLenum format;
};

// Single-channel pixels are stored as red; the swizzle set in Allocate turns them into alpha when
// sampled.
GlFormat ToGl(TextureFormat format) {
    switch (format) {
        case TextureFormat::rgb8:
            return {GL_RGB8, GL_RGB};
        case TextureFormat::alpha8:
            return {GL_R8, GL_RED};
        case TextureFormat::rgba8:
            break;
    }
    return {GL_RGBA8, GL_RGBA};
}

int MaxSize(GlContext* context) {
    if (!context || !context->MakeCurrent()) return kHeadlessMaxSize;
    // Starts at 0 so that a query that writes nothing falls back to the headless limit.
    GLint size = 0;
    context->gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : kHeadlessMaxSize;
}

}  // namespace

int Texture::BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::rgb8:
            return 3;
        case TextureFormat::alpha8:
            return 1;
        case TextureFormat::rgba8:
            break;
    }
    return 4;
}

// On false, as for 2 channels, `format` is left untouched and must not be read.
bool Texture::FormatOfChannels(int channels, TextureFormat& format) {
    switch (channels) {
        case 1:
            format = TextureFormat::alpha8;
            return true;
        case 3:
            format = TextureFormat::rgb8;
            return true;
        case 4:
            format = TextureFormat::rgba8;
            return true;
        default:
            return false;
    }
}

// With a null context no GL name is generated, and the texture only keeps its size, format and
// options. Null comes back when the context cannot be made current or the size is refused.
std::unique_ptr<Texture> Texture::Make(std::shared_ptr<GlContext> context, int width, int height,
                                       TextureFormat format, const void* pixels, TextureOptions options) {
    std::unique_ptr<Texture> texture(new Texture());
    texture->context_ = std::move(context);
    texture->options_ = options;
    if (texture->context_) {
        if (!texture->context_->MakeCurrent()) {
            LogError("cannot make a texture: the window's GL context is gone");
            return nullptr;
        }
        GLuint name = 0;
        texture->context_->gl.GenTextures(1, &name);
        texture->name_ = name;
    }
    // On failure the unique_ptr destroys the half-made texture, and the destructor deletes the GL
    // name generated above.
    if (!texture->Allocate(width, height, format, pixels)) return nullptr;
    return texture;
}

std::size_t Texture::BytesAlive() {
    return gBytesAlive;
}

Texture::~Texture() {
    gBytesAlive -= TexelBytes(width_, height_, format_);
    // The name is tested first because a texture without one may have no context to call. If the
    // context can no longer be made current, the GL delete is skipped.
    if (name_ && context_->MakeCurrent()) {
        GLuint name = name_;
        context_->gl.DeleteTextures(1, &name);
    }
}

// Serves both the first allocation and a later change of size or format. A refused size returns
// before anything changes, so the old storage and byte count stay valid.
bool Texture::Allocate(int width, int height, TextureFormat format, const void* pixels) {
    int maxSize = MaxSize(context_.get());
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        LogError("cannot make a %dx%d texture: each side must be 1 to %d pixels", width, height, maxSize);
        return false;
    }
    // The old size must come off before the fields are overwritten: going from 64x64 rgba8 to
    // 128x128 rgb8 takes off 16384 bytes and adds 49152.
    gBytesAlive -= TexelBytes(width_, height_, format_);
    gBytesAlive += TexelBytes(width, height, format);
    width_ = width;
    height_ = height;
    format_ = format;
    // Without a usable context the new size still counts as success, so headless runs see the same
    // sizes and byte totals.
    if (!name_ || !context_->MakeCurrent()) return true;

    // Fresh storage starts black and clear rather than with whatever the driver had.
    std::vector<std::uint8_t> zeros;
    // The buffer is declared outside this block because `pixels` points into it until the upload
    // below is done.
    if (!pixels) {
        zeros.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(format), 0);
        pixels = zeros.data();
    }
    const GlApi& gl = context_->gl;
    GlFormat f = ToGl(format);
    gl.BindTexture(GL_TEXTURE_2D, name_);
    // Rows are tightly packed, while GL expects them padded to 4 bytes by default: a 5 pixel rgb8
    // row has 15 bytes and would be read as 16.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, f.internal, width, height, 0, f.format, GL_UNSIGNED_BYTE, pixels);
    // An alpha8 texel samples as (1, 1, 1, value), so multiplying by a colour tints it and the
    // value acts as coverage. The other formats set the plain order explicitly, because Assign may
    // change the format of a texture that was alpha8 before.
    bool alpha = format == TextureFormat::alpha8;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
    // Has to follow the upload, since mipmaps are built from the level just stored.
    ApplyOptions();
    return true;
}

// Callers must have made the context current and checked that there is a GL name.
void Texture::ApplyOptions() {
    const GlApi& gl = context_->gl;
    // Mipmapped: the nearest texel of the nearest level, both ways. A software rasterizer pays
    // for every texel it blends and for working out, pixel by pixel, whether it magnifies; the
    // game's world textures are painted at about a texel a pixel nearest the camera, where
    // blending would hardly show, and their smaller levels keep the distance from shimmering.
    GLint filter = options_.filter == TextureFilter::linear ? GL_LINEAR : GL_NEAREST;
    // Magnifying has no mipmapped mode in GL, so only the minifying filter names the levels;
    // magnifying falls back to plain nearest.
    GLint minFilter = options_.filter == TextureFilter::mipmapped ? GL_NEAREST_MIPMAP_NEAREST : filter;
    GLint wrap = options_.wrap == TextureWrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.BindTexture(GL_TEXTURE_2D, name_);
    // The minifying filter chosen above needs the full chain of levels; without it GL treats the
    // texture as incomplete.
    if (options_.filter == TextureFilter::mipmapped) gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

bool Texture::Update(int x, int y, int width, int height, const void* pixels) {
    // Compared by subtraction so that a large x cannot overflow x + width. In a texture 64 wide, x
    // = 60 with width 8 fails because 60 > 56.
    if (!pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width ||
        y > height_ - height) {
        LogError("texture update (%d, %d, %dx%d) %s for a %dx%d texture; nothing changed", x, y, width,
                 height, pixels ? "does not fit" : "has no pixels", width_, height_);
        return false;
    }
    if (!name_ || !context_->MakeCurrent()) return true;
    const GlApi& gl = context_->gl;
    gl.BindTexture(GL_TEXTURE_2D, name_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The pixels must be in the texture's current format, tightly packed; nothing here converts
    // them.
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, ToGl(format_).format, GL_UNSIGNED_BYTE, pixels);
    // The upload changes only the base level, so the smaller ones are rebuilt or they would go on
    // showing the old picture.
    if (options_.filter == TextureFilter::mipmapped) gl.GenerateMipmap(GL_TEXTURE_2D);
    return true;
}

bool Texture::Assign(int width, int height, TextureFormat format, const void* pixels) {
    if (bottomUp_) {
        LogError("a render target's texture keeps its size; make a new render target instead");
        return false;
    }
    return Allocate(width, height, format, pixels);
}

bool Texture::Assign(const Image& image) {
    TextureFormat format;
    // The channel check runs first and fills in `format`. The byte count must then match exactly,
    // as GL reads by the dimensions alone: 2x2 with 3 channels needs 12 bytes.
    if (!FormatOfChannels(image.channels, format) ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * image.channels) {
        LogError("cannot use a %dx%d picture with %d channels as a texture", image.width, image.height,
                 image.channels);
        return false;
    }
    return Assign(image.width, image.height, format, image.pixels.data());
}

void Texture::SetOptions(TextureOptions options) {
    options_ = options;
    // The stored picture is kept; a switch to mipmapped builds the smaller levels here. Without a
    // usable context the options are only remembered.
    if (name_ && context_->MakeCurrent()) ApplyOptions();
}

}  // namespace render
