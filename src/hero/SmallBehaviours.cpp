// The board's small behaviours — the sparks of a wall ride and the board shown under a menu
// character — and the menu's two offers of a free board or key for watching a rewarded video.
#include <cstdint>

#include "core/Modules.h"
#include "hero/CheckUseSkis.h"
#include "hero/CooldownOffer.h"
#include "hero/PlaySparksSkis.h"
#include "localization/AllLanguages.h"
#include "persistence/DeviceInfo.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Graphic.h"
#include "services/ADSController.h"
#include "world/PlayParticle.h"

namespace {

constexpr float kUpdateSeconds = 1.0f;

const text::Font* FontOf(const std::vector<const text::Font*>& fonts) {
    const int lang = Modules::indexLanguage;
    return lang >= 0 && lang < int(fonts.size()) ? fonts[std::size_t(lang)] : nullptr;
}

void SetText(const engine::Ref<ui::Label>& target, const std::string& text, const text::Font* font) {
    ui::Label* label = target.get();
    if (!label) return;
    label->text = text;
    if (font) label->font = font;
}

}  // namespace

// ---- sparks and the menu board ----

void PlaySparksSkis::PlayParticle(bool leftSide) {
    engine::GameObject* holder = (leftSide ? parLeft : parRight).get();
    ::PlayParticle* sparks = holder ? holder->GetComponent<::PlayParticle>() : nullptr;
    if (!sparks) return;
    sparks->Stop();
    sparks->PlaySystems();
}

void CheckUseSkis::FixedUpdate() {
    engine::GameObject* mesh = meshShowSkis.get();
    if (!mesh) return;
    // The shown board itself may hang under the bone; only another object there is a board in use.
    bool attached = false;
    if (const engine::GameObject* bone = boneControllSkis.get())
        for (const engine::GameObject* child : bone->transform().children())
            if (child != mesh) attached = true;
    const bool show = !attached && Modules::totalSkis > 0;
    if (mesh->activeSelf() != show) mesh->SetActive(show);
}

// ---- the free board and free key offers ----

void CooldownOffer::ShowMessageBox() {
    const text::Font* fontA = FontOf(AllLanguages::listFontLangA);
    const text::Font* fontB = FontOf(AllLanguages::listFontLangB);
    const int lang = Modules::indexLanguage;
    SetText(textTitle, (ForKeys() ? AllLanguages::menuGetKeys : AllLanguages::menuGetHoverboard)[lang],
            fontA);
    SetText(textInfo, (ForKeys() ? AllLanguages::menuNoteKeys : AllLanguages::menuNoteHoverboard)[lang],
            fontB);
    const ui::Image* ring = runProgress.get();
    const bool full = ring && ring->fillAmount >= 1;
    SetText(textStatus, (full ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait)[lang], fontA);

    // Opened again without the close button (the back key): one clock is enough.
    CancelInvoke("UpdateTime");
    UpdateTime();
    InvokeRepeating("UpdateTime", kUpdateSeconds, kUpdateSeconds);
}

void CooldownOffer::UpdateTime() {
    const device::DateTime now = persistence::Device().UtcNow();
    const std::int64_t elapsed =
        device::DateTime::SecondsBetween(Modules::LoadOldDateTime(StoredTime()), now);
    float fill = 0;
    if (elapsed < 0) {
        // The clock was set back: the wait starts again from now. What the player owns stays.
        Modules::SaveNewDateTime(StoredTime());
    } else {
        fill = secondsCooldown > 0 ? float(elapsed) / float(secondsCooldown) : 1.0f;
    }

    allowClick = fill >= 1;
    const int lang = Modules::indexLanguage;
    ui::SetText(textStatus, (allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait)[lang]);
    if (ui::Image* ring = runProgress.get()) ring->fillAmount = allowClick ? 1.0f : fill;
}

void CooldownOffer::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!allowClick) return;
    Modules::SaveNewDateTime(StoredTime());
    Modules::itemBonusViewAds = RewardName();
    if (!ADSController::Instance) return;
    // The video ends later; a dialog gone by then (the scene changed) is not called back.
    const engine::Ref<CooldownOffer> self(this);
    ADSController::Instance->RequestRewardBasedVideo([self](bool watched) {
        if (CooldownOffer* offer = self.get()) offer->CallReward(watched);
    });
}

void CooldownOffer::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CancelInvoke("UpdateTime");
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetTrigger("TriClose");
}

void CooldownOffer::CallReward(bool obj) {
    if (obj) Modules::RewardKeysSkis();
}
