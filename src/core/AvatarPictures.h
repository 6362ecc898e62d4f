// The players' pictures of the ranking rows and the rival panel: fetched from the address a
// list gave, size-checked, decoded, cut to at most 128 x 128 pixels and kept by address, so a
// board opened again or a rival met again does not fetch the same picture twice.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/SceneTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace avatars {

// The largest side a row picture keeps; a larger picture is cut to its lower-left corner.
inline constexpr int kPictureSide = 128;
// A picture answer past this many bytes is refused: a row picture is a small thumbnail.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{1} << 20;
// The whole fetch ends by then, answered or not.
inline constexpr int kPictureTimeoutMs = 10000;
// Pictures kept at most; the oldest go first past it.
inline constexpr std::size_t kCacheSize = 128;

// The sprite as the rows show it: the lower-left min(width, 128) x min(height, 128) pixels of
// the decoded picture, pivot at its lower-left corner.
ui::SpritePtr RowSprite(const std::string& name, int width, int height, const unsigned char* rgba);

// A picture already fetched, or null.
ui::SpritePtr Cached(const std::string& url);
void ClearCache();

// Fetches the picture at `url` through Modules::httpClient and, when it arrives and `target`
// still exists, shows it there and hands it to `onLoaded`. An address "Null" or empty, a failed
// request, an oversized or undecodable picture leave the target as it is. Started by the owner
// of the target (StartRoutine), so it ends with that owner.
engine::Routine Load(std::string url, engine::Ref<ui::Image> target,
                     std::function<void(const ui::SpritePtr&)> onLoaded = {});

}  // namespace avatars
