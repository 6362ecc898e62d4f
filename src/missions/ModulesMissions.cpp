// The shared methods of the mission and the challenge word: reading the strings in use into
// their counters at every run reset, the two in-run progress panels, and the reward routine the
// mission, the word and the bonus boxes of the bonus road pay through.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "missions/MissionsRules.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"

using engine::GameObject;

namespace {

template <class T>
T* ChildComponent(GameObject* parent, std::string_view name) {
    GameObject* child = parent ? parent->FindChild(name) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

// Texts by snprintf rather than concatenation: GCC 12 warns falsely on "x" + std::string at -O3.
std::string TimesText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", value);
    return text;
}

std::string Progress(int done, int total) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", done, total);
    return text;
}

// Reward amounts come from the server: a huge one stops at the cap (or at the top of the int
// range) rather than wrapping the total into debt.
void AddCapped(int& total, std::int64_t amount, int cap = INT_MAX) {
    total = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(total) + amount, INT_MIN, cap));
}

// New head starts and boosters need the main page to rebuild its consumable buttons.
void RebuildConsumableButtons() {
    engine::SendMessageIfHandled(Modules::MainCamera(), "ReCreateButtonItemBuys");
}

}  // namespace

namespace missions {

int RoundCoinReward(int amount) {
    if (amount < 100) amount = 100;
    const std::int64_t hundreds = amount / 100;
    const int rest = amount % 100;
    const bool up = rest > 50 || (rest == 50 && hundreds % 2 == 1);
    return static_cast<int>(std::min<std::int64_t>((hundreds + (up ? 1 : 0)) * 100, INT_MAX));
}

std::optional<MissionOffer> ReadMissionsInGame(std::string_view text) {
    return ReadMissions(text, Modules::listMissions.size(), kRewardKinds);
}

std::optional<ChallengeOffer> ReadChallengeInGame(std::string_view text) {
    return ReadChallenge(text, kRewardKinds, [](std::string_view letter) {
        for (const ListChallengeClass& model : Modules::listChallenge)
            if (model.value == letter && model.model) return true;
        return false;
    });
}

}  // namespace missions

void Modules::ResetMissions() {
    if (dataMissionsUse.empty()) return;
    // The kinds were checked against the game's lists when the mission was taken (and every
    // reader of them checks again); here only the string's form counts. One that is not a
    // mission string leaves the counters as they are.
    constexpr std::size_t anyKind = std::size_t(INT_MAX) + 1;
    const auto offer = missions::ReadMissions(dataMissionsUse, anyKind, anyKind);
    if (!offer) return;
    indexItemMissions = offer->kind;
    totalItemMissions = offer->count;
    indexBonusMissions = offer->rewardKind;
    totalBonusMissions = offer->rewardAmount;
    runItemMissions = 0;
}

void Modules::ResetChallenge() {
    if (dataChallengeUse.empty()) return;
    // Likewise the letters' models were checked when the word was taken.
    constexpr std::size_t anyKind = std::size_t(INT_MAX) + 1;
    const auto offer =
        missions::ReadChallenge(dataChallengeUse, anyKind, [](std::string_view) { return true; });
    if (!offer) return;
    listTextRequire = offer->letters;
    listTextColect.clear();
    indexBonusChallenge = offer->rewardKind;
    totalBonusChallenge = engine::Random::Range(offer->rewardLow, offer->rewardHigh);  // low when equal
}

void Modules::UpdateValueMissions() {
    GameObject* panel = panelMissions.get();
    if (!panel) return;
    const int kind = indexItemMissions;
    if (ui::Image* image = ChildComponent<ui::Image>(panel, "IconMissions"))
        image->sprite =
            kind >= 0 && kind < int(listMissions.size()) ? listMissions[std::size_t(kind)].icon : nullptr;
    GameObject* text = panel->FindChild("TextMissions");
    if (ui::Label* label = ChildComponent<ui::Label>(text, "TextMissions"))
        label->text = Progress(runItemMissions, totalItemMissions);
}

void Modules::UpdateValueChallenge() {
    GameObject* panel = panelChallenge.get();
    GameObject* content = panel ? panel->FindChild("Content") : nullptr;
    if (!content) return;
    const std::vector<GameObject*> children = content->transform().children();
    for (GameObject* child : children)
        if (child->name != "Text") engine::Destroy(child);
    GameObject* letter = content->FindChild("Text");
    if (!letter) return;
    const engine::Color collected{1, 0.92f, 0.016f, 1};
    const engine::Color waiting{0, 40.0f / 255, 70.0f / 255, 1};
    for (std::size_t i = 0; i < listTextRequire.size(); ++i) {
        GameObject* shown = letter;
        if (i > 0) {
            shown = engine::Instantiate(*letter, content);
            shown->name = "Letter";  // not "Text": the next redraw clears the copies
        }
        if (ui::Label* label = shown->GetComponent<ui::Label>()) {
            label->text = listTextRequire[i];
            label->color = i < listTextColect.size() ? collected : waiting;
        }
    }
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     engine::Vec3 /*pointShow*/) {
    GameObject* panel = panelBonus.get();
    if (panel) panel->SetActive(true);
    GameObject* holder = panel ? panel->transform().GetChild(1) : nullptr;
    GameObject* icon = holder ? holder->transform().GetChild(0) : nullptr;
    GameObject* amount = holder ? holder->transform().GetChild(1) : nullptr;
    GameObject* titleLabel = holder ? holder->transform().GetChild(2) : nullptr;
    if (titleLabel) {
        titleLabel->SetActive(!title.empty());
        if (ui::Label* label = titleLabel->GetComponent<ui::Label>(); label && !title.empty()) {
            label->text = title;
            const auto& fonts = AllLanguages::listFontLangA;
            if (indexLanguage >= 0 && indexLanguage < int(fonts.size()))
                label->font = fonts[std::size_t(indexLanguage)];
        }
    }

    switch (indexBonus) {
        case 0:
            valueBonus = missions::RoundCoinReward(valueBonus);
            AddCapped(totalCoin, valueBonus);
            SaveCoin();
            break;
        case 1:
            AddCapped(totalKey, valueBonus);
            SaveKey();
            break;
        case 2:
            AddCapped(totalSkis, valueBonus, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            AddCapped(totalHeadStart, valueBonus, maxHeadstart);
            SaveHeadStart();
            RebuildConsumableButtons();
            break;
        case 4:
            AddCapped(totalScoreBooster, valueBonus, maxScorebooster);
            SaveScoreBooster();
            RebuildConsumableButtons();
            break;
        default:
            break;
    }

    if (ui::Image* image = icon ? icon->GetComponent<ui::Image>() : nullptr)
        image->sprite = indexBonus >= 0 && indexBonus < int(listIconBonus.size())
                            ? listIconBonus[std::size_t(indexBonus)]
                            : nullptr;
    if (ui::Label* label = amount ? amount->GetComponent<ui::Label>() : nullptr)
        label->text = TimesText(valueBonus);
}
