/*
 * Fetches, crops and caches pictures by address. Load answers from the cache when it can;
 * otherwise it waits for the request, decodes the bytes, crops them in RowSprite, stores the
 * result with Keep and passes it to Show. The cache is one static object shared by all callers,
 * and failures are not stored, so a later Load tries again.
 */
#include "core/AvatarPictures.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "core/Modules.h"
#include "platform/engine/Behaviour.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Picture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace avatars {
namespace {

// Both members hold the same addresses, or eviction would miss entries.
struct Cache {
    std::map<std::string, ui::SpritePtr> byUrl;
    std::deque<std::string> order;  // oldest first
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// A repeated address keeps its first sprite and its place in the queue. Eviction follows insertion
// order, not use: the 129th address pushes out the first.
void Keep(const std::string& url, const ui::SpritePtr& sprite) {
    Cache& cache = TheCache();
    if (cache.byUrl.emplace(url, sprite).second) cache.order.push_back(url);
    while (cache.order.size() > kCacheSize) {
        cache.byUrl.erase(cache.order.front());
        cache.order.pop_front();
    }
}

void Show(const engine::Ref<ui::Image>& target, const ui::SpritePtr& sprite,
          const std::function<void(const ui::SpritePtr&)>& onLoaded) {
    if (ui::Image* image = target.get()) image->sprite = sprite;
    if (onLoaded) onLoaded(sprite);
}

}  // namespace

ui::SpritePtr RowSprite(const std::string& name, int width, int height, const unsigned char* rgba) {
    auto sprite = std::make_shared<ui::Sprite>();
    sprite->name = name;
    sprite->width = std::min(width, kPictureSide);
    sprite->height = std::min(height, kPictureSide);
    sprite->pivot = {0, 0};
    sprite->rgba.resize(std::size_t(sprite->width) * std::size_t(sprite->height) * 4);
    // Rows are stored top first, so the lower part of the picture is its last rows.
    const int firstRow = height - sprite->height;
    for (int y = 0; y < sprite->height; ++y) {
        const unsigned char* from = rgba + (std::size_t(firstRow + y) * std::size_t(width)) * 4;
        std::copy(from, from + std::size_t(sprite->width) * 4,
                  sprite->rgba.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(sprite->width) * 4));
    }
    return sprite;
}

ui::SpritePtr Cached(const std::string& url) {
    const Cache& cache = TheCache();
    const auto found = cache.byUrl.find(url);
    return found == cache.byUrl.end() ? nullptr : found->second;
}

void ClearCache() {
    TheCache() = {};
}

// Parameters are taken by value because the routine outlives the call that started it.
engine::Routine Load(std::string url, engine::Ref<ui::Image> target,
                     std::function<void(const ui::SpritePtr&)> onLoaded) {
    if (url.empty() || url == "Null") co_return;
    if (ui::SpritePtr known = Cached(url)) {
        Show(target, known, onLoaded);
        co_return;
    }
    net::HttpClient* http = Modules::httpClient;
    if (!http) co_return;
    net::HttpOptions options;
    options.timeoutMs = kPictureTimeoutMs;
    options.maxBodyBytes = kMaxPictureBytes;
    const net::HttpRequestPtr request = http->Get(url, options);
    co_await engine::WaitUntil([&] { return request->IsDone(); });
    // The target may have been destroyed during the wait; its picture is then neither decoded nor
    // cached.
    if (request->HasError() || !target) co_return;
    net::PictureLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    const std::optional<net::Picture> picture = net::DecodePicture(request->Bytes(), limits);
    if (!picture) co_return;
    const ui::SpritePtr sprite = RowSprite(url, picture->width, picture->height, picture->rgba.data());
    Keep(url, sprite);
    Show(target, sprite, onLoaded);
}

}  // namespace avatars
