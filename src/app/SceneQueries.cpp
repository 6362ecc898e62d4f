/*
 * Looks things up in the current world for callers that know them by path or name. FindByPath
 * matches the first path part against the scene roots and leaves the rest to GameObject::FindPath;
 * ObjectState and LabelText build on its null result. Buttons are found by object name alone.
 */
#include "app/SceneQueries.h"

#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace app {

using engine::GameObject;

GameObject* FindByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "HUD/Score/Text" splits into the root "HUD" and "Score/Text"; a bare "HUD" leaves nothing
    // below, so the root itself is the answer.
    std::string_view below = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : engine::World::Current().Roots()) {
        if (root->name != rootName) continue;
        if (below.empty()) return root;
        // A root of the right name that lacks the path does not end the search, since several
        // roots may share a name.
        if (GameObject* found = root->FindPath(below)) return found;
    }
    return nullptr;
}

std::string ObjectState(std::string_view path) {
    GameObject* go = FindByPath(path);
    if (!go) return "absent";
    return go->activeInHierarchy() ? "active" : "inactive";
}

bool LabelText(std::string_view path, std::string& text, std::string& error) {
    GameObject* go = FindByPath(path);
    if (!go) {
        error = "no object at '" + std::string(path) + "'";
        return false;
    }
    ui::Label* label = go->GetComponent<ui::Label>();
    if (!label) {
        error = "no label at '" + std::string(path) + "'";
        return false;
    }
    text = label->text;
    return true;
}

ui::Button* FindButtonNamed(std::string_view name) {
    std::vector<ui::Button*> buttons;
    for (GameObject* root : engine::World::Current().Roots())
        root->GetComponentsInChildren(buttons);
    for (ui::Button* b : buttons)
        if (b->gameObject().name == name && b->isActiveAndEnabled() && b->interactable && b->onClick)
            return b;
    return nullptr;
}

bool ClickButtonNamed(std::string_view name, std::string& error) {
    ui::Button* button = FindButtonNamed(name);
    // A Click that returns false ends in the same error as a missing button.
    if (button && button->Click()) return true;
    error = "no active button named '" + std::string(name) + "'";
    return false;
}

}  // namespace app
