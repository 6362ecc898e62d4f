// The board's small behaviours: the menu board under a character while boards are owned and none
// is attached, and the sparks of one side restarting.
#include "core/ModulesTestSupport.h"
#include "hero/CheckUseSkis.h"
#include "hero/PlaySparksSkis.h"
#include "world/PlayParticle.h"

using engine::GameObject;

namespace {

class BoardBehaviours : public ModulesTest {};

TEST_F(BoardBehaviours, TheMenuBoardShowsWhileBoardsAreOwnedAndNoneIsAttached) {
    struct Case {
        const char* name;
        int owned;
        bool attached;
        bool shown;
    };
    const Case cases[] = {
        {"boards owned, none attached", 3, false, true},
        {"no boards", 0, false, false},
        {"a board attached", 3, true, false},
    };
    GameObject* character = engine::CreateObject("Character");
    GameObject* bone = engine::CreateObject("BoneSkis", character);
    GameObject* mesh = engine::CreateObject("MeshShowSkis", bone);  // hangs under the same bone
    auto* check = character->AddComponent<CheckUseSkis>();
    check->boneControllSkis = bone;
    check->meshShowSkis = mesh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::totalSkis = c.owned;
        GameObject* board = c.attached ? engine::CreateObject("Skis", bone) : nullptr;
        mesh->SetActive(!c.shown);
        world.Frame(engine::Time::fixedDeltaTime);
        EXPECT_EQ(mesh->activeSelf(), c.shown);
        engine::Destroy(board);
    }
}

TEST_F(BoardBehaviours, EachSideRestartsItsOwnSparks) {
    GameObject* board = engine::CreateObject("Board");
    GameObject* left = engine::CreateObject("ParLeft", board);
    GameObject* right = engine::CreateObject("ParRight", board);
    auto* leftSparks = left->AddComponent<PlayParticle>();
    auto* rightSparks = right->AddComponent<PlayParticle>();
    auto* sparks = board->AddComponent<PlaySparksSkis>();
    sparks->parLeft = left;
    sparks->parRight = right;

    sparks->PlayParticle(false);
    EXPECT_TRUE(rightSparks->IsPlay());
    EXPECT_FALSE(leftSparks->IsPlay());
    sparks->PlayParticle(true);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.2f);
    sparks->PlayParticle(true);  // again, 0.6 s into its burst: it starts over
    for (int i = 0; i < 3; ++i)
        world.Frame(0.2f);
    EXPECT_FALSE(rightSparks->IsPlay());  // its 1 s burst is over
    EXPECT_TRUE(leftSparks->IsPlay());

    sparks->parLeft = nullptr;
    sparks->PlayParticle(true);  // no effect there: nothing to play
}

}  // namespace
