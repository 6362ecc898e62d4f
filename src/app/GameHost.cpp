#include "app/GameHost.h"

#include <malloc.h>

#include <chrono>
#include <fstream>

#include "app/RaceHost.h"
#include "app/Replay.h"
#include "app/ServerAnswers.h"
#include "content/GameResources.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/HouseAdLanguages.h"
#include "missions/ServerFetch.h"
#include "online/GetCountryPlayer.h"
#include "pages/PageMainGame.h"
#include "persistence/DeviceInfo.h"
#include "persistence/LocalDeviceInfo.h"
#include "persistence/MemorySettings.h"
#include "persistence/SaveLoadData.h"
#include "persistence/SettingsBackend.h"
#include "persistence/StoreSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Clock.h"
#include "platform/device/DesktopMotion.h"
#include "platform/device/DeviceId.h"
#include "platform/device/Location.h"
#include "platform/device/SimulatedClock.h"
#include "platform/device/SystemClock.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkClient.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Letterbox.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/ads/AdsBackend.h"
#include "platform/sdk/ads/HouseAds.h"
#include "platform/sdk/notifications/DbusNotificationService.h"
#include "platform/sdk/notifications/DesktopNotifications.h"
#include "platform/sdk/push/PushMessaging.h"
#include "platform/sdk/recording/DesktopRecorder.h"
#include "platform/sdk/social/GraphSocialNetwork.h"
#include "platform/store/DataDir.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/UiRenderer.h"

namespace app {

namespace {
// A replay's saved record is checked under this identifier's key, never the player's.
constexpr std::string_view kReplayDeviceId = "5eed000000000000000000000000000000000000";

// The desktop keeps scheduled reminders in the game's own settings store.
class RecordReminderStore final : public notifications::KeyValueStore {
public:
    explicit RecordReminderStore(persistence::SettingsBackend& record) : record_(record) {}
    std::string GetString(std::string_view key) const override { return record_.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override { record_.SetString(key, value); }
    void DeleteKey(std::string_view key) override { record_.DeleteKey(key); }
    void Save() override { record_.Save(); }

private:
    persistence::SettingsBackend& record_;
};
// The first line of the token file, without its line end. The token itself never appears in
// an error.
bool ReadToken(const std::string& path, std::string& token, std::string& error) {
    std::ifstream in(path);
    if (!in || !std::getline(in, token)) {
        error = "--graph-token-file: " + path + " cannot be read";
        return false;
    }
    while (!token.empty() && (token.back() == '\r' || token.back() == ' '))
        token.pop_back();
    return true;
}

// The house ads speak the player's language, in the language's own font.
ads::HouseAdTexts HouseAdTextsInPlayersLanguage() {
    ads::HouseAdTexts texts = HouseAdTextsIn(Modules::indexLanguage);
    texts.font = content::GameResources::Get().LanguageFont();
    return texts;
}
}  // namespace

void PauseRunOnFocusLost() {
    if (Modules::statusGame != StatusGame::play) return;
    // The main page's own pause button: the dialog stops time and its resume button starts the
    // countdown. Not over a dialog that is already open (the pause dialog itself, save-me, the
    // countdown), which would stack a second one on it.
    engine::GameObject* camera = Modules::MainCamera();
    const PageMainGame* page = camera ? camera->GetComponent<PageMainGame>() : nullptr;
    if (!page || !page->CheckNoMessageShow()) return;
    camera->SendMessage("ButtonPauseGameClick");
}

GameHost::GameHost(Options options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    // The world's objects may hold sound channels and textures: it goes first.
    uiRenderer_.reset();
    sceneRenderer_.reset();
    Modules::overlapSphere = nullptr;
    Modules::httpClient = nullptr;
    device::SetLocation(nullptr);
    ads::SetBackend(nullptr);
    if (renderer_) renderer_->SetFrameReader(nullptr);
    if (audio_) audio_->SetMixReader(nullptr);
    recording::SetBackend(nullptr);  // a recording still running is finished into its file
    push::SetBackend(nullptr);
    notifications::SetBackend(nullptr);
    social::SetBackend(nullptr);
    physics_.reset();
    physics2d_.reset();
    world_.reset();
    missions::SetHttpClient(nullptr);
    http_.reset();
    location_.reset();
    events_.reset();
    if (race_) race_->UseRenderer(nullptr);
    renderer_.reset();
    window_.reset();
    audio_.reset();
    device::SetClock(nullptr);
    persistence::SetSettings(nullptr);
    persistence::SetDevice(nullptr);
}

bool GameHost::Boot(std::string& error) {
    std::filesystem::path dataDir =
        options_.dataDir.empty() ? store::DefaultDataDir() : std::filesystem::path(options_.dataDir);
    if (!options_.deviceLang.empty() && !device::IsSystemLanguageName(options_.deviceLang)) {
        error = "--device-lang '" + options_.deviceLang +
                "' is not a system language name (for example English, Russian, Japanese)";
        return false;
    }
    // A replay brings its own start: clock, seed, language and record.
    if (replay_) {
        if (!replay_->now.empty()) options_.now = replay_->now;
        options_.seed = replay_->seed;
        if (!replay_->language.empty()) options_.deviceLang = replay_->language;
        options_.deviceId = std::string(kReplayDeviceId);
    }
    // The local clock: --now starts a simulated one; headless time is simulated too, so the
    // clock moves with the game's frames rather than the wall.
    if (!options_.now.empty()) {
        std::string why;
        auto start = device::DateTime::Parse(options_.now, &why);
        if (!start) {
            error = "--now: " + why;
            return false;
        }
        clock_ = std::make_unique<device::SimulatedClock>(*start);
    } else if (options_.headless) {
        clock_ = std::make_unique<device::SimulatedClock>(device::SystemClock::Instance().LocalNow());
    }
    if (clock_) device::SetClock(clock_.get());
    // Only a window shows motion; headless sessions play the same on every machine.
    Modules::desktopReducedMotion = !options_.headless && !replay_ && device::DesktopAsksForLessMotion();

    std::string deviceId;
    if (replay_) {
        deviceId = options_.deviceId;
        replaySettings_ = std::make_unique<persistence::MemorySettings>();
        persistence::SetSettings(replaySettings_.get());
        // The record's check copies are made again under this session's own key.
        SaveLoadData::SetKhoaFromDevice(deviceId);
        RestoreRecord(replay_->entries, *replaySettings_);
    } else {
        store_ = store::SettingsStore::Open(store::SettingsFileIn(dataDir));
        storeSettings_ = std::make_unique<persistence::StoreSettings>(*store_);
        persistence::SetSettings(storeSettings_.get());
        deviceId = options_.deviceId.empty() ? device::LoadOrCreateDeviceId(dataDir) : options_.deviceId;
        SaveLoadData::SetKhoaFromDevice(deviceId);
        SaveLoadData::KeepUnverifiedRecord();
    }
    deviceInfo_ = std::make_unique<persistence::LocalDeviceInfo>(deviceId, options_.deviceLang);
    persistence::SetDevice(deviceInfo_.get());
    startTime_ = deviceInfo_->LocalNow().ToString();

    seed_ = options_.seed ? *options_.seed
                          : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed_);
    if (!options_.scoreServer.empty()) {
        Modules::SetServerBase(options_.scoreServer);
        Modules::SetIconServerBase(options_.scoreServer);
    }
    std::optional<device::GeoPosition> position;
    if (!options_.location.empty()) {
        position = device::ParseGeoPosition(options_.location);
        if (!position) {
            error = "--location '" + options_.location + "' is not LAT,LNG (for example 48.85,2.35)";
            return false;
        }
    }
    if (!options_.geocodeServer.empty()) GetCountryPlayer::geocodeBase = options_.geocodeServer;
    // A recorded session must play again the same, so neither a recording nor its replay asks
    // the score server for anything: its requests end at once with no answer. A session with a
    // score server keeps its answers for its run proofs, whose replays are given them again.
    if (replay_ && replay_->answered) {
        http_ = std::make_unique<AnswerPlayer>(replay_->answers);
    } else if (!replay_ && options_.record.empty() && !options_.scoreServer.empty()) {
        auto answers = std::make_unique<AnswerRecorder>(net::MakeNetworkClient());
        answers_ = answers.get();
        http_ = std::move(answers);
    } else if (!replay_ && options_.record.empty()) {
        http_ = net::MakeNetworkClient();
    }
    if (http_) {
        Modules::httpClient = http_.get();
        missions::SetHttpClient(http_.get());
    }
    if (!replay_) {
        location_ = std::make_unique<device::FixedLocation>(position, device::SystemTerritory());
        device::SetLocation(location_.get());
    }
    // A replay plays alone: it never reaches a room service.
    race_ = std::make_unique<RaceHost>();
    if (!race_->Start(replay_ ? std::string() : options_.roomServer, error)) return false;

    audio::AudioSystem::Options audioOptions;
    audioOptions.mode =
        options_.headless ? audio::AudioSystem::Mode::silent : audio::AudioSystem::Mode::device;
    audio_ = std::make_unique<audio::AudioSystem>(audioOptions);

    world_ = std::make_unique<engine::World>();
    events_ = std::make_unique<ui::EventSystem>();
    physics2d_ = std::make_unique<ui::Physics2D>();
    physics_ = std::make_unique<physics::PhysicsWorld>(*world_);
    // The clearing around a revived hero asks the physics which objects are near.
    Modules::overlapSphere = [this](engine::Vec3 centre, float radius) {
        std::vector<physics::Collider*> found;
        physics_->OverlapSphere(centre, radius, found);
        std::vector<engine::GameObject*> objects;
        for (physics::Collider* c : found)
            objects.push_back(&c->gameObject());
        return objects;
    };
    input::Input::Reset();
    input::Input::onFocusLost = PauseRunOnFocusLost;

    // The desktop game shows its own house ads; headless runs have none (every ad fails to
    // load), so nothing covers the screen that tests and bots drive.
    if (options_.headless) {
        ads::SetBackend(nullptr);
    } else {
        auto house = std::make_unique<ads::HouseAds>();
        house->texts = HouseAdTextsInPlayersLanguage;
        ads::SetBackend(std::move(house));
    }

    // Reminders are kept in the record's store and shown by the desktop's notification service;
    // one that fell due while the game was closed is shown now, before the game replaces it.
    reminderStore_ = std::make_unique<RecordReminderStore>(record());
    notifications::SetBackend(std::make_unique<notifications::DesktopNotifications>(
        *reminderStore_,
        std::make_unique<notifications::DbusNotificationService>("Kestrovan Dash", "kestrovan-dash")));
    push::SetBackend(std::make_unique<push::DesktopPush>());
    // Only a window has a picture to record.
    if (options_.headless)
        recording::SetBackend(nullptr);
    else
        recording::SetBackend(std::make_unique<recording::DesktopRecorder>());

    // The social network answers at the Graph address of the settings; without one nobody logs
    // in and its buttons say so.
    if (!options_.graphServer.empty()) {
        social::GraphSettings graph;
        graph.baseUrl = options_.graphServer;
        graph.appId = options_.graphAppId;
        if (!options_.graphTokenFile.empty() && !ReadToken(options_.graphTokenFile, graph.accessToken, error))
            return false;
        social::SetBackend(
            std::make_unique<social::GraphSocialNetwork>(std::move(graph), net::MakeNetworkClient()));
    } else {
        social::SetBackend(nullptr);
    }
    Modules::fbAppId = options_.graphAppId;

    AllLanguages::Initialise(Modules::coinBonusInvite);
    content::RegisterScenes();
    world_->LoadSceneNow(content::kLoadingScene);
    return true;
}

std::string GameHost::language() const {
    return deviceInfo_ ? deviceInfo_->SystemLanguageName() : std::string();
}

persistence::SettingsBackend& GameHost::record() {
    if (replaySettings_) return *replaySettings_;
    return *storeSettings_;
}

void GameHost::Step(float seconds) {
    StepInput();
    StepWorld(seconds);
}

void GameHost::StepInput() {
    input::Input::BeginFrame();
}

void GameHost::StepWorld(float seconds) {
    if (http_) http_->Poll();
    world_->Frame(seconds);
    // Loading a scene builds its pools and frees the scene before it and every scratch buffer of
    // the building; the allocator keeps what they freed for itself unless asked to hand it back.
    if (world_->sceneName() != trimmedAfter_) {
        trimmedAfter_ = world_->sceneName();
        ::malloc_trim(0);
    }
    ads::Update(seconds);
    notifications::Update();
    push::Update();
    recording::Update();
    social::Update(seconds);
    if (clock_) clock_->Advance(seconds);
    audio_->Update(seconds);
}

bool GameHost::OpenWindow(bool visible, std::string& error) {
    if (window_) return true;
    render::WindowOptions w;
    w.hidden = !visible;
    w.vsync = engine::Time::vSyncCount > 0;
    window_ = render::Window::Create(w);
    if (!window_) {
        error = "no window could be opened (see the line above)";
        return false;
    }
    renderer_ = render::GlRenderer::Create(*window_);
    if (!renderer_) {
        window_.reset();
        error = "the renderer could not start (see the line above)";
        return false;
    }
    sceneRenderer_ = std::make_unique<render::SceneRenderer>(renderer_.get());
    renderer_->SetFrameReader(&recording::Backend());
    // The recording hears what the player hears.
    if (audio_) audio_->SetMixReader(&recording::Backend());
    if (race_) race_->UseRenderer(renderer_.get());
    uiRenderer_ = std::make_unique<ui::UiRenderer>(renderer_.get(), &content::GameResources::Get().fonts());
    return true;
}

void GameHost::DrawFrame() {
    // The game switches vertical sync at start-up; the window follows before the next swap.
    if (engine::Time::vSyncCount != swapInterval_) {
        swapInterval_ = engine::Time::vSyncCount;
        window_->SetSwapInterval(swapInterval_);
    }
    // The picture keeps its 480 x 800 shape in a window of any size, centred between bars.
    const render::Letterbox box = render::Letterbox::Fit(window_->DrawableSize());
    renderer_->BeginFrame(box);
    sceneRenderer_->Draw(*world_);
    uiRenderer_->SetPixelScale(float(box.view.height) / 800.0f);
    uiRenderer_->Draw();
}

void GameHost::Draw() {
    if (!window_ || !renderer_) return;
    // A minimised window has nothing to draw into.
    if (render::Letterbox::Fit(window_->DrawableSize()).empty()) return;
    DrawFrame();
    renderer_->EndFrame();
}

bool GameHost::Screenshot(const std::string& file, std::string& error) {
    if (!OpenWindow(!options_.headless, error)) return false;
    DrawFrame();
    bool ok = renderer_->SavePng(file);
    renderer_->EndFrame();
    if (!ok) error = "the picture could not be written to '" + file + "'";
    return ok;
}

}  // namespace app
