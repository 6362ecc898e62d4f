#include "localization/MessageListLanguage.h"

#include <vector>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/ButtonLanguage.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace {

constexpr const char* kTemplateRow = "Item";

template <class List>
auto At(const List& list, int index) -> typename List::value_type {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : typename List::value_type{};
}

bool Selectable(int indexLang) {
    return indexLang >= 0 && indexLang < static_cast<int>(AllLanguages::listLanguage.size()) &&
           indexLang < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[static_cast<std::size_t>(indexLang)];
}

}  // namespace

void MessageListLanguage::StartShowMessage() {
    if (ui::Label* title = textTitle.get()) {
        // Until start-up hands over the fonts a label keeps the one it has.
        if (const text::Font* font = At(AllLanguages::listFontLangA, Modules::indexLanguage))
            title->font = font;
        title->text = AllLanguages::menuLanguage[Modules::indexLanguage];
    }

    engine::GameObject* content = listContent.get();
    if (!content) return;
    // Destroy takes a child out of the list at once, so walk a copy.
    const std::vector<engine::GameObject*> children = content->transform().children();
    engine::GameObject* item = nullptr;
    for (engine::GameObject* child : children) {
        if (child->name == kTemplateRow) {
            if (!item) item = child;
        } else {
            engine::Destroy(child);
        }
    }
    if (!item) return;

    for (int i = 0; i < static_cast<int>(AllLanguages::listLanguage.size()); ++i) {
        if (!Selectable(i)) continue;
        engine::GameObject* row = item;
        if (i > 0) {
            row = engine::Instantiate(*item, content);
            // The container's layout places the row; start it where the template sits.
            row->transform().SetLocalPosition({0, 0, 0});
        }
        FillRow(*row, i);
    }
}

void MessageListLanguage::FillRow(engine::GameObject& row, int indexLang) {
    if (engine::GameObject* avatar = row.FindChild("Avatar"))
        if (ui::Image* flag = avatar->GetComponent<ui::Image>();
            flag && static_cast<std::size_t>(indexLang) < AllLanguages::listIconLang.size())
            flag->sprite = AllLanguages::listIconLang[static_cast<std::size_t>(indexLang)];
    if (engine::GameObject* name = row.FindChild("Name"))
        if (ui::Label* label = name->GetComponent<ui::Label>()) {
            // Each name in its own language's font: "日本語" would not read in a Latin face.
            if (const text::Font* font = At(AllLanguages::listFontLangA, indexLang)) label->font = font;
            label->text = AllLanguages::listLanguage[static_cast<std::size_t>(indexLang)];
        }
    ButtonLanguage* choice = row.GetComponent<ButtonLanguage>();
    if (!choice) return;
    choice->indexLang = indexLang;
    choice->listLanguageBox = &gameObject();
    // Bound here rather than in the scene: a copied row must call its own ButtonLanguage.
    if (ui::Button* button = row.GetComponent<ui::Button>())
        button->onClick = [target = engine::Ref<ButtonLanguage>(choice)] {
            if (ButtonLanguage* b = target.get()) b->ClickButton();
        };
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    // No row carries such an index; a stray message changes nothing and leaves the list open.
    if (!Selectable(indexLang)) return;
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();

    // The pages showing texts re-read them, in this order: the settings dialog under the list,
    // then the pause dialog and the main page on the main camera.
    if (engine::GameObject* setting = Modules::pageDialogs.mesSetting.get(); setting && setting->activeSelf())
        setting->SendMessageIfHandled("StartShowMessage");
    if (engine::GameObject* camera = Modules::MainCamera())
        if (MainPageSeam* page = camera->GetComponent<MainPageSeam>()) page->ChangeLanguageShown();

    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetTrigger("TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::HideListLanguage() {
    gameObject().SetActive(false);
}

void MessageListLanguage::Update() {
    // Update runs only while the dialog's object is active, which is when the back key may
    // close it.
    if (input::Input::BackKeyDown()) CloseListLanguage();
}
