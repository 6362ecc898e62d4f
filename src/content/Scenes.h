// The game's two scenes, "Loading" (builds the pools while its bar fills) and "MainGame"
// (everything else), and the named layers they use.
#pragma once

namespace content {

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScene = "MainGame";

// Registers the scene builders with the engine; call once before the first scene loads.
void RegisterScenes();

void BuildLoadingScene();
void BuildMainScene();

}  // namespace content
