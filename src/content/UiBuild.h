// Small helpers the page builders use to lay out interface objects on the 480 x 800 canvas.
#pragma once

#include <string_view>

#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content {

// An interface object under `parent`, centred on the anchor point, of the given size; the
// position is its offset from the anchor.
engine::GameObject* UiObject(std::string_view name, engine::GameObject* parent, engine::Vec2 size,
                             engine::Vec2 position = {0, 0}, engine::Vec2 anchor = {0.5f, 0.5f});
// Fills the parent, inset by a margin.
engine::GameObject* UiFill(std::string_view name, engine::GameObject* parent, float margin = 0);
// A canvas root.
engine::GameObject* UiCanvas(std::string_view name, int sortingOrder = 0);

ui::Image* AddImage(engine::GameObject* go, ui::SpritePtr sprite,
                    engine::Color color = engine::Color::White());
ui::Label* AddLabel(engine::GameObject* go, std::string_view text, int size,
                    engine::Color color = engine::Color::White(),
                    ui::TextAnchor alignment = ui::TextAnchor::middleCenter);

}  // namespace content
