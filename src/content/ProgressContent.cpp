#include "content/ProgressContent.h"

#include "content/GameResources.h"
#include "content/UiBuild.h"
#include "platform/ui/Controls.h"
#include "progress/ProgressKeeper.h"
#include "progress/RecoveryCodeLine.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

void BuildRecoveryCodeLine(GameObject* panel, float fromBottom) {
    GameObject* line = UiObject("RecoveryCode", panel, {410, 32}, {0, fromBottom}, {0.5f, 0});
    auto* show = line->AddComponent<RecoveryCodeLine>();
    ui::Label* caption = AddLabel(UiObject("TextRecoveryCode", line, {190, 32}, {95, 0}, {0, 0.5f}), "", 14,
                                  Color::White(), ui::TextAnchor::middleLeft);
    caption->font = GameResources::Get().LanguageFont();
    show->textRecoveryCode = caption;
    ui::Label* code = AddLabel(UiObject("ValueRecoveryCode", line, {216, 32}, {-108, 0}, {1, 0.5f}), "", 15,
                               Color::FromRgba8(255, 214, 90), ui::TextAnchor::middleRight);
    code->bold = true;
    code->wrap = false;  // one line: a code broken at its dashes reads as two
    show->valueRecoveryCode = code;
}

void BuildProgressKeeper(GameObject& parent) {
    GameObject* keeper = engine::CreateObject("ProgressKeeper", &parent);
    keeper->AddComponent<ProgressKeeper>();
}

}  // namespace content
