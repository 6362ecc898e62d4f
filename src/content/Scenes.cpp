#include "content/Scenes.h"

#include "content/Characters.h"
#include "content/GameResources.h"
#include "content/LetterModels.h"
#include "content/MainPage.h"
#include "content/Pictures.h"
#include "content/RunEffects.h"
#include "content/TerrainContent.h"
#include "content/Transitions.h"
#include "content/UiBuild.h"
#include "content/WorldLookContent.h"
#include "core/CheckActiveMain.h"
#include "core/ListCharacterUse.h"
#include "core/ListResourcesGame.h"
#include "core/LoadController.h"
#include "core/LoadDataGame.h"
#include "core/RunEffectPanel.h"
#include "core/SplashManager.h"
#include "core/TextLoading.h"
#include "hero/CameraController.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"
#include "pages/PageMainGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneComponents.h"
#include "platform/ui/Canvas.h"
#include "services/ADSController.h"
#include "services/CallNotifications.h"
#include "services/Recorder.h"
#include "world/ChangeHeightFog.h"
#include "world/CreatePoolTerrains.h"
#include "world/HighItemsController.h"
#include "world/SceneLook.h"
#include "world/SegmentModels.h"
#include "world/TerrainController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
const Color kNight = Color::FromRgba8(22, 30, 58);
const Color kBarBack = Color::FromRgba8(10, 14, 30, 200);

void DefineLayers() {
    engine::Layers::Define(8, "Trel-Hero");
    engine::Layers::Define(9, "Trel-Terrain");
    engine::Layers::Define(10, "Trel-Barrier");
    engine::Layers::Define(11, "Trel-Night");
}

// The game's title in its gold lettering.
void Title(GameObject* canvas, float y) {
    GameObject* title = UiObject("Title", canvas, {440, 90}, {0, y}, {0.5f, 1});
    ui::Label* label = AddLabel(title, "Kestrovan Dash", 54);
    label->font = GameResources::Get().FontsB()[0];
    label->bold = true;
    auto* gradient = title->AddComponent<ui::Gradient>();
    gradient->colorTop = Color::FromRgba8(255, 236, 120);
    gradient->colorBottom = Color::FromRgba8(255, 140, 30);
}

// A full-screen black panel that opens or closes a scene.
GameObject* TransitionPanel(GameObject* canvas, bool startOpen) {
    GameObject* panel = UiFill("EffectPanel", canvas);
    AddImage(panel, nullptr, Color::Black());
    panel->AddComponent<ui::CanvasGroup>()->alpha = startOpen ? 1 : 0;
    auto* animator = panel->AddComponent<engine::Animator>();
    animator->controller = TransitionController(1.0f, 1.0f, startOpen);
    auto* effect = panel->AddComponent<RunEffectPanel>();
    effect->startOpen = startOpen;
    return panel;
}
// The distant backdrop shown behind ordinary scenes (hidden on the bonus road): one group per
// look, of which the scene's look shows one (SceneLook). Each is the same every start (its own
// number sequence, so the game's random draws are not disturbed).
struct Backdrop {
    GameObject* root = nullptr;
    render::MaterialPtr material;
    std::vector<engine::Ref<GameObject>> groups;
    std::vector<std::string> looks;  // parallel to groups
};

// Every piece of the backdrop shares one material, tinted per piece, so the balloon flight's
// fog can fade the whole backdrop at once through it.
render::MaterialPtr BackdropMaterial() {
    auto m = std::make_shared<render::Material>();
    m->lit = false;
    m->fog = false;
    m->curved = false;
    return m;
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Backdrop BuildBackdrop() {
    Backdrop b;
    b.root = engine::CreateObject("PanelFakeCity");
    b.root->transform().SetLocalPosition({0, 0, 260});
    b.material = BackdropMaterial();
    auto box = render::MakeMeshAsset(render::MeshData::Box({1, 1, 1}));
    auto peak = render::MakeMeshAsset(render::MeshData::TaperedBox({1, 1}, {0.08f, 0.3f}, 1));
    auto mesa = render::MakeMeshAsset(render::MeshData::TaperedBox({1, 1}, {0.7f, 0.8f}, 1));
    std::uint32_t state = 20261222u;
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    };
    auto piece = [&b](GameObject* group, const render::MeshAssetPtr& mesh, Color tint, engine::Vec3 at,
                      engine::Vec3 size) {
        GameObject* p = engine::CreateObject("Tower", group);
        p->transform().SetLocalPosition(at);
        p->transform().SetLocalScale(size);
        auto* r = p->AddComponent<render::MeshRenderer>();
        r->mesh = mesh;
        r->material = b.material;
        r->tint = tint;
        // After the world: where the buildings, walls or a tunnel stand in front of it, the
        // depth test turns it away instead of it being drawn first and then drawn over.
        r->sortKey = 10;
    };
    for (const char* look : {"city", "harbour", "desert", "night", "snow"}) {
        GameObject* group = engine::CreateObject(look, b.root);
        const Color c = segments::SegmentModels::Sky(look).backdrop;
        const Color far = c, near = Shade(c, 0.86f);
        const std::string_view name = look;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 24; ++i) {
                const float x = -190.0f + float(i) * 16.5f + float(row) * 7, z = float(row) * -12;
                const Color shade = row == 0 ? far : near;
                if (name == "city" || name == "night") {
                    float w = next(8.0f, 16.0f), h = next(20.0f, 70.0f);
                    piece(group, box, shade, {x, h * 0.5f, z}, {w, h, 6});
                } else if (name == "harbour") {
                    // Warehouses along the water with cranes above them.
                    float w = next(12.0f, 18.0f), h = next(8.0f, 20.0f);
                    piece(group, box, shade, {x, h * 0.5f, z}, {w, h, 6});
                    if (row == 1 && i % 3 == 0) {
                        piece(group, box, shade, {x, 22, z}, {2, 44, 2});
                        piece(group, box, shade, {x - 8, 42, z}, {24, 2, 2});
                    }
                } else if (name == "desert") {
                    float w = next(20.0f, 40.0f), h = next(12.0f, 40.0f);
                    piece(group, mesa, shade, {x, h * 0.5f, z}, {w, h, 12});
                } else {
                    float w = next(30.0f, 50.0f), h = next(30.0f, 80.0f);
                    piece(group, peak, shade, {x, h * 0.5f, z}, {w, h, 14});
                }
            }
        if (name == "night") {
            // Lit windows scattered over the far towers.
            const Color lit = Color::FromRgba8(255, 214, 140);
            for (int i = 0; i < 90; ++i)
                piece(group, box, lit, {next(-190, 200), next(4, 50), -3.5f}, {1.2f, 1.6f, 0.2f});
        }
        if (name == "snow") {
            // Snow caps on the mountains' tops.
            const Color cap = Color::FromRgba8(250, 252, 255);
            for (int i = 0; i < 16; ++i)
                piece(group, peak, cap, {-180.0f + 24.0f * float(i), next(34, 48), -6.5f}, {14, 14, 4});
        }
        group->SetActive(name == "city");
        b.groups.emplace_back(group);
        b.looks.emplace_back(look);
    }
    return b;
}

// The look of every scene for the run camera: its sky, light and backdrop group.
void AddSceneLook(GameObject* camera, const Backdrop& backdrop, const SkyDome& dome) {
    auto* sceneLook = camera->AddComponent<SceneLook>();
    const std::vector<std::string>& looks = GameResources::Get().sceneLooks;
    for (const std::string& look : looks) {
        SceneLook::Look l;
        const segments::LookSky& sky = segments::SegmentModels::Sky(look.empty() ? "city" : look);
        l.sky = sky.sky;
        l.light.color = sky.light;
        l.light.ambient = sky.ambient;
        for (std::size_t i = 0; i < backdrop.looks.size(); ++i)
            if (backdrop.looks[i] == look) l.backdrop = int(i);
        l.skyMesh = dome.MeshFor(look);
        sceneLook->looks.push_back(l);
    }
    sceneLook->backdrops = backdrop.groups;
    sceneLook->skyDome = dome.renderer;
}
}  // namespace

void BuildLoadingScene() {
    GameResources::Get().PrepareClips();
    GameObject* canvas = UiCanvas("LoadingCanvas");
    AddImage(UiFill("Background", canvas), nullptr, kNight);
    canvas->AddComponent<SplashManager>();
    Title(canvas, -230);

    GameObject* barBack = UiObject("ProgressBack", canvas, {320, 24}, {0, -150});
    AddImage(barBack, RoundedPanel(), kBarBack);
    GameObject* bar = UiFill("ProgressBar", barBack, 4);
    ui::Image* fill = AddImage(bar, RoundedPanel());
    fill->type = ui::ImageType::filled;
    fill->fillMethod = ui::FillMethod::horizontal;
    fill->fillAmount = 0;

    GameObject* loadingText = UiObject("TextLoading", canvas, {320, 40}, {0, -200});
    ui::Label* loadingLabel = AddLabel(loadingText, "Loading", 26, Color::FromRgba8(220, 226, 255));
    auto* dots = loadingText->AddComponent<TextLoading>();
    dots->textLoading = loadingLabel;
    dots->callOnStart = true;

    GameObject* effectPanel = TransitionPanel(canvas, false);
    effectPanel->SetActive(false);

    GameObject* poolTerrains = engine::CreateObject("PoolTerrains");
    auto* pool = poolTerrains->AddComponent<CreatePoolTerrains>();
    TerrainContentReport terrain = LoadTerrainContent(*pool);
    GameResources::Get().normalScenes = terrain.normalScenes;
    GameResources::Get().bonusScenes = terrain.bonusScenes;
    GameResources::Get().sceneLooks = terrain.sceneLooks;
    GameObject* poolOthers = engine::CreateObject("PoolOthers");
    // Floating coins and pickups meet the hero's body in a flight (it hovers at 20).
    auto* highItems = poolOthers->AddComponent<HighItemsController>();
    highItems->heighItems = 21;
    FillHighItems(*highItems);
    const PickupEffects pickupEffects = BuildPickupEffects(poolOthers);
    highItems->listParCoins.assign(pickupEffects.listParCoins.begin(), pickupEffects.listParCoins.end());
    highItems->listParEatCoins.assign(pickupEffects.listParEatCoins.begin(),
                                      pickupEffects.listParEatCoins.end());
    highItems->listParEatItems.assign(pickupEffects.listParEatItems.begin(),
                                      pickupEffects.listParEatItems.end());
    poolOthers->DontDestroyOnLoad();

    // One advertising owner for the whole session: it asks for its first interstitial here and
    // serves the main scene's banner, interstitials and rewarded videos after the scene change.
    GameObject* ads = engine::CreateObject("ADSController");
    ads->AddComponent<ADSController>();
    ads->DontDestroyOnLoad();

    // The screen-recording wrapper and the reminder to come back live for the whole session too;
    // the reminder is set once a start.
    GameObject* recorder = engine::CreateObject("Recorder");
    recorder->AddComponent<Recorder>();
    recorder->DontDestroyOnLoad();
    GameObject* reminders = engine::CreateObject("CallNotifications");
    reminders->AddComponent<CallNotifications>();
    reminders->DontDestroyOnLoad();

    auto* loader = engine::CreateObject("LoadController")->AddComponent<LoadController>();
    loader->poolTerrains = poolTerrains;
    loader->poolOthers = poolOthers;
    loader->imgProgress = fill;
    loader->colorStart = Color::FromRgba8(255, 150, 40);
    loader->colorEnd = Color::FromRgba8(90, 220, 90);
    loader->effectPanel = effectPanel;
}

void BuildMainScene() {
    // Falls are quick, as a runner's are: three times the earth's pull.
    if (physics::PhysicsWorld* physics = physics::PhysicsWorld::Find(engine::World::Current()))
        physics->SetGravity({0, -30, 0});

    // Creation order matters: the saved record is loaded before anything reads it.
    GameObject* resources = engine::CreateObject("ListResources");
    auto* loadData = engine::CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    loadData->listResources = resources;

    // The shared notices lie over every page: the wait notice that pages show while they load,
    // and the transition panel.
    GameObject* canvas = UiCanvas("MainCanvas", 10);
    GameObject* wait = UiObject("TextWaitAMoment", canvas, {440, 40}, {0, 0});
    ui::Label* waitLabel = AddLabel(wait, "", 26, Color::FromRgba8(220, 226, 255));
    wait->SetActive(false);

    GameResources& r = GameResources::Get();
    auto* list = resources->AddComponent<ListResourcesGame>();
    resources->AddComponent<LoadListEnemy>();
    resources->AddComponent<GetCountryPlayer>();
    list->listIconLang = r.flags();
    list->listFontLangA = r.FontsA();
    list->listFontLangB = r.FontsB();
    list->listIconItem = r.powerUpIcons();
    list->listIconBonus = r.rewardIcons();
    list->listMissions = BuildMissionCollectibles();
    list->listChallenge = BuildLetterModels();
    list->iconHeadStart = MakeHeadStartIcon();
    list->iconScoreBooster = MakeScoreBoosterIcon();
    list->iconAvatarNull = MakeAvatarNull();
    list->textWaitAMoment = waitLabel;
    for (int i = 0; i < 8; ++i)
        list->audioSource.emplace_back(resources->AddComponent<audio::AudioSource>());
    list->audioBackgrond = r.Clip("audioBackgrond");
    list->audioRoadBonus = r.Clip("audioRoadBonus");
    list->audioButton = r.Clip("audioButton");
    list->audioTapPlay = r.Clip("audioTapPlay");
    list->audioOpenBox = r.Clip("audioOpenBox");
    list->audioSwipeMove = r.Clip("audioSwipeMove");
    list->audioSwipeUp = r.Clip("audioSwipeUp");
    list->audioSwipeDown = r.Clip("audioSwipeDown");
    list->audioUpSkis = r.Clip("audioUpSkis");
    list->audioCollider = r.Clip("audioCollider");
    list->audioColliderDie = r.Clip("audioColliderDie");
    list->audioSurprise = r.Clip("audioSurprise");
    list->audioShowMessage = r.Clip("audioShowMessage");
    list->audioRocket = r.Clip("audioRocket");
    list->audioCable = r.Clip("audioCable");
    list->audioTrapoline = r.Clip("audioTrapoline");
    list->audioBrokenGlass = r.Clip("audioBrokenGlass");
    list->audioParReborn = r.Clip("audioParReborn");
    list->audioParColSkis = r.Clip("audioParColSkis");
    list->audioBonusText = r.Clip("audioBonusText");
    list->audioEatBonusBox = r.Clip("audioEatBonusBox");
    list->audioPoStart = r.Clip("audioPoStart");
    list->audioPoNear = r.Clip("audioPoNear");
    list->audioPoFar = r.Clip("audioPoFar");

    // The cast: characters and boards into the catalogue, the chaser, its car and the power-up
    // models onto the main page.
    const CastTemplates cast = BuildCastTemplates();
    auto* catalogue = engine::CreateObject("ListCharacterUse")->AddComponent<ListCharacterUse>();
    catalogue->listHeroUse = cast.heroes;
    catalogue->listSkisUse = cast.boards;

    // The main page's root (its interface is drawn on it); the pool is shown while it is. Its
    // camera stands on a rig at the world height, looks at the hero on the menu and follows it
    // in a run; it carries the page, the terrain streaming, the follow, the fog and the music.
    GameObject* mainPage = engine::CreateObject("ContainMainGame");
    mainPage->AddComponent<CheckActiveMain>();
    mainPage->AddComponent<ui::Canvas>();
    GameObject* rig = engine::CreateObject("CamContent", mainPage);
    GameObject* camera = engine::CreateObject("MainCamera", rig);
    camera->tag = "MainCamera";
    camera->transform().SetLocalPosition({0, 9.5f, -13.5f});
    camera->transform().SetLocalEulerAngles({18, 0, 0});
    auto* view = camera->AddComponent<render::SceneCamera>();
    view->fieldOfView = 60;
    view->clearColor = Color::FromRgba8(120, 170, 230);
    // The track fades into the sky colour far ahead.
    view->fog = {true, view->clearColor, 70, 130};
    auto* streaming = camera->AddComponent<TerrainController>();
    // The run's pace: 30 units a second at game speed 1, so a run starts at about 23 and tops
    // out at 45.
    streaming->numEditSpeed = 30;
    streaming->listIndexScenesNormal = GameResources::Get().normalScenes;
    streaming->listIndexScenesBonus = GameResources::Get().bonusScenes;
    camera->AddComponent<CameraController>();
    auto* heightFog = camera->AddComponent<ChangeHeightFog>();
    heightFog->SetEnabled(false);
    camera->AddComponent<engine::Animator>()->controller = MenuCameraController();
    camera->AddComponent<audio::AudioSource>();  // the music
    auto* page = camera->AddComponent<PageMainGame>();
    BuildMainPage(*page, mainPage);
    const RunEffects effects = BuildRunEffects(mainPage, camera);
    page->parSpeedFly = effects.parSpeedFly;
    page->parReborn = effects.parReborn;
    page->parSkisCollider = effects.parSkisCollider;
    page->parentCam = rig;
    // The bonus road's backdrop must leave the screen at the end of its closing fade: while it
    // is shown (and the road is not yet run) the terrain stands still, so a backdrop that only
    // faded out would hold the world in the bonus road's lay-out for ever.
    DeactivateAtEndOf(page->panelBGEffectBonus.get(), "BGEffectBonusRoadClose");
    const Backdrop backdrop = BuildBackdrop();
    page->panelFakeCity = backdrop.root;
    heightFog->matBGFakeCity = backdrop.material;
    const SkyDome sky = BuildSkyDome(mainPage, camera, GameResources::Get().sceneLooks);
    AddSceneLook(camera, backdrop, sky);
    page->enemyLeft = cast.enemyLeft;
    page->policeCar = cast.policeCar;
    page->itemShoeLeft = cast.itemShoeLeft;
    page->itemShoeRight = cast.itemShoeRight;
    page->itemMagnet = cast.itemMagnet;
    page->itemRocket = cast.itemRocket;
    page->itemCable = cast.itemCable;
    // The chaser waits on the menu behind the hero, its car parked beside the track.
    page->pointStartEnemyLeft = {-2.2f, 0, -3.5f};
    page->pointPoliceCar = {-4.6f, 0, -8};

    TransitionPanel(canvas, true);
}

void RegisterScenes() {
    DefineLayers();
    engine::World::RegisterScene(kLoadingScene, BuildLoadingScene);
    engine::World::RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace content
