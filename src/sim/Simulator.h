// Plays a recorded session again in this process, headless and as fast as the CPU allows: no
// window, no sound, no network, the record in memory. The game's state is global, so one
// replay plays at a time in a process; the score server plays each in a process of its own.
#pragma once

#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "app/Session.h"

namespace sim {

struct Outcome {
    bool ok = false;
    std::string error;  // why the game could not start
    std::vector<app::RunResult> runs;
    long frames = 0;
};

Outcome Play(const app::Replay& replay);

}  // namespace sim
