// The leaderboard page, on the "MainCamera" child of its page root: the totals and the last
// run's score and coins, the current character, the offer to double the run's coins for a
// rewarded video, and four boards — the social-network friends, the player's country, the
// world and the two-player races — of which one is shown at a time.
#pragma once

#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "online/RankingBoard.h"
#include "online/SocialScores.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Routine.h"

namespace ui {
class Button;
}

class PageAchievement : public engine::BehaviourT<PageAchievement>, public PageEntry {
public:
    engine::Ref<engine::GameObject> pageRoot;

    engine::Ref<ui::Label> textKey, textCoin;
    engine::Ref<ui::Label> textHighScore, textHighCoin;  // with a count-up (EffectUpScore)
    engine::Vec3 pointShowHero;
    engine::Vec3 scaleShowHero{1, 1, 1};
    engine::Ref<engine::GameObject> mainCharacter;
    engine::Ref<ui::Image> fbAvatar;
    engine::Ref<ui::Label> fbName, fbScore, fbIndex;
    engine::Ref<ui::Button> doubleCoin;
    engine::Color colorBlinkCoinA = engine::Color::White();
    engine::Color colorBlinkCoinB{0, 1, 0, 1};
    engine::Color colorBlinkTextA{0, 0, 0, 1};
    engine::Color colorBlinkTextB = engine::Color::White();
    engine::Color colorOwnRow{0.85f, 0.42f, 0.0f, 1};  // the player's own row
    engine::Ref<engine::GameObject> listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
    engine::Ref<engine::GameObject> parentListFriend, parentListCountry, parentListWorld,
        parentListMultiplayer;
    engine::Vec3 pointListFriend, pointListCountry, pointListWorld, pointListMultiplayer;
    engine::Ref<engine::GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
    engine::Ref<engine::GameObject> panelFBLogin;
    // Loading notices of the friends, world, country and two-player boards.
    engine::Ref<engine::GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
    // Shown on a server board while its list has not come and the server could not be reached.
    engine::Ref<engine::GameObject> panelNoNetworkB, panelNoNetworkC, panelNoNetworkD;
    SocialScores* fbController = nullptr;
    std::vector<ui::SpritePtr> listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer;
    bool statusPost = false;
    bool postEnded = false;      // this visit's post has had its answer
    bool networkFailed = false;  // this visit's post or a list request could not reach the server

    engine::Ref<ui::Label> textPlay, textScore, textDoubleCoin, textNoName;
    engine::Ref<ui::Label> textTopFriendA, textTopFriendB, textTopFriendC;
    engine::Ref<ui::Label> textTopCountryA, textTopCountryB, textTopCountryC;
    engine::Ref<ui::Label> textTopWorldA, textTopWorldB, textTopWorldC;
    engine::Ref<ui::Label> textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
    engine::Ref<ui::Label> textLoginFB, textNoteBonus;
    // Under the log-in button while a login waits for the player: where to enter which code.
    engine::Ref<ui::Label> textLoginCode;
    std::vector<engine::Ref<ui::Label>> textNoNetwork;  // one on each server board
    engine::Ref<ui::Label> textLoadingA, textLoadingB, textLoadingC, textLoadingD;

    // Fills and shows the page. Virtual so the run lifecycle can be tried on a stand-in.
    void CallStart() override;
    void ChangeAllLanguage();

    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonLoginFacebook();
    void DoubleCoins();
    void CallReward(bool obj);
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();

    void BlinkDoubleCoin();
    void PostScoreFacebook();
    void GetScoreFacebook();
    void GetBoardScoreFacebook();
    void PostScoreWorld();

    engine::Routine PostScore();
    engine::Routine GetScore();
    engine::Routine GetScoreCountry();
    engine::Routine GetDataMultiplayer();

    void OnDisable() override;
    void Update() override;  // the back key, the login code

    KD_CALLABLE_TABLE(PageAchievement) {
        KD_BIND(CallStart);
        KD_BIND(ChangeAllLanguage);
        KD_BIND(ButtonTopFacebookClick);
        KD_BIND(ButtonTopCountryClick);
        KD_BIND(ButtonTopWorldClick);
        KD_BIND(ButtonTopMultiplayerClick);
        KD_BIND(ButtonLoginFacebook);
        KD_BIND(DoubleCoins);
        KD_BIND(CallReward);
        KD_BIND(ButtonPlayClick);
        KD_BIND(ButtonGoHomeClick);
        KD_BIND(ButtonShopClick);
        KD_BIND(BlinkDoubleCoin);
        KD_BIND(PostScoreFacebook);
        KD_BIND(GetScoreFacebook);
        KD_BIND(GetBoardScoreFacebook);
        KD_BIND(PostScoreWorld);
    }

private:
    bool PageShown() const;
    void ShowBoard(const engine::Ref<engine::GameObject>& board);
    void ShowHero();
    void ShowLoginCode();
    // The answer of one server board: its rows, or its notice again when there is no list.
    void ShowList(const online::RankingList& list, const online::RankingBoardPlace& place,
                  engine::Ref<engine::GameObject>& panelTop, std::vector<ui::SpritePtr>& avatars,
                  const engine::Ref<engine::GameObject>& loading,
                  const engine::Ref<engine::GameObject>& noNetwork, bool failed, bool keepOnEmpty);
    void ShowNotice(const engine::Ref<engine::GameObject>& loading,
                    const engine::Ref<engine::GameObject>& noNetwork, bool failed);
    online::RankingRowsStyle RowsStyle() const;
};
