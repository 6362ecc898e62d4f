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
    ui::Label* caption = AddLabel(UiObject("TextRecoveryCode", line, {170, 32}, {85, 0}, {0, 0.5f}), "", 15,
                                  Color::White(), ui::TextAnchor::middleLeft);
    caption->font = GameResources::Get().LanguageFont();
    show->textRecoveryCode = caption;
    ui::Label* code = AddLabel(UiObject("ValueRecoveryCode", line, {236, 32}, {-118, 0}, {1, 0.5f}), "", 16,
                               Color::FromRgba8(255, 214, 90), ui::TextAnchor::middleRight);
    code->bold = true;
    show->valueRecoveryCode = code;
}

void BuildProgressKeeper(GameObject& parent) {
    GameObject* keeper = engine::CreateObject("ProgressKeeper", &parent);
    keeper->AddComponent<ProgressKeeper>();
}

}  // namespace content
