/*
 * Keeps one process-wide store of fonts, sounds and pictures, each made when first asked for and
 * then reused. Sounds can also be made ahead: PrepareClips starts a worker that fills a list of
 * its own, and the next Clip call takes that list over. The caches have no lock, so calls to this
 * class belong on one thread.
 */
#include "content/GameResources.h"

#include <algorithm>
#include <string>

#include "content/Pictures.h"
#include "core/Modules.h"
#include "platform/audio/SynthClips.h"
#include "platform/text/FontLibrary.h"

namespace content {

GameResources& GameResources::Get() {
    static GameResources resources;
    return resources;
}

// Defined here because the header only declares FontLibrary, and destroying the unique_ptr to it
// needs the full type.
GameResources::GameResources() = default;
GameResources::~GameResources() = default;

const text::FontLibrary& GameResources::fonts() {
    if (!fonts_) fonts_ = std::make_unique<text::FontLibrary>();
    return *fonts_;
}

std::vector<const text::Font*> GameResources::FontsA() {
    std::vector<const text::Font*> out;
    for (int i = 0; i < text::kLanguageCount; ++i)
        out.push_back(fonts().FontFor(i, text::FontStyle::regular));
    return out;
}

std::vector<const text::Font*> GameResources::FontsB() {
    std::vector<const text::Font*> out;
    for (int i = 0; i < text::kLanguageCount; ++i)
        out.push_back(fonts().FontFor(i, text::FontStyle::bold));
    return out;
}

const text::Font* GameResources::LanguageFont(bool styleB) {
    // An index out of range falls back to the nearest language, so -1 gives the first.
    const int language = std::clamp(Modules::indexLanguage, 0, text::kLanguageCount - 1);
    return fonts().FontFor(language, styleB ? text::FontStyle::bold : text::FontStyle::regular);
}

void GameResources::PrepareClips() {
    // Does nothing while a batch is pending or once any clip is cached. It therefore has to come
    // before the first Clip call, or the clips are made one by one on demand.
    if (preparing_.valid() || !clips_.empty()) return;
    // The synthesizer touches nothing but its own clip.
    preparing_ = std::async(std::launch::async, [] {
        NamedClips made;
        for (const std::string_view name : audio::SynthClipNames())
            made.emplace_back(std::string(name), audio::SynthesizeClip(name));
        return made;
    });
}

std::shared_ptr<const audio::Clip> GameResources::Clip(std::string_view name) {
    // The future stays valid until get(), which waits for the worker if it is still busy. After
    // that it is invalid, so the batch is merged just once.
    if (preparing_.valid())
        for (auto& made : preparing_.get())
            clips_.push_back(std::move(made));
    for (auto& [n, clip] : clips_)
        if (n == name) return clip;
    auto clip = audio::SynthesizeClip(name);
    // The result is stored even when it is null, so an unknown name is tried only once.
    clips_.emplace_back(std::string(name), clip);
    return clip;
}

const std::vector<ui::SpritePtr>& GameResources::flags() {
    // An empty list stands for "not made yet", here and in the two getters below.
    if (flags_.empty()) flags_ = MakeLanguageFlags();
    return flags_;
}

const std::vector<ui::SpritePtr>& GameResources::powerUpIcons() {
    if (powerUps_.empty()) powerUps_ = MakePowerUpIcons();
    return powerUps_;
}

const std::vector<ui::SpritePtr>& GameResources::rewardIcons() {
    if (rewards_.empty()) rewards_ = MakeRewardIcons();
    return rewards_;
}

}  // namespace content
