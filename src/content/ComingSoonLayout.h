// The layouts of the pages and dialogs whose features are still to come: a dialog with a title
// band and a close button, and a page root with a title band and a back button. The feature's own
// class is attached by the feature's builder; these only lay out what the player sees.
#pragma once

#include <functional>
#include <string_view>

#include "localization/AllLanguages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace content {

struct ComingSoonDialogLayout {
    engine::GameObject* box = nullptr;  // hidden; its closing animation ends in "DeactiveBox"
    ui::Label* title = nullptr;
    ui::Button* closeButton = nullptr;  // "ButtonCloseClick"
};

// A full-screen dialog named `name` under `canvas`.
ComingSoonDialogLayout ComingSoonDialog(engine::GameObject* canvas, std::string_view name,
                                        engine::Color accent);

struct ComingSoonPageLayout {
    engine::GameObject* root = nullptr;    // a canvas root, hidden
    engine::GameObject* camera = nullptr;  // its "MainCamera" child, which carries the page behaviour
    ui::Label* title = nullptr;
    ui::Button* backButton = nullptr;  // "ButtonBackClick"
};

// A page root of its own (a canvas with a "MainCamera" child, as page switching expects).
ComingSoonPageLayout ComingSoonPage(std::string_view name, engine::Color accent);

// A button's action: `method` of `behaviour`, while the behaviour exists.
template <class T>
std::function<void()> CallOn(T* behaviour, void (T::*method)()) {
    engine::Ref<T> ref(behaviour);
    return [ref, method] {
        if (T* b = ref.get()) (b->*method)();
    };
}

// A page of its own with the page behaviour `Page` on its camera: the title shown and the back
// button bound to the behaviour's ButtonBackClick.
template <class Page>
engine::GameObject* ComingSoonPageOf(std::string_view name, const AllLanguages::Text& title,
                                     engine::Color accent) {
    const ComingSoonPageLayout layout = ComingSoonPage(name, accent);
    auto* page = layout.camera->AddComponent<Page>();
    page->pageRoot = layout.root;
    page->comingSoon = {layout.title, &title};
    layout.backButton->onClick = CallOn(page, &Page::ButtonBackClick);
    return layout.root;
}

// A dialog with the dialog behaviour `Dialog` on it: the title shown and the close button bound to
// the behaviour's ButtonCloseClick.
template <class Dialog>
engine::GameObject* ComingSoonDialogOf(engine::GameObject* canvas, std::string_view name,
                                       const AllLanguages::Text& title, engine::Color accent) {
    const ComingSoonDialogLayout layout = ComingSoonDialog(canvas, name, accent);
    auto* dialog = layout.box->AddComponent<Dialog>();
    dialog->comingSoon = {layout.title, &title};
    layout.closeButton->onClick = CallOn(dialog, &Dialog::ButtonCloseClick);
    return layout.box;
}

}  // namespace content
