// The race's way to the score server: the best score's post, which carries the race counters,
// and the two-player list, both through the game's one score request helper. It sits beside the
// room connection in the main scene and is the race's RaceScores while it lives.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "race/RaceScores.h"

class RaceScoresOnline : public engine::BehaviourT<RaceScoresOnline>, public RaceScores {
public:
    void Awake() override;
    void OnDestroy() override;

    void PostCounters(std::function<void(bool posted)> done) override;
    void FetchTwoPlayerList(std::function<void(online::RankingList)> done) override;

private:
    engine::Routine ReportWhenEnded(std::function<void(bool posted)> done);

    bool statusPost_ = false;
    bool ended_ = false;
};
