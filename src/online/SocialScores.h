// What the leaderboard page and the rival loader need of the social network: whether the player
// is logged in, the friends' score post and list, and the login. The social network's behaviour
// on Modules::facebookController implements it; while none does, the player reads as not
// logged in, the friends board shows its log-in notice and the rivals come from the country
// board only.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class SocialScores {
public:
    bool isPostDone = false;  // the friends' score post has ended
    bool isGetDone = false;   // the friends' list has been built (friendsListPanel)
    bool getEnemy = false;    // the list also fills the rival stack of the next run

    virtual bool IsLoggedIn() const = 0;
    // Posts the better of the best score and the stored social-network score.
    virtual void PostScore(bool compareStored) = 0;
    // Fetches the friends' scores into friendsListPanel (and the rival stack when getEnemy).
    virtual void GetScores() = 0;
    virtual void FBlogin() = 0;
    // The friends list as last built, under the social behaviour until a page takes it.
    virtual engine::Ref<engine::GameObject> FriendsListPanel() const = 0;
    // While a login started here waits for the player to confirm it elsewhere: the line that
    // tells the player where to enter which code; empty otherwise.
    virtual std::string LoginPromptText() const { return {}; }

protected:
    ~SocialScores() = default;
};

// The social behaviour on Modules::facebookController, or null.
SocialScores* FindSocialScores();
