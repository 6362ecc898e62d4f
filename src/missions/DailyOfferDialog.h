// What the missions dialog and the challenge dialog share: the apply/cancel button whose label
// is its mode, the empty state ("nothing today") and the content, the titles in the current
// language, and the closing. Each dialog's behaviour holds one of these beside its own fields.
#pragma once

#include "core/SceneTypes.h"
#include "localization/AllLanguages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace missions {

struct DailyOfferTexts {
    const AllLanguages::Text* title;
    const AllLanguages::Text* info;
    const AllLanguages::Text* note;
    const AllLanguages::Text* noContent;
};

struct DailyOfferDialog {
    engine::Ref<engine::GameObject> messageBox;
    engine::Ref<engine::GameObject> parentContent;
    engine::Ref<ui::Image> imageButApplyCancel;
    engine::Color colorApply = engine::Color::FromRgba8(28, 122, 56);
    engine::Color colorCancel = engine::Color::FromRgba8(190, 40, 40);
    float requestTime = 0.1f;
    float maxTime = 10.0f;
    engine::Ref<ui::Label> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    // The button's label and background: cancel mode drops the offer in use, apply mode takes
    // the one shown (or closes the empty dialog).
    void ShowApply();
    void ShowCancel();
    // The label's current text is a cancel text of any language: a language switched while
    // the dialog was built keeps the button's mode.
    bool InCancelMode() const;
    // Empty state: the "nothing today" text, no content, the apply label.
    void HandleFailLoad();
    void ShowContent();
    bool ShowsNoContent() const;
    // Fonts and texts of the current language; the button says cancel while `inUse`.
    void UpdateLanguage(const DailyOfferTexts& texts, bool inUse);
    // The button sound and the closing animation.
    void Close();
};

}  // namespace missions
