// An effect object over its particle systems: playing starts every system on it and under it,
// thinned by the effects level; an effect for the hero is played where the hero stands; whether
// it is playing follows the game's clock alone; stopping ends the flow of particles.
#include <gtest/gtest.h>

#include "content/RunEffects.h"
#include "core/ModulesTestSupport.h"
#include "platform/engine/Time.h"
#include "platform/render/Particles.h"
#include "world/PlayParticle.h"

using namespace engine;

namespace {

// Checks how PlayParticle drives particle systems on its own object and further down the tree. The
// fixture builds one effect with a system beside it and another two levels below, then the tests
// set the shared state in Modules and Time, play the effect and read the systems back. The last
// test builds its own object and lets world frames do the playing instead of calling the effect
// directly.
class PlayParticleTest : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        GameObject* object = CreateObject("Effect");
        effect = object->AddComponent<PlayParticle>();
        effect->duration = 0.5f;
        onObject = object->AddComponent<render::ParticleSystem>();
        // The holder between has no system of its own, so a search that stops at direct children
        // would miss this one.
        below =
            CreateObject("Sparks", CreateObject("Holder", object))->AddComponent<render::ParticleSystem>();
        for (render::ParticleSystem* s : {onObject, below}) {
            s->emitter.looping = true;
            s->emitter.rate = 10;
        }
    }

    PlayParticle* effect = nullptr;
    render::ParticleSystem* onObject = nullptr;
    render::ParticleSystem* below = nullptr;
};

TEST_F(PlayParticleTest, PlayingStartsEverySystemThinnedByTheEffectsLevel) {
    struct Case {
        int reducedEffect;
        float density;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{1, 0.65f}, Case{2, 0.35f}}) {
        SCOPED_TRACE(c.reducedEffect);
        Modules::reducedEffect = c.reducedEffect;
        effect->PlaySystems();
        for (render::ParticleSystem* s : {onObject, below}) {
            EXPECT_TRUE(s->IsEmitting());
            // The same systems are replayed at each level, so density has to be replaced and not
            // multiplied: a product would give 0.65 * 0.35 = 0.2275 in the last round.
            EXPECT_FLOAT_EQ(s->density, c.density);
        }
        effect->Stop();
        EXPECT_FALSE(onObject->IsEmitting());
        EXPECT_FALSE(below->IsEmitting());
        EXPECT_FALSE(effect->IsPlay());
    }
}

TEST_F(PlayParticleTest, ItCountsAsPlayingForItsDurationWhetherOrNotAnythingIsDrawn) {
    Time::time = 3;
    effect->Play(false);
    EXPECT_TRUE(effect->IsPlay());
    EXPECT_EQ(onObject->ParticleCount(), 0) << "nothing was drawn, so nothing was simulated";
    Time::time = 3.49;
    EXPECT_TRUE(effect->IsPlay());
    // Started at 3 with a duration of 0.5, the effect ends at exactly 3.5; the end itself no
    // longer counts as playing.
    Time::time = 3.5;
    EXPECT_FALSE(effect->IsPlay());
}

TEST_F(PlayParticleTest, AnEffectForTheHeroIsPlayedWhereTheHeroStands) {
    GameObject* hero = CreateObject("Hero");
    hero->transform().SetPosition({5, 2, 0});
    Modules::mainCharacter = hero;
    effect->PlaySystems();
    // The hero is already set here, so it is the flag alone that moves the effect.
    EXPECT_EQ(effect->transform().position(), Vec3{}) << "an ordinary effect stays where it was put";
    effect->atMainCharacter = true;
    effect->PlaySystems();
    EXPECT_EQ(effect->transform().position(), Vec3(5, 2, 0));
}

TEST_F(PlayParticleTest, TheBonusRoadGlitterRunsWhileTheBonusRoadDoesAndNotAtLowEffects) {
    GameObject* glitter = CreateObject("Glitter");
    auto* glitterEffect = glitter->AddComponent<PlayParticle>();
    auto* system = glitter->AddComponent<render::ParticleSystem>();
    system->emitter.looping = true;
    glitter->AddComponent<content::BonusRoadGlitter>();
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(system->IsEmitting());
    Modules::useBonus = true;
    world.Frame(1 / 60.0f);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_TRUE(glitterEffect->IsPlay());
    Modules::reducedEffect = 2;
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(system->IsEmitting());
    // The bonus road is still on, so the glitter has to start again from the level change alone.
    Modules::reducedEffect = 0;
    world.Frame(1 / 60.0f);
    EXPECT_TRUE(system->IsEmitting());
    Modules::useBonus = false;
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(system->IsEmitting());
}

}  // namespace
