// The null-safe reference steps: a live object is shown, hidden and searched as usual; a
// reference that was never set or whose object was destroyed reads as hidden and empty, and
// showing it does nothing.
#include "platform/engine/RefHelpers.h"

#include <gtest/gtest.h>

#include "EngineTestScene.h"

using namespace engine;

TEST(RefHelpers, LiveMissingAndDestroyedTargets) {
    CallLog calls;
    g_log = &calls;
    World world;
    GameObject* page = CreateObject("Page");
    GameObject* panel = CreateObject("Panel", page);
    Recorder* recorder = panel->AddComponent<Recorder>();
    const Ref<GameObject> pageRef = page, panelRef = panel;

    EXPECT_TRUE(Shown(panelRef));
    EXPECT_EQ(ComponentOn<Recorder>(panelRef), recorder);
    SetShown(pageRef, false);
    EXPECT_TRUE(Shown(panelRef)) << "its own flag is untouched";
    EXPECT_FALSE(ShownInHierarchy(panelRef)) << "but its page hides it";
    SetShown(pageRef, true);
    EXPECT_TRUE(ShownInHierarchy(panelRef));

    const Ref<GameObject> unset;
    Destroy(page);
    world.Frame(1 / 60.f);
    for (const Ref<GameObject>* gone : {&unset, &pageRef, &panelRef}) {
        SetShown(*gone, true);
        EXPECT_FALSE(Shown(*gone));
        EXPECT_FALSE(ShownInHierarchy(*gone));
        EXPECT_EQ(ComponentOn<Recorder>(*gone), nullptr);
    }
    EXPECT_EQ(ComponentOf<Recorder>(nullptr), nullptr);
    g_log = nullptr;
}
