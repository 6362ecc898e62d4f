/*
 * Refills three parallel rival lists from one of two sources, chosen by Modules::countryEnemy.
 * CallStart empties the lists, then starts a score post and a poll side by side. The poll invokes
 * itself again every second until the post has raised its flag, and only then asks for the list.
 */
#include "online/LoadListEnemy.h"

#include "core/Modules.h"
#include "online/ScoreServer.h"
#include "platform/engine/RefHelpers.h"

SocialScores* FindSocialScores() {
    return engine::ComponentOn<SocialScores>(Modules::facebookController);
}

void LoadListEnemy::CallStart() {
    statusPost = false;
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    // A loading still waiting for the previous run's answers gives way to this one.
    CancelInvoke();
    StopAllRoutines();
    if (Modules::countryEnemy == 1) {
        StartRoutine(PostScore());
        Invoke("PostScoreWorld", 0);
        return;
    }
    if (!fbController) fbController = FindSocialScores();
    if (fbController) {
        // These flags live on the SocialScores object, so they are lowered before the polls start;
        // an isPostDone left over from earlier use would let GetScoreFBNew through before the new
        // post.
        fbController->isPostDone = false;
        fbController->isGetDone = false;
        fbController->getEnemy = true;
    }
    Invoke("PostScoreFBNew", 0);
    Invoke("GetScoreFBNew", 0);
}

engine::Routine LoadListEnemy::PostScore() {
    return online::PostScore(statusPost);
}

void LoadListEnemy::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", 1);
        return;
    }
    StartRoutine(GetScoreCountry());
}

void LoadListEnemy::PostScoreFBNew() {
    if (fbController && fbController->IsLoggedIn()) {
        fbController->PostScore(true);
        return;
    }
    Invoke("PostScoreFBNew", 1);
}

void LoadListEnemy::GetScoreFBNew() {
    if (fbController && fbController->isPostDone) {
        fbController->GetScores();
        fbController->isPostDone = false;
        return;
    }
    Invoke("GetScoreFBNew", 1);
}

engine::Routine LoadListEnemy::GetScoreCountry() {
    return online::GetRankingList(Modules::linkGetCountry, online::CountryListForm(online::StoredCountry()),
                                  [](const online::RankingList& list) {
                                      for (const online::RankingEntry& entry : list.entries) {
                                          // An equal score stays in: with a totalScore of 500,
                                          // entries of 700, 500 and 300 leave 700 and 500. The
                                          // three pushes below belong together, since one rival
                                          // has the same index in each list.
                                          if (float(entry.score) < Modules::totalScore) continue;
                                          Modules::fbNameEnemy.push_back(entry.name);
                                          Modules::fbHighScore.push_back(float(entry.score));
                                          Modules::fbAvatarEnemy.push_back(entry.avatar);
                                      }
                                  });
}
