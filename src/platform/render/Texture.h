// A 2D texture: RGBA8 or RGB8 pictures, or Alpha8 for glyph atlases. Alpha8 texels read as
// white with that alpha, so text tints by the quad colour. The interface's textures are seen at
// about their own size and have no mipmaps; a world texture that runs off into the distance
// (the track) asks for them with `mipmapped`, and they are made again after every change.
//
// Made by a Renderer; owns its GL texture (none under the null renderer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace render {

struct GlContext;
struct Image;

enum class TextureFormat { rgba8, rgb8, alpha8 };
enum class TextureFilter { linear, nearest, mipmapped };
enum class TextureWrap { clamp, repeat };

struct TextureOptions {
    TextureFilter filter = TextureFilter::linear;
    TextureWrap wrap = TextureWrap::clamp;
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    TextureOptions options() const { return options_; }

    // Replaces a rectangle (x, y from the top-left); `pixels` are rows top first, tightly packed
    // in the texture's format. A rectangle outside the texture is refused with a message.
    bool Update(int x, int y, int width, int height, const void* pixels);
    // Gives the texture a new size and format (a downloaded picture takes its own size).
    bool Assign(int width, int height, TextureFormat format, const void* pixels);
    bool Assign(const Image& image);
    void SetOptions(TextureOptions options);

    // True for the colour of a render target, whose rows GL keeps bottom first; the renderer
    // flips such textures when it samples them, so they show upright like any picture.
    bool bottomUp() const { return bottomUp_; }

    std::uint32_t glName() const { return name_; }  // 0 under the null renderer

    static int BytesPerPixel(TextureFormat format);
    // The texels of every texture alive, as sized (for the memory figures of the benchmarks).
    static std::size_t BytesAlive();
    static bool FormatOfChannels(int channels, TextureFormat& format);

private:
    friend class GlRenderer;
    friend class NullRenderer;
    friend class RenderTarget;

    // Creates the GL texture when `context` is set; checks the size either way.
    static std::unique_ptr<Texture> Make(std::shared_ptr<GlContext> context, int width, int height,
                                         TextureFormat format, const void* pixels, TextureOptions options);
    Texture() = default;
    bool Allocate(int width, int height, TextureFormat format, const void* pixels);
    void ApplyOptions();

    std::shared_ptr<GlContext> context_;
    std::uint32_t name_ = 0;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::rgba8;
    TextureOptions options_;
    bool bottomUp_ = false;
};

}  // namespace render
