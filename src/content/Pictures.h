// The pictures the game draws in code: the eleven language flags (in the text tables' language
// order), the power-up and reward icons, and the plain shapes panels are made of.
#pragma once

#include <vector>

#include "platform/ui/Sprite.h"

namespace content {

// English, Russian, French, German, Spanish, Portuguese, Arabic, Japanese, Korean, Chinese,
// Vietnamese.
std::vector<ui::SpritePtr> MakeLanguageFlags();

// 0 hoverboard, 1 sneakers, 2 magnet, 3 jetpack, 4 score multiplier, 5 hoverbike.
std::vector<ui::SpritePtr> MakePowerUpIcons();
// 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
std::vector<ui::SpritePtr> MakeRewardIcons();
ui::SpritePtr MakeHeadStartIcon();
ui::SpritePtr MakeScoreBoosterIcon();
ui::SpritePtr MakeAvatarNull();

// A white rounded panel with nine-slice borders (tinted by the image colour).
ui::SpritePtr RoundedPanel();
// A white disc (buttons, rings).
ui::SpritePtr Disc();

}  // namespace content
