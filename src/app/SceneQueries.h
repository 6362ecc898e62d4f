// Looking things up in the running scene for the console: objects by path, label texts,
// buttons by name.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace ui {
class Button;
}

namespace app {

// "Root/Child/..." from the scene roots (the first root of that name that has the path).
engine::GameObject* FindByPath(std::string_view path);
// "active", "inactive" or "absent".
std::string ObjectState(std::string_view path);
bool LabelText(std::string_view path, std::string& text, std::string& error);
// The first active, enabled, interactable button with a handler whose object is named `name`,
// or null.
ui::Button* FindButtonNamed(std::string_view name);
// Clicks that button.
bool ClickButtonNamed(std::string_view name, std::string& error);

}  // namespace app
