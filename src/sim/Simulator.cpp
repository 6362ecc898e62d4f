/*
 * Boots a headless host on a replay, steps it with a nominal frame of a sixtieth of a second until
 * the session ends, and returns the results; a failed boot returns early with `ok` still false.
 */
#include "sim/Simulator.h"

#include "app/GameHost.h"
#include "app/Options.h"
#include "platform/input/Input.h"

namespace sim {

Outcome Play(const app::Replay& replay) {
    Outcome outcome;
    app::Options options;
    options.headless = true;
    app::GameHost host(options);
    host.UseReplay(&replay);
    if (!host.Boot(outcome.error)) return outcome;
    app::Session session(host, host.options(), &replay);
    for (;;) {
        float frame = 1.0f / 60.0f;
        if (!session.BeforeFrame(frame)) break;
        host.Step(frame);
    }
    session.Finish();
    outcome.ok = true;
    outcome.runs = session.Runs();
    outcome.frames = input::Input::frameIndex();
    return outcome;
}

}  // namespace sim
