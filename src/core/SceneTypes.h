// The interface, sound and text classes that the shared state refers to, declared only. The
// ui, audio and text layers define them; the state holder and its callers need no more than a
// name to hold a reference or a resource.
#pragma once

#include <memory>

namespace ui {
class Label;
class Image;
struct Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;
}  // namespace ui

namespace audio {
class Clip;
class AudioSource;
using ClipPtr = std::shared_ptr<const Clip>;
}  // namespace audio

namespace text {
class Font;
}  // namespace text
