// Everything a running game needs around the engine: the settings store, the device and its
// clock, the sound system, the interface event system and 2D physics, and (when a picture is
// wanted) a window, a renderer and the interface renderer. The windowed and headless front
// ends and the console all drive the game through one GameHost.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}
namespace store {
class SettingsStore;
}
namespace device {
class SimulatedClock;
}
namespace audio {
class AudioSystem;
}
namespace render {
class Window;
class Renderer;
class SceneRenderer;
}  // namespace render
namespace ui {
class EventSystem;
class Physics2D;
class UiRenderer;
}  // namespace ui
namespace physics {
class PhysicsWorld;
}
namespace notifications {
class KeyValueStore;
}
namespace net {
class HttpClient;
}
namespace device {
class LocationService;
}
namespace persistence {
class StoreSettings;
class LocalDeviceInfo;
class MemorySettings;
class SettingsBackend;
}  // namespace persistence

namespace app {

struct Replay;
class RaceHost;
class AnswerRecorder;

// What the game does when its window loses the focus: during a run with no dialog open, the main
// page's pause button is pressed, so the player comes back to the pause dialog and its resume
// countdown rather than to a stopped run. Elsewhere nothing happens.
void PauseRunOnFocusLost();

class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();

    // Opens the store, sets up the device, clock and sound, and loads the first scene. False
    // with a reason when the options cannot be honoured.
    bool Boot(std::string& error);

    // One frame of `seconds` unscaled time: input, the world, the clock, the sound.
    void Step(float seconds);
    // The same in its two halves, for a benchmark that measures the input on its own.
    void StepInput();
    void StepWorld(float seconds);
    // Opens the window (visible for the desktop game, hidden for a headless screenshot).
    bool OpenWindow(bool visible, std::string& error);
    // Draws the current frame into the window.
    void Draw();
    bool Screenshot(const std::string& file, std::string& error);

    store::SettingsStore* settings() { return store_.get(); }
    // Before Boot: play this recorded session — its seed, clock, language and saved record, in a
    // store of its own in memory (the player's own store is never opened).
    void UseReplay(const Replay* replay) { replay_ = replay; }
    // What a recording needs of the session as it started (after Boot).
    std::uint64_t seed() const { return seed_; }
    const std::string& startTime() const { return startTime_; }
    std::string language() const;
    persistence::SettingsBackend& record();
    render::Window* window() { return window_.get(); }
    render::Renderer* renderer() { return renderer_.get(); }  // once the window is open
    const Options& options() const { return options_; }
    // What the score server answers, for a session with one that is not recorded to a file
    // (its run proofs carry the answers); nullptr otherwise.
    AnswerRecorder* answers() { return answers_; }

private:
    void DrawFrame();  // the scene's cameras, then the interface, into the window

    Options options_;
    std::unique_ptr<store::SettingsStore> store_;
    std::unique_ptr<persistence::StoreSettings> storeSettings_;
    std::unique_ptr<persistence::MemorySettings> replaySettings_;
    const Replay* replay_ = nullptr;
    std::uint64_t seed_ = 0;
    std::string startTime_;
    std::unique_ptr<persistence::LocalDeviceInfo> deviceInfo_;
    std::unique_ptr<notifications::KeyValueStore> reminderStore_;  // the record's store, for reminders
    std::unique_ptr<device::SimulatedClock> clock_;
    std::unique_ptr<RaceHost> race_;  // outlives the world, whose race connection uses it
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<audio::AudioSystem> audio_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<ui::Physics2D> physics2d_;
    std::unique_ptr<physics::PhysicsWorld> physics_;
    std::unique_ptr<render::Window> window_;
    int swapInterval_ = -1;     // the vertical sync last given to the window
    std::string trimmedAfter_;  // the scene after whose loading the heap was last trimmed
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::SceneRenderer> sceneRenderer_;
    std::unique_ptr<ui::UiRenderer> uiRenderer_;
    // The score server, row pictures and the location lookup; no client while a session is
    // recorded, so its replay never depends on what a server answers. A replay whose session
    // had a server is given the answers it kept.
    std::unique_ptr<net::HttpClient> http_;
    AnswerRecorder* answers_ = nullptr;  // http_, when it notes the answers
    std::unique_ptr<device::LocationService> location_;
};

}  // namespace app
