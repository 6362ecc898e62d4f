// A player made of code: it taps through the menu and the dialogs, plays the first-run guide,
// and steers the hero by looking down the three lanes at what the player would see coming —
// barriers, trains, ramps, coins — with swipes, jumps, rolls and the hoverboard. Every input goes
// through the same pointer path a finger takes, so a recording of its runs replays without it.
#pragma once

#include <array>
#include <string>
#include <vector>

class ItemInformation;

#include <cstdint>
#include <string>

namespace ui {
class Button;
}

namespace app {

class Autopilot {
public:
    struct Options {
        int revivesPerRun = 3;  // save-me revivals to buy per run while keys last
    };
    Autopilot();
    explicit Autopilot(Options options);

    // Once a frame before the game steps: looks at the game and queues the next input.
    void BeforeFrame(float frameSeconds);

    // The pickups the current (or last) run met, each with the run second it first came in
    // sight: "key@12 magnet@40 ...", in the order of the kinds; then what the hero crashed into,
    // by segment: "crashed A01/LowBarrier@50".
    std::string MetReport() const;

private:
    enum class Lane { free, jump, roll, blocked };
    struct LaneView {
        Lane kind = Lane::free;
        float distance = 1e9f;  // to the nearest thing to act on
        int coins = 0;          // coins in reach
        float closing = 0;      // how fast the thing comes on by itself (moving trains)
        float top = 0;          // its top above the ground the hero runs on
    };

    bool TapButton(const char* name);
    // Taps it when a finger would reach it (it is on top at its centre).
    bool TapButton(ui::Button& button);
    // Taps the way out (close, cancel, okay, back) of whatever dialog or page is on top.
    bool CloseWhatCovers();
    void Play();
    void Guide();
    void Steer();
    LaneView Look(int lane) const;
    bool SideClear(int lane) const;

    void NoteMet();
    void NoteCrash();

    Options options_;
    float runSeconds_ = 0;           // of play in the current run
    float sinceLookout_ = 0;         // seconds since the pickups ahead were last looked at
    std::array<float, 20> metAt_{};  // by TypeItems; negative: not met
    std::vector<ItemInformation*> lookout_;
    std::string crashes_;  // "A01/LowBarrier@50 ..." of the current run
    bool wasPlaying_ = false;
    float sinceInput_ = 0;  // seconds since the last input was queued
    int revivesThisRun_ = 0;
};

}  // namespace app
