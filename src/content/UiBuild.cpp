/*
 * Creates interface objects and attaches their components. UiCanvas gives a root, UiObject and
 * UiFill place children under a parent, and AddImage and AddLabel put a graphic on an object made
 * that way.
 */
#include "content/UiBuild.h"

#include "content/GameResources.h"
#include "content/Pictures.h"
#include "platform/ui/Canvas.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

GameObject* UiObject(std::string_view name, GameObject* parent, Vec2 size, Vec2 position, Vec2 anchor) {
    GameObject* go = engine::CreateObject(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    // Equal anchors pin the object to one point, so sizeDelta is its actual size rather than an
    // addition to a stretched one.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return go;
}

GameObject* UiFill(std::string_view name, GameObject* parent, float margin) {
    GameObject* go = engine::CreateObject(name, parent);
    go->AddComponent<ui::RectTransform>()->Stretch(margin, margin, margin, margin);
    return go;
}

GameObject* UiCanvas(std::string_view name, int sortingOrder) {
    GameObject* go = engine::CreateObject(name);
    go->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

ui::Image* AddImage(GameObject* go, ui::SpritePtr sprite, engine::Color color) {
    auto* image = go->AddComponent<ui::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    // Tests the stored pointer, since sprite was moved from above. Without an x or z border the
    // type keeps its default.
    if (image->sprite && (image->sprite->border.x > 0 || image->sprite->border.z > 0))
        image->type = ui::ImageType::sliced;
    return image;
}

ui::Label* AddLabel(GameObject* go, std::string_view text, int size, engine::Color color,
                    ui::TextAnchor alignment) {
    auto* label = go->AddComponent<ui::Label>();
    label->text = std::string(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // FontsA must already hold a font when a label is built.
    label->font = GameResources::Get().FontsA()[0];
    return label;
}

}  // namespace content
