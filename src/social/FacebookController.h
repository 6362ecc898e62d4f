// The social network: the player's login and first-login bonus, the player's name and picture,
// the best score kept in the social network's score store, the friends' scores (the friends
// board of the leaderboard page and, when the player prefers friends, the next run's rivals),
// invitations and the share of the game. One object, kept across scene loads.
//
// The friends hand-shake its callers use: RefreshFriends(fillRivals) posts the best score (after
// reading the stored one), then reads the friends' scores; once `isGetDone` is true the friends
// list panel `panelGetInfo` is built (and, with `fillRivals` while the player prefers friends,
// the rival lists of Modules are filled). The caller places the panel and clears `isGetDone`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/SocialScores.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallByName.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/social/SocialNetwork.h"

// One entry of a score answer, read with checks: a score that is not a whole number from 0 up
// or an entry without a user id is left out.
struct FriendScore {
    std::string id;
    std::string name;
    int score = 0;
    bool operator==(const FriendScore&) const = default;
};

// It is the leaderboard page's and the rival loader's social network (SocialScores): its
// `isPostDone`, `isGetDone` and `getEnemy` are the hand-shake's flags.
class FacebookController : public engine::BehaviourT<FacebookController>, public SocialScores {
public:
    FacebookController() { getEnemy = true; }

    // The friends list template: a child "Content" holding the row template "Item" with the
    // children "Avatar", "Name", "Score" and "Index".
    engine::Ref<engine::GameObject> panelListFriend;
    engine::Ref<engine::GameObject> panelGetInfo;  // the friends list panel last built
    bool checkScore = true;
    int oldScore = 0;
    bool postNewScore = true;
    std::vector<FriendScore> scoresList;

    // The scene object of the one controller, or null.
    static FacebookController* Instance();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void SetInit();

    void FBlogin() override;
    void LoginReadCallback(const social::Result& result);
    void LoginPublishCallback(const social::Result& result);
    void DealWithFBMenus(bool isLoggedIn);
    void DisplayUsername(const social::Result& result);
    void DisplayProfilePic(const social::Result& result);

    bool IsLoggedIn() const override;
    void PostScore(bool check) override;
    void OnPostScore(const social::Result& result);
    void GetScores() override;
    void OnGetScore(const social::Result& result);
    // The "data" entries of a score answer; an answer without a "data" array reads as none.
    static std::vector<FriendScore> DeserializeScores(const std::string& response);
    // "/" + id + "/picture", then "?g" and "&width=", "&height=", "&type=" for what is given.
    static std::string GetPictureURL(const std::string& facebookID, std::optional<int> width = std::nullopt,
                                     std::optional<int> height = std::nullopt, const std::string& type = {});

    // The hand-shake above in one call; `fillRivals` sets `getEnemy`.
    void RefreshFriends(bool fillRivals);
    void RefreshFriendsWithRivals() { RefreshFriends(true); }

    void ShareWithFriends();
    void InviteFriends();

    engine::Ref<engine::GameObject> FriendsListPanel() const override { return panelGetInfo; }
    // While the desktop login waits for the player: "Open <address> and enter <code>".
    std::string LoginPromptText() const override;

    KD_CALLABLE_TABLE(FacebookController) {
        KD_BIND(FBlogin);
        KD_BIND(SetInit);
        KD_BIND(GetScores);
        KD_BIND(ShareWithFriends);
        KD_BIND(InviteFriends);
        KD_BIND(RefreshFriendsWithRivals);
    }

private:
    engine::Routine WaitPostThenGet();
    void FillRow(engine::GameObject& row, const FriendScore& entry, int index);
    static void ShowCoinsOnLeaderboard();
};
