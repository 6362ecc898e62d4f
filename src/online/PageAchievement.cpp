/*
 * Runs the leaderboard page through timers and coroutines that meet at flags. CallStart fills in
 * the totals, then starts two independent chains. The server chain posts the score, and
 * PostScoreWorld polls statusPost before it requests the country, two-player and world lists,
 * whose answers end in ShowList. The friends chain posts through the SocialScores object and polls
 * its isPostDone and isGetDone flags. The coin offer blinks on a timer of its own until the reward
 * is paid or the page is disabled, which cancels the pending timers.
 */
#include "online/PageAchievement.h"

#include <cmath>

#include "core/AvatarPictures.h"
#include "core/ComingSoon.h"
#include "core/Modules.h"
#include "core/TextLoading.h"
#include "hero/HeroController.h"
#include "localization/AllLanguages.h"
#include "online/ScoreServer.h"
#include "platform/engine/Random.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "services/ADSController.h"
#include "shop/EffectUpScore.h"
#include "shop/PageShopItems.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The font follows the language along with the text, but only when the list has a font for that
// language; otherwise the label keeps the font it has.
void SetText(const Ref<ui::Label>& label, const AllLanguages::Text& text) {
    ui::Label* l = label.get();
    if (!l) return;
    const auto& fonts = AllLanguages::listFontLangA;
    const int lang = Modules::indexLanguage;
    if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)]) l->font = fonts[std::size_t(lang)];
    l->text = text[lang];
}

void StartLoadingDots(const Ref<GameObject>& notice) {
    engine::SetShown(notice, true);
    if (GameObject* go = notice.get()) {
        // The dots may sit on the notice itself or on one of its direct children; the first one
        // found is restarted. A notice without dots is simply shown.
        TextLoading* dots = go->GetComponent<TextLoading>();
        if (!dots)
            for (GameObject* child : go->transform().children())
                if ((dots = child->GetComponent<TextLoading>())) break;
        if (dots) dots->CallStart();
    }
}

// A label with an EffectUpScore is left to that effect to fill; one without it gets the rounded
// number straight away, and a missing label is skipped.
void CountUp(const Ref<ui::Label>& label, float value) {
    ui::Label* l = label.get();
    if (EffectUpScore* effect = l ? l->gameObject().GetComponent<EffectUpScore>() : nullptr)
        effect->StartEffect(value);
    else if (l)
        l->text = std::to_string(engine::RoundToInt(value));
}

std::string Rounded(float value) {
    return std::to_string(engine::RoundToInt(value));
}

}  // namespace

// Asked before server coroutines start and before a reward is paid, because a timer or a video can
// come back when the page is no longer up.
bool PageAchievement::PageShown() const {
    const GameObject* root = Modules::containAchievement.get();
    return root && root->activeInHierarchy();
}

// Runs at every visit, so it also clears what the last one left behind: the blink timer, the flags
// and the friends panel. showScorePlay separates the two kinds of visit: when set, the page shows
// the run's own score and coins and opens the offer; otherwise it shows the totals and the offer
// is closed.
void PageAchievement::CallStart() {
    ChangeAllLanguage();
    float scoreShown = Modules::totalScore;
    float coinShown = float(Modules::totalCoin);
    // BlinkDoubleCoin keeps invoking itself, so a chain left running would blink alongside the one
    // started below, or on an offer that is now closed.
    CancelInvoke("BlinkDoubleCoin");
    ui::Button* offer = doubleCoin.get();
    ui::Graphic* offerImage = offer ? offer->targetGraphic.get() : nullptr;
    ui::Label* offerText = textDoubleCoin.get();
    if (!Modules::showScorePlay) {
        if (offerImage) offerImage->color = colorBlinkCoinA;
        if (offerText) offerText->color = colorBlinkTextA;
        if (offer) offer->interactable = false;
    } else {
        scoreShown = Modules::scorePlayer;
        coinShown = float(Modules::coinPlayer);
        if (offer) offer->interactable = true;
        Invoke("BlinkDoubleCoin", 0);
    }

    if (ui::Label* l = textKey.get()) l->text = std::to_string(Modules::totalKey);
    if (ui::Label* l = textCoin.get()) l->text = std::to_string(Modules::totalCoin);
    CountUp(textHighScore, scoreShown);
    CountUp(textHighCoin, coinShown);
    if (ui::Label* l = fbScore.get()) l->text = Rounded(Modules::totalScore);

    // ShowHero reads showScorePlay to choose between the stunned and the normal model, so the flag
    // may only be cleared after this call. Once cleared, the next visit shows the totals unless
    // the flag has been set again.
    ShowHero();
    Modules::showScorePlay = false;

    // A board that has its list keeps it until a new answer replaces it.
    networkFailed = false;
    const auto notice = [](const Ref<GameObject>& panel, const Ref<GameObject>& loading,
                           const Ref<GameObject>& noNetwork) {
        // The no-network notice goes whether or not the board has a list, since this visit makes
        // its own attempt.
        engine::SetShown(noNetwork, false);
        if (!panel)
            StartLoadingDots(loading);
        else
            engine::SetShown(loading, false);
    };
    notice(panelTopCountry, panelLoadingC, panelNoNetworkC);
    notice(panelTopWorld, panelLoadingB, panelNoNetworkB);
    notice(panelTopMultiplayer, panelLoadingD, panelNoNetworkD);

    // The friends board is made again at every visit.
    if (!fbController) fbController = FindSocialScores();
    if (fbController) {
        fbController->isPostDone = false;
        fbController->isGetDone = false;
        fbController->getEnemy = false;
        // isGetDone is already false here, so GetBoardScoreFacebook will not pick up the old panel
        // while the new scores are on their way.
        if (GameObject* old = fbController->FriendsListPanel().get()) engine::Destroy(old);
    }
    if (fbController && fbController->IsLoggedIn()) {
        engine::SetShown(panelFBLogin, false);
        StartLoadingDots(panelLoadingA);
    } else {
        engine::SetShown(panelFBLogin, true);
        engine::SetShown(panelLoadingA, false);
    }
    // The first two calls repeat themselves until they have succeeded once, so a login made during
    // the visit is still picked up. The third runs every second for the whole visit and places the
    // panel when isGetDone goes up.
    Invoke("PostScoreFacebook", 0);
    Invoke("GetScoreFacebook", 0);
    InvokeRepeating("GetBoardScoreFacebook", 0, 1);

    // Each visit posts again and waits for that post: a gate left open by an earlier visit
    // would send the lists before the new best score is in them.
    statusPost = false;
    postEnded = false;
    // With the page hidden no post goes out, so statusPost stays false and PostScoreWorld only
    // waits.
    if (PageShown()) StartRoutine(PostScore());
    Invoke("PostScoreWorld", 0);
}

// Replaces the character on the page with a new copy of the hero whose idHero equals codeHeroUse.
// If the visit shows a run's result and the hero has a stunned model, only that model is copied;
// otherwise the whole hero is copied and set to its idle menu animation. When no hero matches, the
// place stays empty.
void PageAchievement::ShowHero() {
    if (GameObject* old = mainCharacter.get()) engine::Destroy(old);
    // Cleared at once, so that a search without a match does not leave the page pointing at the
    // destroyed copy.
    mainCharacter = nullptr;
    for (const Ref<GameObject>& ref : Modules::listHeroUse) {
        const GameObject* hero = ref.get();
        const HeroController* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
        if (!controller || controller->idHero != Modules::codeHeroUse) continue;
        const GameObject* model = hero;
        const bool stunned = Modules::showScorePlay && controller->modelIdelStun;
        if (stunned) model = controller->modelIdelStun.get();
        GameObject* copy = engine::Instantiate(*model, pointShowHero, engine::Quat{});
        copy->SetParent(Modules::containAchievement.get(), true);
        // Scale and angles are local values, relative to the parent, so they are set after
        // SetParent.
        copy->transform().SetLocalScale(scaleShowHero);
        copy->transform().SetLocalEulerAngles({0, 180, 0});
        mainCharacter = copy;
        if (!stunned)
            if (HeroController* shown = copy->GetComponent<HeroController>()) {
                shown->SetupShowMenu(2);
                shown->CallAniMenu(shown->aniIdleMenu, 1.0f, true);
            }
        return;
    }
}

void PageAchievement::ChangeAllLanguage() {
    SetText(textPlay, AllLanguages::menuPlay);
    SetText(textScore, AllLanguages::topScore);
    SetText(textDoubleCoin, AllLanguages::topDoubleCoin);
    SetText(textNoName, AllLanguages::topNoName);
    for (const Ref<ui::Label>* l : {&textTopFriendA, &textTopFriendB, &textTopFriendC})
        SetText(*l, AllLanguages::topTopFriend);
    for (const Ref<ui::Label>* l : {&textTopCountryA, &textTopCountryB, &textTopCountryC})
        SetText(*l, AllLanguages::topTopCountry);
    for (const Ref<ui::Label>* l : {&textTopWorldA, &textTopWorldB, &textTopWorldC})
        SetText(*l, AllLanguages::topTopWorld);
    for (const Ref<ui::Label>* l : {&textTopMultiplayerA, &textTopMultiplayerB, &textTopMultiplayerC})
        SetText(*l, AllLanguages::topTopMultiplayer);
    for (const Ref<ui::Label>* l : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD})
        SetText(*l, AllLanguages::topLoading);
    SetText(textLoginFB, AllLanguages::topLoginFacebook);
    for (const Ref<ui::Label>& l : textNoNetwork)
        SetText(l, AllLanguages::topNoNetwork);
    if (ui::Label* l = textNoteBonus.get()) {
        // SetText replaces the whole text with the opening of the sentence, so the number and the
        // ending appended next do not pile up when the language is changed again.
        SetText(textNoteBonus, AllLanguages::topNoteGetStart);
        l->text.append(" 10000 ").append(AllLanguages::topNoteGetEnd[Modules::indexLanguage]);
    }
}

// ---- Boards ----

void PageAchievement::ShowBoard(const Ref<GameObject>& board) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // One pass shows the wanted board and hides the others. The argument has to be one of these
    // four parents; a different object would hide them all.
    for (const Ref<GameObject>* each :
         {&parentListFriend, &parentListCountry, &parentListWorld, &parentListMultiplayer})
        engine::SetShown(*each, *each == board);
}

void PageAchievement::ButtonTopFacebookClick() {
    ShowBoard(parentListFriend);
}
void PageAchievement::ButtonTopCountryClick() {
    ShowBoard(parentListCountry);
}
void PageAchievement::ButtonTopWorldClick() {
    ShowBoard(parentListWorld);
}
void PageAchievement::ButtonTopMultiplayerClick() {
    ShowBoard(parentListMultiplayer);
}

engine::Routine PageAchievement::PostScore() {
    // Both flags are members that PostScoreWorld polls: statusPost opens the way to the lists,
    // while postEnded without statusPost means the post has ended without success.
    return online::PostScore(statusPost, &postEnded);
}

void PageAchievement::PostScoreWorld() {
    if (!statusPost) {
        // A post that could not reach the server says so on the boards still loading; the gate
        // keeps waiting, and the next visit tries again.
        if (postEnded && !networkFailed) {
            // Raised along with the notices so that they are switched once, not again at every
            // one-second pass.
            networkFailed = true;
            if (!panelTopCountry) ShowNotice(panelLoadingC, panelNoNetworkC, true);
            if (!panelTopWorld) ShowNotice(panelLoadingB, panelNoNetworkB, true);
            if (!panelTopMultiplayer) ShowNotice(panelLoadingD, panelNoNetworkD, true);
        }
        Invoke("PostScoreWorld", 1);
        return;
    }
    // The gate is open and no further call is scheduled, so on a hidden page the chain ends here
    // without requests.
    if (!PageShown()) return;
    // The three requests run side by side and each fills its own board, so their answers may come
    // in any order.
    StartRoutine(GetScoreCountry());
    StartRoutine(GetDataMultiplayer());
    StartRoutine(GetScore());
}

online::RankingRowsStyle PageAchievement::RowsStyle() const {
    online::RankingRowsStyle style;
    style.colorOwnRow = colorOwnRow;
    style.noName = AllLanguages::topNoName[Modules::indexLanguage];
    // The lists carry no device identifier: the player's row is the one with the name and the
    // best score this visit has just posted.
    const std::string ownScore = Rounded(Modules::totalScore);
    const std::string ownName = Modules::fbName;
    // Both strings are copied into the lambda, so it needs nothing from this function after the
    // return. Scores are compared as text: a totalScore of 1234 becomes "1234" and fits only an
    // entry whose scoreText reads exactly that, and the name has to match too.
    style.isOwn = [ownScore, ownName](const online::RankingEntry& entry) {
        return entry.scoreText == ownScore && entry.name == ownName;
    };
    return style;
}

// The two notices exclude each other. A failure on a board that has no no-network panel falls back
// to the loading dots.
void PageAchievement::ShowNotice(const Ref<GameObject>& loading, const Ref<GameObject>& noNetwork,
                                 bool failed) {
    if (failed && noNetwork) {
        engine::SetShown(loading, false);
        engine::SetShown(noNetwork, true);
    } else {
        engine::SetShown(noNetwork, false);
        StartLoadingDots(loading);
    }
}

void PageAchievement::ShowList(const online::RankingList& list, const online::RankingBoardPlace& place,
                               Ref<GameObject>& panelTop, std::vector<ui::SpritePtr>& avatars,
                               const Ref<GameObject>& loading, const Ref<GameObject>& noNetwork, bool failed,
                               bool keepOnEmpty) {
    if (list.entries.empty() && list.complete) {
        // No list: the two-player board keeps what it shows; the others show their notice.
        if (failed) networkFailed = true;
        if (keepOnEmpty && panelTop) return;
        if (!panelTop) ShowNotice(loading, noNetwork, failed);
        return;
    }
    // The rows come first and their pictures later: what comes back here is the list of pictures
    // to fetch. Each one loads in a routine of its own, so a slow picture does not hold up the
    // others, and none is fetched for a hidden page.
    const std::vector<online::RowPicture> pictures =
        online::BuildRankingPanel(list, place, panelTop, avatars, RowsStyle());
    if (PageShown())
        for (const online::RowPicture& picture : pictures) {
            // Copied for the callback, because the picture entry is gone by the time the sprite
            // arrives. The avatars vector is a member of the page and can be held by reference.
            const std::size_t index = picture.index;
            StartRoutine(
                avatars::Load(picture.url, picture.avatar, [&avatars, index](const ui::SpritePtr& sprite) {
                    // A newer and shorter list may have replaced this one in the meantime: a
                    // sprite for index 7 is dropped when only 5 places remain.
                    if (index < avatars.size()) avatars[index] = sprite;
                }));
        }
    engine::SetShown(loading, false);
    engine::SetShown(noNetwork, false);
}

engine::Routine PageAchievement::GetScore() {
    online::ScoreAnswer answer = online::PostForm(Modules::linkGet, online::WorldListForm());
    co_await answer;
    // The failure goes along with the parsed list, because an empty list alone does not tell a
    // lost connection from a board without rows.
    ShowList(online::ParseRankingList(answer.Text()), {listTempWorld, parentListWorld, pointListWorld},
             panelTopWorld, listAvatarWorld, panelLoadingB, panelNoNetworkB, answer.Failed(), false);
}

engine::Routine PageAchievement::GetScoreCountry() {
    // The country is put into the form when the request is made, so a code stored after this point
    // counts only from the next request.
    online::ScoreAnswer answer =
        online::PostForm(Modules::linkGetCountry, online::CountryListForm(online::StoredCountry()));
    co_await answer;
    ShowList(online::ParseRankingList(answer.Text()), {listTempCountry, parentListCountry, pointListCountry},
             panelTopCountry, listAvatarCountry, panelLoadingC, panelNoNetworkC, answer.Failed(), false);
}

engine::Routine PageAchievement::GetDataMultiplayer() {
    online::ScoreAnswer answer =
        online::PostForm(Modules::linkGetDataMultiplayer, online::MultiplayerListForm());
    co_await answer;
    ShowList(online::ParseRankingList(answer.Text()),
             {listTempMultiplayer, parentListMultiplayer, pointListMultiplayer}, panelTopMultiplayer,
             listAvatarMultiPlayer, panelLoadingD, panelNoNetworkD, answer.Failed(), true);
}

// ---- Friends board ----

void PageAchievement::PostScoreFacebook() {
    if (fbController && fbController->IsLoggedIn()) {
        if (ui::Image* image = fbAvatar.get()) image->sprite = Modules::fbMyAvatar;
        if (ui::Label* l = fbName.get()) l->text = Modules::fbName;
        if (ui::Label* l = fbScore.get()) l->text = Rounded(Modules::totalScore);
        if (ui::Label* l = fbIndex.get()) l->text = std::to_string(1);
        fbController->PostScore(true);
        return;
    }
    // Without a login the method asks again in a second; after a login it posts once and schedules
    // nothing more.
    Invoke("PostScoreFacebook", 1);
}

void PageAchievement::GetScoreFacebook() {
    if (fbController && fbController->isPostDone) {
        fbController->GetScores();
        // The flag is used up here, so one finished post leads to one request for scores.
        fbController->isPostDone = false;
        return;
    }
    Invoke("GetScoreFacebook", 1);
}

void PageAchievement::GetBoardScoreFacebook() {
    if (!fbController || !fbController->isGetDone) return;
    GameObject* panel = fbController->FriendsListPanel().get();
    // With the scores in but no panel yet, isGetDone stays up and the next pass tries again.
    if (!panel) return;
    panel->transform().SetLocalPosition(pointListFriend);
    panel->SetParent(parentListFriend.get(), false);
    engine::SetShown(panelFBLogin, false);
    engine::SetShown(panelLoadingA, false);
    // Lowered only after the panel is in place; left up, it would make every later pass place the
    // panel again.
    fbController->isGetDone = false;
}

void PageAchievement::ButtonLoginFacebook() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (fbController) fbController->FBlogin();
}

// ---- Double coins ----

void PageAchievement::BlinkDoubleCoin() {
    ui::Button* offer = doubleCoin.get();
    ui::Graphic* image = offer ? offer->targetGraphic.get() : nullptr;
    ui::Label* label = textDoubleCoin.get();
    // The image's present colour serves as the blink state: colour A turns to B, and anything else
    // goes back to A. The label follows the image, and without an image it stays at its own colour
    // A.
    if (image && image->color == colorBlinkCoinA) {
        image->color = colorBlinkCoinB;
        if (label) label->color = colorBlinkTextB;
    } else {
        if (image) image->color = colorBlinkCoinA;
        if (label) label->color = colorBlinkTextA;
    }
    // Each colour lasts half a second, so a full blink takes one second.
    Invoke("BlinkDoubleCoin", 0.5f);
}

void PageAchievement::DoubleCoins() {
    ui::Button* offer = doubleCoin.get();
    if (offer && !offer->interactable) return;
    Modules::itemBonusViewAds = "DoubleCoins";
    if (ADSController* ads = ADSController::Instance) {
        // The video may outlast the page, so the callback keeps a Ref and looks the page up when
        // the video ends; if it is gone by then, nothing is paid.
        const Ref<PageAchievement> self(this);
        ads->RequestRewardBasedVideo(true, [self](bool watched) {
            if (PageAchievement* page = self.get()) page->CallReward(watched);
        });
    }
}

// Pays the run's coins once more, provided the video was watched and the page is still up. With 40
// coins from the run and a total of 300, the total becomes 340 and the run's own label goes to 80.
void PageAchievement::CallReward(bool obj) {
    if (!PageShown() || !obj) return;
    ui::Button* offer = doubleCoin.get();
    // One reward per run: the offer closes with the first one.
    if (offer && !offer->interactable) return;
    Modules::totalCoin += Modules::coinPlayer;
    if (ui::Label* l = textCoin.get()) l->text = std::to_string(Modules::totalCoin);
    CountUp(textHighCoin, 2.0f * float(Modules::coinPlayer));
    // Stopped before the resting colours are set, or the next blink would change them again.
    CancelInvoke("BlinkDoubleCoin");
    if (offer) {
        if (ui::Graphic* image = offer->targetGraphic.get()) image->color = colorBlinkCoinA;
        offer->interactable = false;
    }
    if (ui::Label* label = textDoubleCoin.get()) label->color = colorBlinkTextA;
    Modules::SaveCoin();
}

// ---- Leaving ----

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    if (GameObject* main = Modules::containMainGame.get()) main->SetActive(true);
    if (GameObject* root = pageRoot.get()) root->SetActive(false);
    if (MainPageSeam* page = Modules::MainPage()) {
        // A run that is over has to be reset before the next one; in every other state the main
        // page only checks the tap, with autoTapPlay already set above.
        if (Modules::statusGame == StatusGame::over)
            page->ResetGame();
        else
            page->CheckTapNow();
    }
}

void PageAchievement::ButtonGoHomeClick() {
    // Chance decides whether an interstitial is asked for, and the hook may be unset, so it is
    // tested before the call. The way back to the menu does not depend on either.
    if (engine::Random::Range(0, 2) == 1 && Modules::showInterstitial) Modules::showInterstitial();
    ReturnToMenu(pageRoot);
}

void PageAchievement::ButtonShopClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    GameObject* shop = Modules::containShopItem.get();
    if (shop) shop->SetActive(true);
    if (GameObject* root = pageRoot.get()) root->SetActive(false);
    // The shop's page component sits on its "MainCamera" child and is started after the shop has
    // been made active. If the shop, the child or the component is missing, that start is skipped.
    GameObject* camera = shop ? shop->FindChild("MainCamera") : nullptr;
    if (PageShopItems* page = camera ? camera->GetComponent<PageShopItems>() : nullptr) page->CallStart();
}

void PageAchievement::OnDisable() {
    // Ends the methods that keep invoking themselves, both chains and the blink, which would
    // otherwise go on behind a closed page. CallStart sets them up again.
    CancelInvoke();
}

void PageAchievement::Update() {
    if (input::Input::BackKeyDown()) ButtonGoHomeClick();
    ShowLoginCode();
}

// The desktop login is confirmed on another device: while it waits, the player reads there
// where to go and which code to enter. The label goes when the login has ended either way.
void PageAchievement::ShowLoginCode() {
    ui::Label* label = textLoginCode.get();
    if (!label) return;
    const std::string prompt = fbController ? fbController->LoginPromptText() : std::string();
    // This runs at every Update, so text and font are touched only when the prompt has changed.
    if (label->text != prompt) {
        label->text = prompt;
        const auto& fonts = AllLanguages::listFontLangA;
        const int lang = Modules::indexLanguage;
        if (lang >= 0 && lang < int(fonts.size()) && fonts[std::size_t(lang)])
            label->font = fonts[std::size_t(lang)];
    }
    // An empty prompt, which is also what a missing fbController gives, hides the label; SetActive
    // is called only when the state really changes.
    if (label->gameObject().activeSelf() != !prompt.empty()) label->gameObject().SetActive(!prompt.empty());
}
