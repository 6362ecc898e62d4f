// The resources the scenes are built from: the fonts of the eleven languages, the synthesized
// sound clips and the pictures drawn in code. Made once per process, on first use.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/ui/Sprite.h"

namespace text {
class Font;
class FontLibrary;
}  // namespace text

namespace content {

class GameResources {
public:
    static GameResources& Get();

    const text::FontLibrary& fonts();
    // One font per language, in the text tables' order: style A (regular) and style B (bold).
    std::vector<const text::Font*> FontsA();
    std::vector<const text::Font*> FontsB();
    // The font of the language in use (Modules::indexLanguage), style A or B.
    const text::Font* LanguageFont(bool styleB = false);
    // A synthesized clip by its field name ("audioButton", "coin", ...); null for an unknown one.
    std::shared_ptr<const audio::Clip> Clip(std::string_view name);
    // Starts making every clip on a worker thread, for the loading scene: its waits leave time
    // enough, and the main scene then finds them made rather than making them in its one frame.
    void PrepareClips();

    const std::vector<ui::SpritePtr>& flags();
    const std::vector<ui::SpritePtr>& powerUpIcons();
    const std::vector<ui::SpritePtr>& rewardIcons();

    // The terrain's scene numbers, as the loading screen read them from the segment files.
    std::vector<int> normalScenes;
    std::vector<int> bonusScenes;
    std::vector<std::string> sceneLooks;  // by scene number

private:
    GameResources();
    ~GameResources();
    std::unique_ptr<text::FontLibrary> fonts_;
    using NamedClips = std::vector<std::pair<std::string, std::shared_ptr<const audio::Clip>>>;
    NamedClips clips_;
    std::future<NamedClips> preparing_;
    std::vector<ui::SpritePtr> flags_, powerUps_, rewards_;
};

}  // namespace content
