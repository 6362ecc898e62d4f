// The scene helpers of Modules: short sounds on the shared channels and the coin pitch series,
// the music channel, power-up models on the hero's bones, layers, the "+N" notice, the power-up
// timer bars and their slots, and the bonus-road and race-result messages. Sounds run on a
// silent sound system, whose channels still report what they play.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemAddHero.h"
#include "core/ModulesTestSupport.h"
#include "localization/AllLanguages.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Clip.h"
#include "platform/engine/Animator.h"
#include "platform/text/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "shop/PanelShowUseItem.h"

using engine::GameObject;

namespace {

// Gives every clip the same steady non-zero samples, so tests tell clips apart by pointer alone. A
// clip that is checked later is therefore kept in a variable and not made a second time.
audio::ClipPtr MakeClip(const char* name) {
    return audio::Clip::Create(name, 8000, std::vector<float>(8000, 0.25f));  // one second
}

// Idle until a trigger opens or closes it, plus whatever named states a message panel plays.
std::shared_ptr<engine::AnimatorController> PanelController(std::vector<std::string> extraStates = {}) {
    // The extra state names are taken by value so that they can be moved into the controller
    // without touching the caller's strings. Neither transition names a source state, so neither
    // is tied to Idle: a bar that was opened can be closed, and opened again.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->entryState = "Idle";
    controller->AddState("Idle", 1, true);
    controller->AddState("Opened", 1, true);
    controller->AddState("Closed", 1, true);
    for (std::string& state : extraStates)
        controller->AddState(std::move(state), 1, true);
    controller->AddTransition("", "TriOpen", "Opened");
    controller->AddTransition("", "TriClose", "Closed");
    return controller;
}

// Counts the components of type T on the object itself and below it. The true flag takes in
// inactive objects too, so a duplicate on a hidden child would also be counted.
template <class T>
int CountOf(const GameObject& object) {
    std::vector<T*> found;
    object.GetComponentsInChildren(found, true);
    return int(found.size());
}

// Base of all the fixtures here. It adds a silent sound system and one font per language to what
// ModulesTest sets up, and leaves the list of short-sound channels to each test, which calls
// AddChannel as often as it needs.
class SceneHelpers : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        // The font list is static and outlives the test, so it is kept here and put back in
        // TearDown.
        savedFonts = AllLanguages::listFontLangA;
        // One font object for each language, with no faces. A test can then tell from the pointer
        // alone which language index a helper used: with indexLanguage 1 a label must hold
        // fonts[1].
        for (int i = 0; i < AllLanguages::languageCount; ++i)
            fonts.push_back(std::make_unique<text::Font>(std::string("A").append(std::to_string(i)), "",
                                                         std::vector<const text::FontFace*>{}));
        AllLanguages::listFontLangA.clear();
        for (const auto& font : fonts)
            AllLanguages::listFontLangA.push_back(font.get());
    }
    void TearDown() override {
        // Must happen before the fixture is destroyed: the list holds raw pointers to objects that
        // the fonts member owns, and these would dangle for the next test.
        AllLanguages::listFontLangA = savedFonts;
        ModulesTest::TearDown();
    }

    // Puts a new source on an object of its own and appends it to the shared channels. The order
    // of the calls matters, because PlayAudioClipFree searches the channels from the front.
    audio::AudioSource* AddChannel(const char* name) {
        audio::AudioSource* channel = engine::CreateObject(name)->AddComponent<audio::AudioSource>();
        Modules::audioSource.emplace_back(channel);
        return channel;
    }

    // A label starts with the text "old", so a test can see whether a helper wrote to it or left
    // it alone. The gradient is there for the message colours that EndColor reads.
    GameObject* LabelObject(const char* name, GameObject* parent) {
        GameObject* object = engine::CreateObject(name, parent);
        object->AddComponent<ui::Label>()->text = "old";
        object->AddComponent<ui::Gradient>();
        return object;
    }

    // A member rather than a local, so the system exists before SetUp runs and is still there when
    // TearDown clears the scene with its sources.
    audio::AudioSystem sound{audio::AudioSystem::Options{audio::AudioSystem::Mode::silent}};
    // Owns the fonts; the static list only points at them.
    std::vector<std::unique_ptr<text::Font>> fonts;
    std::vector<const text::Font*> savedFonts;
};

// ---- short sounds ----

struct CoinStep {
    double at;    // game time of the pick-up
    float pitch;  // 0: not heard
};
// One run of pick-ups in time order. The series state carries over from step to step, so the
// expected pitch of a step depends on those before it.
struct CoinSeries {
    const char* name;
    std::vector<CoinStep> steps;
};

TEST_F(SceneHelpers, CoinSoundsFollowThePitchSeries) {
    // A coin less than 0.5 s after the last one heard adds 0.04, up to 0.95; otherwise the series
    // restarts at 0.75. In the third row 1.75 - 1.25 is exactly 0.5 and restarts, while 2.2499 -
    // 1.75 = 0.4999 climbs to 0.79. Those first three times are exact in binary, so rounding
    // cannot blur the boundary.
    const CoinSeries cases[] = {
        {"climbs by 0.04 and stays at 0.95",
         {{1.0, 0.75f}, {1.2, 0.79f}, {1.4, 0.83f}, {1.6, 0.87f}, {1.8, 0.91f}, {2.0, 0.95f}, {2.2, 0.95f}}},
        {"a pause of 0.6 s starts again", {{1.0, 0.75f}, {1.2, 0.79f}, {1.4, 0.83f}, {2.0, 0.75f}}},
        {"exactly 0.5 s starts again, just under climbs",
         {{1.0, 0.75f}, {1.25, 0.79f}, {1.75, 0.75f}, {2.2499, 0.79f}}},
        // The 0.1 s counts from the last coin heard, not from the dropped ones.
        {"closer than 0.1 s is dropped", {{1.0, 0.75f}, {1.05, 0}, {1.0999, 0}, {1.1, 0.79f}}},
    };
    audio::AudioSource* channel = AddChannel("Sfx");
    const audio::ClipPtr coin = MakeClip("coin");
    for (const CoinSeries& series : cases) {
        SCOPED_TRACE(series.name);
        // The starting pitch of 0.95 is not heard: with both times at 0, the first coin at 1.0 s
        // comes after a long pause and so begins at 0.75.
        Modules::pitchCoin = 0.95f;  // as every run starts
        Modules::oldTime = 0;
        Modules::oldTimePlayCoin = 0;
        for (const CoinStep& step : series.steps) {
            SCOPED_TRACE(step.at);
            // Without the stop, a sound from the step before would still be playing and a dropped
            // coin would look as if it had been heard. The pitch of 3 lies outside the series, so
            // a value left over from before cannot pass the check.
            channel->Stop();
            channel->SetPitch(3);
            // Game time is set by hand and no frame is run, so the gaps between coins are just the
            // ones in the table.
            engine::Time::time = step.at;
            Modules::PlayAudioClipFree(coin, true);
            EXPECT_EQ(channel->isPlaying(), step.pitch > 0);
            if (step.pitch > 0) {
                EXPECT_NEAR(channel->pitch(), step.pitch, 1e-5f);
            }
        }
    }
}

// Walks through the choice of a channel: the earliest idle one in the list wins, and if none is
// idle the earliest one is cut off and reused.
TEST_F(SceneHelpers, ShortSoundsTakeTheFirstIdleChannelElseCutTheFirst) {
    audio::AudioSource* first = AddChannel("Sfx0");
    audio::AudioSource* second = AddChannel("Sfx1");
    audio::AudioSource* third = AddChannel("Sfx2");
    const audio::ClipPtr coin = MakeClip("coin"), jump = MakeClip("jump"), roll = MakeClip("roll"),
                         crash = MakeClip("crash"), button = MakeClip("button");

    engine::Time::time = 1;
    // The coin takes the first channel; the jump finds it busy and moves on to the second, leaving
    // the third untouched.
    Modules::PlayAudioClipFree(coin, true);
    Modules::PlayAudioClipFree(jump, false);
    EXPECT_EQ(first->clip(), coin);
    EXPECT_EQ(second->clip(), jump);
    EXPECT_FALSE(third->isPlaying());

    // Now the first and third channels are both idle. The roll must go to the first, which still
    // carries the pitch set for the coin, so a plain sound has to set the pitch back to 1.
    first->Stop();
    Modules::PlayAudioClipFree(roll, false);
    EXPECT_EQ(first->clip(), roll);
    EXPECT_FLOAT_EQ(first->pitch(), 1);  // no longer the coin's pitch

    // The first channel plays the roll and the second the jump, so only the third is left for the
    // crash.
    Modules::PlayAudioClipFree(crash, false);
    EXPECT_EQ(third->clip(), crash);
    Modules::PlayAudioClipFree(button, false);  // all three busy
    EXPECT_EQ(first->clip(), button);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(second->clip(), jump);

    // A channel whose object is gone is passed over.
    engine::Destroy(&first->gameObject());
    // The second and third channels are still busy, so there is no idle one to take. The sound to
    // cut is the one on the first channel that still exists, which is now the second.
    Modules::PlayAudioClipFree(coin, false);
    EXPECT_EQ(second->clip(), coin);
}

// Covers both ways to be refused: a volume of 0, for coins and other sounds alike, and a null clip
// while the volume is on. The clip stays null because the channel was never given one.
TEST_F(SceneHelpers, NothingPlaysWithSoundEffectsOffOrWithoutAClip) {
    audio::AudioSource* channel = AddChannel("Sfx");
    engine::Time::time = 1;
    Modules::volumeAction = 0;
    Modules::PlayAudioClipFree(MakeClip("coin"), true);
    Modules::PlayAudioClipFree(MakeClip("jump"), false);
    Modules::volumeAction = 1;
    Modules::PlayAudioClipFree(nullptr, true);

    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(channel->clip(), nullptr);
    // The coin series did not move either.
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);
    // A refused coin must return before the series is updated; otherwise a coin that nobody heard
    // would raise the pitch of the next one or shift its timing.
    EXPECT_EQ(Modules::oldTime, 0);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0);
}

TEST_F(SceneHelpers, MusicGetsOneLoopingChannelThatFollowsTheSetting) {
    GameObject* camera = engine::CreateObject("MainCamera");
    const audio::ClipPtr music = MakeClip("audioBackgrond");

    // The first call has to add a source, as the camera has none. The second must find and reuse
    // it, which the count of 1 checks below.
    Modules::PlayAudioClipLoop(music, camera);
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop(music, camera);

    ASSERT_EQ(CountOf<audio::AudioSource>(*camera), 1);
    const audio::AudioSource* channel = camera->GetComponent<audio::AudioSource>();
    EXPECT_EQ(channel->clip(), music);
    EXPECT_TRUE(channel->loop());
    // Volume 0 mutes the music but does not stop it, so the channel still reports that it plays
    // and only its volume has to change when the setting comes back on.
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_FLOAT_EQ(channel->volume(), 0);

    Modules::volumeBackground = 1;
    Modules::PlayAudioClipLoop(music, camera);
    EXPECT_FLOAT_EQ(channel->volume(), 1);
    Modules::PlayAudioClipLoop(music, nullptr);  // no object: nothing to play on
}

// ---- models on the hero ----

class HeroModels : public SceneHelpers {
protected:
    void SetUp() override {
        SceneHelpers::SetUp();
        // Hero ── Body ── Spine (scale 2) ── Hand
        //     └─ Hand   (a later, shallower bone of the same name)
        hero = engine::CreateObject("Hero");
        // Body is created before the second Hand, so a depth-first search goes down through Spine
        // and meets deepHand first. A breadth-first search would find the shallower Hand under the
        // hero instead.
        GameObject* body = engine::CreateObject("Body", hero);
        GameObject* spine = engine::CreateObject("Spine", body);
        spine->transform().SetLocalScale({2, 2, 2});
        deepHand = engine::CreateObject("Hand", spine);
        // Moves the bone away from its parent's origin, so a model placed relative to anything but
        // this bone would show a different local position.
        deepHand->transform().SetLocalPosition({0, 1, 0});
        engine::CreateObject("Hand", hero);

        magnet = world.CreateTemplate("MagnetModel");
        magnet->transform().SetLocalScale({2, 2, 2});
        ItemAddHero* item = magnet->AddComponent<ItemAddHero>();
        // An entry holds the body code, the bone name, and then position, rotation and scale
        // factors. This one matches code "001" but names a bone the hero does not have.
        item->setupItem.emplace_back("001", "NoSuchBone", engine::Vec3{}, engine::Vec3{},
                                     engine::Vec3{1, 1, 1});
        // Three different scale factors, so that axes swapped by mistake would show.
        item->setupItem.emplace_back("002", "Hand", engine::Vec3{0.1f, 0.2f, 0.3f}, engine::Vec3{0, 90, 0},
                                     engine::Vec3{0.5f, 1, 2});
        // A second entry for the same code. The first match must win: if the last one were used,
        // the model would hang on Body.
        item->setupItem.emplace_back("002", "Body", engine::Vec3{}, engine::Vec3{}, engine::Vec3{1, 1, 1});
    }

    GameObject* hero = nullptr;
    GameObject* deepHand = nullptr;
    GameObject* magnet = nullptr;
};

TEST_F(HeroModels, TheBodysPlacementPutsTheModelOnTheFirstBoneDepthFirst) {
    // The template has scale 2 and the bone has world scale 2, so keeping the world size gives a
    // local scale of 2 / 2 = 1. With auto scale the factors make that 0.5, 1 and 2; without it the
    // scale stays at 1 on each axis.
    struct Case {
        bool autoScale;
        engine::Vec3 scale;
    };
    // The copy keeps its world size on the scaled bone (local 1); auto scale then applies the factors.
    for (const Case& c : {Case{true, {0.5f, 1, 2}}, Case{false, {1, 1, 1}}}) {
        SCOPED_TRACE(c.autoScale);
        GameObject* model = Modules::SetModelUseItem(hero, "002", magnet, "Magnet", c.autoScale);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name, "Magnet");
        EXPECT_EQ(model->parent(), deepHand);
        const engine::Transform& t = model->transform();
        EXPECT_NEAR(t.localPosition().x, 0.1f, 1e-5f);
        EXPECT_NEAR(t.localPosition().y, 0.2f, 1e-5f);
        EXPECT_NEAR(t.localPosition().z, 0.3f, 1e-5f);
        EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3f);
        EXPECT_NEAR(t.localScale().x, c.scale.x, 1e-5f);
        EXPECT_NEAR(t.localScale().y, c.scale.y, 1e-5f);
        EXPECT_NEAR(t.localScale().z, c.scale.z, 1e-5f);
        engine::Destroy(model);
    }
}

// Each call leaves out one thing the placement needs, and each must return null without leaving
// anything on the hero.
TEST_F(HeroModels, NoPlacementBoneOrTemplateAttachesNothing) {
    GameObject* bare = world.CreateTemplate("BareModel");
    EXPECT_EQ(Modules::SetModelUseItem(hero, "009", magnet, "Magnet", true), nullptr);  // no placement
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", magnet, "Magnet", true), nullptr);  // no such bone
    EXPECT_EQ(Modules::SetModelUseItem(hero, "002", nullptr, "Magnet", true), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(hero, "002", bare, "Magnet", true), nullptr);  // no ItemAddHero
    EXPECT_EQ(Modules::SetModelUseItem(nullptr, "002", magnet, "Magnet", true), nullptr);
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Magnet"), nullptr);
    // The two templates are not among the world's roots, so a copy that was made and then
    // abandoned when the bone was missing would raise this count to 2.
    EXPECT_EQ(world.Roots().size(), 1u);  // the hero alone: no stray copy either
}

TEST_F(HeroModels, ModelsAreFoundHiddenAndRemovedByName) {
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Hand"), deepHand);
    // The search starts with the children, so an object is not found under its own name.
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Hero"), nullptr);  // the object itself is not tested
    EXPECT_EQ(Modules::GetChildGameObject(nullptr, "Hand"), nullptr);

    GameObject* model = Modules::SetModelUseItem(hero, "002", magnet, "Magnet", true);
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Magnet"), model);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Rocket"), nullptr);

    // The model is still inactive from the hide above, so removal by name has to find hidden
    // objects as well.
    Modules::RemoveModelUseItem(hero, "Magnet");
    EXPECT_EQ(Modules::GetChildGameObject(hero, "Magnet"), nullptr);
    Modules::RemoveModelUseItem(hero, "Magnet");  // already gone: nothing to do
}

TEST_F(SceneHelpers, SetLayerMovesTheObjectOrItsWholeSubtree) {
    // The layer must be defined before its name can be looked up. New objects start on layer 0,
    // which is why 0 means unchanged in the table.
    engine::Layers::Define(8, "Trel-Hero");
    struct Case {
        const char* layerName;
        bool includeChildren;
        int root, child, grandchild;
    };
    const Case cases[] = {
        {"Trel-Hero", true, 8, 8, 8},
        {"Trel-Hero", false, 8, 0, 0},
        {"No-Such-Layer", true, 0, 0, 0},  // keeps the layers it had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layerName);
        GameObject* root = engine::CreateObject("Hero");
        GameObject* child = engine::CreateObject("Body", root);
        GameObject* grandchild = engine::CreateObject("Skis", child);
        // With includeChildren false only the root changes. With true the change must reach the
        // grandchild, not just the direct children.
        Modules::SetLayer(root, c.layerName, c.includeChildren);
        EXPECT_EQ(root->layer, c.root);
        EXPECT_EQ(child->layer, c.child);
        EXPECT_EQ(grandchild->layer, c.grandchild);
    }
}

// ---- the "+N" notice ----

TEST_F(SceneHelpers, PointNoticeSitsUnderItsParentAndGoesAfterItsTime) {
    GameObject* notice = world.CreateTemplate("EffectAddPoint");
    engine::CreateObject("TextXPoint", notice)->AddComponent<ui::Label>();
    Modules::panelEffectAddPoint = notice;
    GameObject* parent = engine::CreateObject("ContainEffectAddPoint");
    // The offset shows that the notice's position is local: (3, 4, 0) is expected as it was
    // passed, whereas a world position would give other local values under this parent.
    parent->transform().SetLocalPosition({100, 50, 0});

    Modules::ShowPanelEffectAddPoint(25, {3, 4, 0}, parent, 0.3f);

    ASSERT_EQ(parent->transform().childCount(), 1);
    GameObject* shown = parent->transform().GetChild(0);
    EXPECT_EQ(shown->transform().localPosition(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(shown->FindChild("TextXPoint")->GetComponent<ui::Label>()->text, "+25");
    // The two frames straddle the lifetime of 0.3 s: after 0.2 s the notice is still there, after
    // 0.4 s it is gone.
    world.Frame(0.2f);
    EXPECT_EQ(parent->transform().childCount(), 1);
    world.Frame(0.2f);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(SceneHelpers, ALossReadsMinusAndTheNoticeShowsWhatWasCountedWhenTold) {
    GameObject* notice = world.CreateTemplate("EffectAddPoint");
    GameObject* text = engine::CreateObject("TextXPoint", notice);
    text->AddComponent<ui::Label>();
    // The icon starts disabled in the template and hangs below the text, not beside it. Only a
    // notice that is given a sprite may switch it on.
    engine::CreateObject("Icon", text)->AddComponent<ui::Image>()->SetEnabled(false);
    Modules::panelEffectAddPoint = notice;
    GameObject* parent = engine::CreateObject("Counter");
    const ui::SpritePtr board = std::make_shared<ui::Sprite>();

    Modules::ShowPanelEffectAddPoint(-1, {}, parent, 0.3f, board);  // a board used up
    Modules::ShowPanelEffectAddPoint(2, {}, parent, 0.3f);
    ASSERT_EQ(parent->transform().childCount(), 2);
    // Children keep the order in which they were added, so index 0 is the loss and index 1 the
    // gain.
    const auto shown = [&](int i) { return parent->transform().GetChild(i)->FindChild("TextXPoint"); };
    EXPECT_EQ(shown(0)->GetComponent<ui::Label>()->text, "-1");
    const ui::Image* icon = shown(0)->FindChild("Icon")->GetComponent<ui::Image>();
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(icon->sprite, board);
    EXPECT_EQ(shown(1)->GetComponent<ui::Label>()->text, "+2");
    // The second notice has no sprite. Its icon is still off, which also shows that the first call
    // changed its own copy and not the shared template.
    EXPECT_FALSE(shown(1)->FindChild("Icon")->GetComponent<ui::Image>()->enabled());
}

// ---- power-up timer bars ----

class TimerBars : public SceneHelpers {
protected:
    void SetUp() override {
        SceneHelpers::SetUp();
        container = engine::CreateObject("ContainMesItems");
        Modules::containMesItems = container;
        Modules::panelShowEatItemsLeft = BarTemplate("BarLeft");
        Modules::panelShowEatItemsRight = BarTemplate("BarRight");
        // A template may carry the bar behaviour already; the bar must still get only one.
        Modules::panelShowEatItemsRight->AddComponent<PanelShowUseItem>();
    }

    // Builds a bar with stale contents on purpose: a fill of 0.3 and the text "old" let a test see
    // that a new bar is really reset. The child names are the ones the helper looks up.
    GameObject* BarTemplate(const char* name) {
        GameObject* bar = world.CreateTemplate(name);
        bar->AddComponent<engine::Animator>()->controller = PanelController();
        engine::CreateObject("Icon", bar)->AddComponent<ui::Image>();
        ui::Image* fill = engine::CreateObject("RunTime", bar)->AddComponent<ui::Image>();
        fill->type = ui::ImageType::filled;
        fill->fillAmount = 0.3f;
        engine::CreateObject("Number", bar)->AddComponent<ui::Label>()->text = "old";
        return bar;
    }

    // A bar already up in `slot`, for a power-up of its own.
    void AddBar(int slot) {
        // The magnet is left out because the slot test then asks for a magnet bar, and a bar of
        // that kind already up would be restarted instead of a new one being added. Six kinds
        // allow at most six such bars in one container.
        static const TypeItems kinds[] = {TypeItems::sneaker,   TypeItems::jetpack,    TypeItems::xpoint,
                                          TypeItems::hoverbike, TypeItems::trampoline, TypeItems::balloon};
        PanelShowUseItem* bar = engine::CreateObject("Bar", container)->AddComponent<PanelShowUseItem>();
        bar->numberSlot = slot;
        // The bar is already a child at this point, so the first one has a count of 1 and takes
        // index 0, the sneaker.
        bar->codeItemNow = kinds[container->transform().childCount() - 1];
    }

    // New bars are appended, so the last child is the newest. The container must hold at least one
    // bar.
    GameObject* NewestBar() const {
        return container->transform().GetChild(container->transform().childCount() - 1);
    }

    GameObject* container = nullptr;
};

TEST_F(TimerBars, ANewBarTakesTheFirstFreeSlotOfItsColumns) {
    struct Case {
        const char* name;
        std::vector<int> used;
        int headStarts;
        int slot;
        float x, y;
        const char* look;
    };
    // Even slots are on the left at x -490, odd ones on the right at x 250, and each pair of slots
    // is a row 60 higher. Slot 3 is thus on the right at y 60. While consumables hold the left
    // side only odd slots are offered: with 1 and 5 taken, 3 is the first free one.
    const Case cases[] = {
        {"first bar of a run", {}, 0, 0, -490, 0, "BarLeft(Clone)"},
        {"second goes right", {0}, 0, 1, 250, 0, "BarRight(Clone)"},
        {"third starts the next row", {0, 1}, 0, 2, -490, 60, "BarLeft(Clone)"},
        {"a freed slot is taken again", {0, 2}, 0, 1, 250, 0, "BarRight(Clone)"},
        {"a freed first slot too", {1, 2}, 0, 0, -490, 0, "BarLeft(Clone)"},
        {"consumables hold the left: first bar", {}, 1, 1, 250, 0, "BarRight(Clone)"},
        {"consumables: next row on the right", {1}, 1, 3, 250, 60, "BarRight(Clone)"},
        {"consumables: past left bars from before", {0, 2}, 1, 1, 250, 0, "BarRight(Clone)"},
        {"consumables: a freed right slot", {1, 5}, 1, 3, 250, 60, "BarRight(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty container, and the static pointer has to follow it, since
        // the old object is gone.
        engine::Destroy(container);
        container = engine::CreateObject("ContainMesItems");
        Modules::containMesItems = container;
        Modules::totalHeadStart = c.headStarts;
        for (int slot : c.used)
            AddBar(slot);

        Modules::SetPanelShowItem(TypeItems::magnet, nullptr);

        ASSERT_EQ(container->transform().childCount(), int(c.used.size()) + 1);
        GameObject* bar = NewestBar();
        // The name of the copy tells which of the two templates it came from, so the look is
        // checked apart from the position.
        EXPECT_EQ(bar->name, c.look);
        EXPECT_EQ(bar->GetComponent<PanelShowUseItem>()->numberSlot, c.slot);
        EXPECT_EQ(bar->transform().localPosition(), (engine::Vec3{c.x, c.y, 0}));
    }
    // The score booster holds the left side just like the head start.
    Modules::totalHeadStart = 0;
    // With the head starts back at 0, only the booster can be what pushes the first bar to slot 1.
    Modules::totalScoreBooster = 2;
    engine::Destroy(container);
    container = engine::CreateObject("ContainMesItems");
    Modules::containMesItems = container;
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    EXPECT_EQ(NewestBar()->GetComponent<PanelShowUseItem>()->numberSlot, 1);
}

TEST_F(TimerBars, ANewBarIsFilledAndOpens) {
    const auto icon = std::make_shared<ui::Sprite>();
    Modules::totalSkis = 5;
    // With upgrade level 2 both values grow by 2 * 3 s, so {10, 12} becomes {16, 18}.
    Modules::timeUseSkis = {10, 12};
    Modules::levelUpgradeSkis = 2;

    // The magnet takes slot 0, so the board's bar comes from the right-hand template, the one that
    // already carries a PanelShowUseItem. That makes the count of 1 below meaningful.
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    Modules::SetPanelShowItem(TypeItems::hoverboard, icon);
    // The open trigger only takes effect when the animator is updated, so one frame must pass
    // before the state is checked.
    world.Frame(1.0f / 60);

    GameObject* board = NewestBar();
    const PanelShowUseItem* timer = board->GetComponent<PanelShowUseItem>();
    EXPECT_EQ(CountOf<PanelShowUseItem>(*board), 1);
    EXPECT_EQ(timer->codeItemNow, TypeItems::hoverboard);
    EXPECT_EQ(timer->timeUseItem, (engine::Vec2{16, 18}));  // 3 s more per level
    EXPECT_EQ(board->FindChild("Icon")->GetComponent<ui::Image>()->sprite, icon);
    EXPECT_FLOAT_EQ(board->FindChild("RunTime")->GetComponent<ui::Image>()->fillAmount, 1);
    EXPECT_EQ(board->FindChild("Number")->GetComponent<ui::Label>()->text,
              "4");  // the boards left after this one
    EXPECT_TRUE(board->GetComponent<engine::Animator>()->IsInState("Opened"));
    // A magnet has no stock to count, so its number is cleared rather than left at "old".
    EXPECT_EQ(container->transform().GetChild(0)->FindChild("Number")->GetComponent<ui::Label>()->text, "");
}

TEST_F(TimerBars, TakingAPowerUpAgainRestartsItsBar) {
    // Both values are equal, so the expected total does not depend on which of them the bar uses.
    Modules::timeUseMagnet = {7, 7};
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    Modules::SetPanelShowItem(TypeItems::sneaker, nullptr);
    world.Frame(1.0f / 60);
    GameObject* magnetBar = container->transform().GetChild(0);
    PanelShowUseItem* timer = magnetBar->GetComponent<PanelShowUseItem>();
    // Pretends that 300 steps have already run, so the reset to 0 can be seen.
    timer->runTimeCool = 300;
    // The close trigger is still pending when the magnet is taken again. The restart has to win
    // over it, or the bar would close with its time just renewed.
    magnetBar->GetComponent<engine::Animator>()->SetTrigger("TriClose");  // it had begun to close

    Modules::timeUseMagnet = {9, 9};
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    world.Frame(1.0f / 60);

    // Still two bars: the magnet was restarted in place, kept slot 0, and no third bar was added.
    EXPECT_EQ(container->transform().childCount(), 2);
    EXPECT_EQ(timer->numberSlot, 0);
    EXPECT_EQ(timer->runTimeCool, 0);
    // The new duration is used, not the old one: 9 / 0.02 = 450, where the earlier 7 s would give
    // 350.
    EXPECT_EQ(timer->totalTime, 450);  // 9 s of 0.02 s steps
    EXPECT_EQ(timer->timeUseItem, (engine::Vec2{9, 9}));
    EXPECT_TRUE(magnetBar->GetComponent<engine::Animator>()->IsInState("Opened"));
}

TEST_F(TimerBars, ABarThatWentFreesItsSlot) {
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint})
        Modules::SetPanelShowItem(kind, nullptr);
    // Nothing is told that the slot is free; the bar is simply destroyed. The slots in use must
    // therefore be read from the bars still in the container.
    engine::Destroy(container->transform().GetChild(1));  // the magnet's bar, slot 1, has ended
    Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
    EXPECT_EQ(NewestBar()->GetComponent<PanelShowUseItem>()->numberSlot, 1);
    EXPECT_EQ(NewestBar()->GetComponent<PanelShowUseItem>()->codeItemNow, TypeItems::jetpack);
}

// ---- full-screen messages ----

class Messages : public SceneHelpers {
protected:
    // Panel ── Background
    //       └─ Texts ── one label per name
    GameObject* MessagePanel(const char* name, std::vector<const char*> labels, const char* state) {
        // The order of creation matters: Background becomes child 0 and Texts child 1, and Label
        // below reaches the labels through these indexes.
        GameObject* panel = engine::CreateObject(name);
        panel->AddComponent<engine::Animator>()->controller = PanelController({state});
        engine::CreateObject("Background", panel);
        GameObject* texts = engine::CreateObject("Texts", panel);
        for (const char* label : labels)
            LabelObject(label, texts);
        return panel;
    }
    // Takes labels by their position in the list given to MessagePanel, so index 0 is the first
    // name there.
    static GameObject* Label(GameObject* panel, int index) {
        return panel->transform().GetChild(1)->transform().GetChild(index);
    }
    static std::string Text(GameObject* panel, int index) {
        return Label(panel, index)->GetComponent<ui::Label>()->text;
    }
    static engine::Color EndColor(GameObject* panel, int index) {
        return Label(panel, index)->GetComponent<ui::Gradient>()->colorBottom;
    }
};

TEST_F(Messages, TheRoadEndMessageWaitsForARaceMessageThatIsStillUp) {
    struct Case {
        const char* name;
        bool shown;
        int oldTypeMessage;
        bool updated;
    };
    // Only a panel that is both visible and showing type 0 (won) or 1 (lost) holds the road
    // message back. An old type alone does not block, as the last row shows, and neither does a
    // visible road message.
    const Case cases[] = {
        {"hidden: shown", false, 2, true},
        {"a win message still up", true, 0, false},
        {"a lose message still up", true, 1, false},
        {"a road message still up: shown again", true, 2, true},
        {"a win message already hidden", false, 0, true},
    };
    Modules::indexLanguage = 1;
    const engine::Color orange{1, 0.59f, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = MessagePanel("TextEffectBonus", {"Top", "Bottom"}, "TextEffectBonusRoadRun");
        panel->SetActive(c.shown);
        Modules::panelTextEffectBonus = panel;
        Modules::oldTypeMessage = c.oldTypeMessage;

        Modules::ShowMessageBonusRoad(2);

        // A refused message must not hide the panel either, so it stays visible in the blocked
        // rows too.
        EXPECT_EQ(panel->activeSelf(), c.shown || c.updated);
        const engine::Animator* animator = panel->GetComponent<engine::Animator>();
        // No frame is run here, so the state has to be played directly and at once.
        EXPECT_EQ(animator->IsInState("TextEffectBonusRoadRun"), c.updated);
        if (c.updated) {
            EXPECT_EQ(Modules::oldTypeMessage, 2);
            EXPECT_EQ(Text(panel, 0), AllLanguages::playBonus[1]);
            EXPECT_EQ(Text(panel, 1), AllLanguages::playRoad[1]);
            for (int i : {0, 1}) {
                EXPECT_EQ(EndColor(panel, i), orange);
                EXPECT_EQ(Label(panel, i)->GetComponent<ui::Label>()->font, fonts[1].get());
            }
        } else {
            // When the message is held back nothing may change: were the type overwritten with 2,
            // the next road message would no longer wait for the race message.
            EXPECT_EQ(Modules::oldTypeMessage, c.oldTypeMessage);
            EXPECT_EQ(Text(panel, 0), "old");
        }
        engine::Destroy(panel);
    }
}

TEST_F(Messages, TheRaceResultPaysItsBonusOnlyWithATitle) {
    struct Case {
        const char* name;
        int kind;
        const char* title;
        int bonus;
        int coinsBefore;
        int coinsAfter;
    };
    // The bonus needs both a title and an amount other than 0, whether the race was won or lost.
    // In the last row INT_MAX - 10 + 250 would overflow an int, so the total is capped at INT_MAX.
    const Case cases[] = {
        {"won with a bonus", 0, "Room 7", 250, 1000, 1250},
        {"lost with a bonus", 1, "Room 7", 250, 1000, 1250},
        {"no title", 0, "", 250, 1000, 1000},
        {"bonus 0", 1, "Room 7", 0, 1000, 1000},
        {"the total stops at its top", 0, "Room 7", 250, INT_MAX - 10, INT_MAX},
    };
    Modules::indexLanguage = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel =
            MessagePanel("TextEffectWinLose", {"Main", "Title", "Bonus"}, "TextEffectWinLoseRun");
        Modules::panelTextEffectWinLose = panel;
        panel->SetActive(false);
        Modules::totalCoin = c.coinsBefore;
        // Setting totalCoin above does not save it, so the stored text can differ from it. In the
        // "no title" row it is still "1250" from the row before while the total is 1000, and an
        // unpaid result must leave it so.
        const std::string storedBefore = Saved("SaveCoin");

        Modules::ShowMessageWinLose(c.kind, c.title, c.bonus);

        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(panel->GetComponent<engine::Animator>()->IsInState("TextEffectWinLoseRun"));
        EXPECT_EQ(Text(panel, 0), c.kind == 0 ? AllLanguages::playYouWin[2] : AllLanguages::playYouLose[2]);
        EXPECT_EQ(EndColor(panel, 0),
                  c.kind == 0 ? (engine::Color{0, 1, 0, 1}) : (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(Label(panel, 0)->GetComponent<ui::Label>()->font, fonts[2].get());
        // Holds for the capped row too, where the total still rises by 10.
        const bool paid = c.coinsAfter != c.coinsBefore;
        EXPECT_EQ(Label(panel, 1)->activeSelf(), paid);
        EXPECT_EQ(Label(panel, 2)->activeSelf(), paid);
        if (paid) {
            EXPECT_EQ(Text(panel, 1), c.title);
            // Every paid row has a bonus of 250. The text names the bonus itself, even where the
            // cap lets only 10 coins be added.
            EXPECT_EQ(Text(panel, 2), std::string("+250 ").append(AllLanguages::playCoins[2]));
        }
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(Saved("SaveCoin"), paid ? std::to_string(c.coinsAfter) : storedBefore);
        engine::Destroy(panel);
    }
}

TEST_F(Messages, MissingPanelsAndPiecesAreSkipped) {
    Modules::ShowMessageBonusRoad(2);
    EXPECT_EQ(Modules::oldTypeMessage, 2);
    Modules::ShowMessageWinLose(0, "Room 7", 250);
    // The payment must not depend on the panel: an early return for a missing panel would lose the
    // player's coins.
    EXPECT_EQ(Modules::totalCoin, 250);  // nothing to show it on, but the race was won
    Modules::SetPanelShowItem(TypeItems::magnet, nullptr);
    Modules::ShowPanelEffectAddPoint(5, {}, nullptr, 0.3f);

    // A panel without its labels or its animation state still shows.
    GameObject* bare = engine::CreateObject("TextEffectBonus");
    // Starts hidden, so being active at the end proves that the helper showed it although it found
    // no animator and no texts.
    bare->SetActive(false);
    Modules::panelTextEffectBonus = bare;
    Modules::ShowMessageBonusRoad(2);
    EXPECT_TRUE(bare->activeSelf());
}

}  // namespace
