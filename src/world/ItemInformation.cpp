/*
 * Decides whether a pickup appears when it is laid, then looks after it until it is hidden.
 * CallStart runs the checks and the chance roll, picks a model for challenge letters and mission
 * items, and sets startNow, without which the fixed step does nothing. From then on FixedUpdate
 * spins the model, hides the item once it is far enough behind, and reveals an item that was laid
 * with its children hidden. The item must already be in position when CallStart runs, since its z
 * is one of the checks.
 */
#include "world/ItemInformation.h"

#include "core/Modules.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "world/HighItemsController.h"
#include "world/MoveToMagnet.h"
#include "world/StartDisplay.h"

namespace {
// The trampoline is not counted here, so ground items can still start and be revealed during a
// trampoline jump.
bool Flying() {
    return Modules::useRocket || Modules::useCable;
}

// Near the hero nothing may pop up while the menu is shown, the run starts or the hero flies up.
bool AllowedHere(float z) {
    switch (Modules::statusGame) {
        case StatusGame::play:
            return true;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            return z > Modules::rangeTakeOff;
        case StatusGame::bonusEffect:
            return Modules::useBonus || z > Modules::rangeTakeOff;
        default:
            return false;
    }
}

float HeroZ() {
    const engine::GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->transform().position().z : 0.0f;
}
}  // namespace

void ItemInformation::Hide() {
    gameObject().SetActive(false);
}

void ItemInformation::ShowModel(engine::GameObject* model) {
    // An item can be started many times, so the previous copy is destroyed first; otherwise models
    // would pile up under it.
    if (engine::GameObject* old = meshShow.get()) engine::Destroy(old);
    meshShow = nullptr;
    if (!model) return;
    engine::GameObject* copy = engine::Instantiate(*model, &gameObject());
    copy->transform().SetLocalPosition({});
    copy->SetActive(true);
    meshShow = copy;
}

// Every refusal hides the item and returns before the roll, so objectOther is offered only when
// the roll itself is lost.
void ItemInformation::CallStart() {
    if (Modules::gameGuide == "YES") return Hide();
    if (!AllowedHere(transform().position().z)) return Hide();
    if (Flying() && !heightItem) return Hide();
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return Hide();
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return Hide();

    // The draw is 0 to 99, so a percentShow of 100 always passes and 0 never does.
    const int r = engine::Random::Range(0, 100);
    if (r < percentShow) {
        if (RevealsLater()) {
            const auto& children = transform().children();
            for (std::size_t i = 0; i < children.size(); ++i)
                children[i]->SetActive(false);
            checkShowItems = true;
        }
        if (typeItem == TypeItems::challenge) {
            // Every letter of the word already taken (or an empty word): there is nothing to lay.
            const std::size_t n = Modules::listTextColect.size();
            // The number of letters taken is also the index of the next one: with two taken, the
            // item carries the letter at index 2, the third of the word.
            if (n >= Modules::listTextRequire.size()) return Hide();
            valueText = Modules::listTextRequire[n];
            indexText = int(n);
            engine::GameObject* model = nullptr;
            for (const ListChallengeClass& letter : Modules::listChallenge)
                if (letter.value == valueText) {
                    model = letter.model.get();
                    break;
                }
            if (!model) return Hide();
            ShowModel(model);
        } else if (typeItem == TypeItems::missions) {
            const int index = Modules::indexItemMissions;
            engine::GameObject* model = index >= 0 && std::size_t(index) < Modules::listMissions.size()
                                            ? Modules::listMissions[std::size_t(index)].model.get()
                                            : nullptr;
            if (!model) return Hide();
            ShowModel(model);
        }
        startNow = true;
        return;
    }

    // Losing the roll hands the place to the alternative before this item hides.
    StartDisplay(objectOther.get());
    Hide();
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (engine::GameObject* mesh = meshShow.get())
        mesh->transform().SetLocalRotation(engine::Quat::Identity());
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (engine::GameObject* mesh = meshShow.get(); mesh && mesh->activeSelf())
        mesh->transform().Rotate({0, speedRotate * engine::Time::fixedDeltaTime, 0});
    // Items are dropped behind the hero only during play; in other states they stay where they
    // are.
    if (Modules::statusGame == StatusGame::play && transform().position().z <= -Modules::rangeHireBack) {
        Hide();
        return;
    }
    if (RevealsLater()) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
    if (!startNow || !checkShowItems) return;
    if (gameObject().GetComponent<MoveToMagnet>()) return;
    // A height item waits until the hero is on the trampoline or flying; a ground item waits until
    // he is not flying.
    if (heightItem ? !(Modules::useJumper || Flying()) : Flying()) return;
    const float z = transform().position().z;
    // The reveal happens only between the hero and rangeShowCoin ahead; an item already level with
    // him stays hidden.
    if (z > Modules::rangeShowCoin || z <= HeroZ()) return;

    // A reducedEffect of 2 or more drops the burst but not the reveal below.
    if (Modules::reducedEffect < 2 && Modules::statusGame == StatusGame::play)
        if (engine::GameObject* pool = Modules::poolOthers.get())
            if (auto* effects = pool->GetComponent<HighItemsController>())
                effects->PlayEffectCoin(&gameObject());
    const auto& children = transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetActive(true);
    // Clearing the flag makes the reveal happen once per start.
    checkShowItems = false;
}

void ItemInformation::ClearOnReborn() {
    // The gate and tunnel items stay in place when the hero is revived; other types are stopped
    // and hidden.
    if (typeItem == TypeItems::nextGate || typeItem == TypeItems::startTunner ||
        typeItem == TypeItems::endTunner)
        return;
    ResetItem();
    gameObject().SetActive(false);
}
