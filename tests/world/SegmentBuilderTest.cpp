// Templates built from a small segment file: the fields and children the terrain, pickups,
// barriers and hero code rely on, and the check of the scene sequences.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SceneComponents.h"
#include "world/BarrierController.h"
#include "world/BarrierInformation.h"
#include "world/BonusRoadDown.h"
#include "world/ItemInformation.h"
#include "world/SegmentBuilder.h"
#include "world/SegmentModels.h"
#include "world/TerrainInformation.h"

namespace {

using engine::GameObject;

// Builds two segments from text before each test and checks the resulting object trees:
// containers, ground, walls, barriers, pickups, coins and the links between them. The fixture
// parses the text, hands each definition to one builder and keeps the templates in file order, so
// templates[0] is S1 and templates[1] is S2. The expected numbers follow from the rows below, each
// 5 long, with lanes 5 apart. One test instantiates a template to see that its links follow the
// copy, and the last test uses its own text to check scenes against the built templates.
const char* kFile = R"(
look harbour
segment S1
  percentRan 20
  ran S2
  tunnel yes
  walls left
  speedMove -0.4
  rows
    T      c^     M
    T      c^     M
    L%40/k  _     H~/ccc
    A/S    g      L+c
  end
segment S2
  ground tiles
  walls none
  dressing no
  rows
    c*     o     .
    .      _     .
  end
)";

class SegmentBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        parsed = segments::ParseSegments(kFile, "test.seg");
        // A fatal failure in SetUp keeps the test body from running, so the tests may index
        // templates[0] and templates[1]. The message is evaluated only on failure, so errors[0] is
        // not read from an empty list.
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].Text();
        // The builder ends with SetUp while the templates live on, so they must not depend on it.
        segments::SegmentBuilder builder(world);
        for (const auto& def : parsed.segments)
            templates.emplace_back(builder.Build(def));
    }

    // A null object gives an empty list, so a failed lookup shows up as a wrong count and not as a
    // crash here.
    static std::vector<GameObject*> Children(GameObject* go) {
        return go ? go->transform().children() : std::vector<GameObject*>{};
    }
    // Reports a missing path but still returns null, because the fatal assertions of GoogleTest
    // cannot be used in a function that returns a value. The root itself must not be null.
    static GameObject* Find(GameObject* root, std::string_view path) {
        GameObject* go = root->FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    // Members are destroyed in reverse order, so the world, declared first, outlives the
    // references to its objects in templates.
    engine::World world;
    segments::SegmentFile parsed;
    std::vector<engine::Ref<GameObject>> templates;
};

TEST_F(SegmentBuilderTest, SegmentFieldsAndContainers) {
    GameObject* t = templates[0].get();
    EXPECT_EQ(t->name, "S1");
    auto* info = t->GetComponent<TerrainInformation>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->codeTerrain, "S1");
    // Four rows of 5 make 20; the file gives no length for S1.
    EXPECT_FLOAT_EQ(info->lengthTerrain, 20.0f);
    EXPECT_EQ(info->percentRan, 20);
    EXPECT_EQ(info->listTerrainRan, std::vector<std::string>{"S2"});
    // These compare pointers: the fields must refer to the template's own children, since other
    // code reaches the containers through the fields.
    EXPECT_EQ(info->containDisplays.get(), t->FindChild("Displays"));
    EXPECT_EQ(info->containInsteads.get(), t->FindChild("Insteads"));
    EXPECT_EQ(info->coinDisplays.get(), t->FindChild("CoinDisplays"));
    EXPECT_EQ(info->coinInsteads.get(), t->FindChild("CoinInsteads"));
    EXPECT_EQ(info->objectTwoSide.get(), t->FindChild("TwoSide"));
    EXPECT_GT(Children(info->objectTwoSide.get()).size(), 0u);

    // The segment without dressing still has the containers that must exist.
    auto* bonus = templates[1]->GetComponent<TerrainInformation>();
    EXPECT_FALSE(bonus->objectTwoSide);
    EXPECT_TRUE(bonus->coinDisplays && bonus->coinInsteads);
    // In S1 this list leads to the tunnel markers; S2 has no tunnel.
    EXPECT_TRUE(bonus->listObjectChilds.empty());
}

TEST_F(SegmentBuilderTest, GroundWallsAndRoofOnTheirLayers) {
    GameObject* t = templates[0].get();
    const int terrain = engine::Layers::NameToLayer("Trel-Terrain");
    const int barrier = engine::Layers::NameToLayer("Trel-Barrier");
    // Both names must resolve first, or the layer comparisons below would prove nothing.
    ASSERT_GE(terrain, 0);
    ASSERT_GE(barrier, 0);
    // The middle lane has a gap in its third row: two slabs there, one in each outer lane.
    std::vector<float> middle;
    for (GameObject* g : Children(Find(t, "Ground"))) {
        EXPECT_EQ(g->layer, terrain);
        auto* box = g->GetComponent<physics::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_NE(g->GetComponent<render::MeshRenderer>(), nullptr);
        // The middle lane is centred on exactly 0, so the exact comparison is enough. A slab's
        // length is its z scale.
        if (g->transform().localPosition().x == 0) middle.push_back(g->transform().localScale().z);
    }
    // Neighbouring rows with ground are joined into one slab: one for each outer lane and two for
    // the middle lane around its gap.
    EXPECT_EQ(Children(Find(t, "Ground")).size(), 4u);
    // One mesh for every slab of every template, one material per look.
    auto* slab = Children(Find(t, "Ground"))[0]->GetComponent<render::MeshRenderer>();
    auto* otherSlab = Children(Find(t, "Ground"))[3]->GetComponent<render::MeshRenderer>();
    // Slabs differ in length through their scale, which is what lets them share one mesh.
    EXPECT_EQ(slab->mesh, otherSlab->mesh);
    EXPECT_EQ(slab->material, segments::SegmentModels::MaterialFor("harbour"));
    EXPECT_NE(slab->material, segments::SegmentModels::MaterialFor("desert"));
    // Rows one and two join to 2 * 5 = 10, the '_' in row three breaks the slab, and row four
    // leaves 5.
    EXPECT_EQ(middle, (std::vector<float>{10.0f, 5.0f}));

    // "walls left": only the left wall, beside the left lane.
    auto walls = Children(Find(t, "Walls"));
    ASSERT_EQ(walls.size(), 1u);
    auto* wall = walls[0]->GetComponent<BarrierInformation>();
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isWallLeft);
    EXPECT_FALSE(wall->isWallRight);
    EXPECT_TRUE(wall->neverDestroy);
    EXPECT_EQ(wall->typeBarrier, TypeBarrier::neverFall);
    EXPECT_EQ(walls[0]->layer, barrier);
    // The left lane is centred on -5 and reaches half a lane further, to -5 - 2.5 = -7.5; the wall
    // must stand outside that.
    EXPECT_LT(walls[0]->transform().localPosition().x, -7.5f);

    EXPECT_EQ(Find(t, "Roof")->layer, terrain);

    // Bonus tiles give way: each carries its own BonusRoadDown with the defaults.
    auto tiles = Children(Find(templates[1].get(), "Ground"));
    // Tiles are not joined along a lane as slabs are: 2 rows of 3 lanes give 6, less the one '_'.
    EXPECT_EQ(tiles.size(), 5u);  // one missing in the middle lane
    for (GameObject* tile : tiles) {
        auto* down = tile->GetComponent<BonusRoadDown>();
        ASSERT_NE(down, nullptr);
        // Each tile refers to itself and not to a shared parent, so that one can give way without
        // its neighbours.
        EXPECT_EQ(down->parentTran.get(), tile);
        EXPECT_EQ(down->timeFall, (engine::Vec2{0.1f, 0.5f}));
        EXPECT_EQ(tile->layer, terrain);
    }
}

TEST_F(SegmentBuilderTest, BarriersTheirPartsAndMovingTrains) {
    GameObject* displays = Find(templates[0].get(), "Displays");
    const int barrierLayer = engine::Layers::NameToLayer("Trel-Barrier");
    // Two equal train cells make one train of two cars, 10 long, centred on its rows.
    GameObject* train = displays->FindChild("Train");
    ASSERT_NE(train, nullptr);
    EXPECT_FLOAT_EQ(train->GetComponent<BarrierController>()->lengthBarrier, 10.0f);
    EXPECT_EQ(train->transform().localPosition(), (engine::Vec3{-5, 0, 5}));
    // Two cars to look at, one body to touch along the whole train.
    ASSERT_EQ(train->transform().childCount(), 3);
    GameObject* body = train->FindChild("TrainBody");
    ASSERT_NE(body, nullptr);
    auto* bi = body->GetComponent<BarrierInformation>();
    ASSERT_NE(bi, nullptr);
    // The body is a child, so whoever touches it needs this link to get back to the train, which
    // holds the controller.
    EXPECT_EQ(bi->parentBarrier.get(), train);
    // The cell is a plain 'T' with no '!' modifier, so this is the default.
    EXPECT_EQ(bi->typeFalling, TypeFalling::front);
    EXPECT_EQ(body->layer, barrierLayer);
    ASSERT_NE(body->GetComponent<physics::BoxCollider>(), nullptr);
    // The body is 0.2 shorter than the 10 of the train.
    EXPECT_FLOAT_EQ(body->GetComponent<physics::BoxCollider>()->size.z, 9.8f);
    for (GameObject* car : Children(train)) {
        // A collider on a car would be a second thing to touch, and one without the barrier
        // information that the body carries.
        if (car != body) {
            EXPECT_EQ(car->GetComponent<physics::BoxCollider>(), nullptr);
        }
    }

    GameObject* moving = displays->FindChild("MovingTrain");
    ASSERT_NE(moving, nullptr);
    auto* mc = moving->GetComponent<BarrierController>();
    // The value comes from the segment's speedMove setting, not from the 'M' cells.
    EXPECT_FLOAT_EQ(mc->speedMove, -0.4f);
    ASSERT_TRUE(mc->listLights);
    // The lights exist from the start but are hidden until something switches them on.
    EXPECT_FALSE(mc->listLights->activeSelf());
    EXPECT_EQ(mc->listLights->transform().parent(), moving);

    struct Expect {
        const char* name;
        TypeBarrier type;
        bool skis;
    };
    // The high barrier is written with '~' in the file; the low one has no such mark and is still
    // expected to support skis.
    for (const Expect& e :
         {Expect{"LowBarrier", TypeBarrier::normal, true}, Expect{"HighBarrier", TypeBarrier::normal, true},
          Expect{"Barricade", TypeBarrier::alwaysFall, false}}) {
        GameObject* b = displays->FindChild(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        // The barrier's information sits on its first child, while the controller sits on the
        // barrier itself.
        auto* bi = b->transform().GetChild(0)->GetComponent<BarrierInformation>();
        EXPECT_EQ(bi->typeBarrier, e.type) << e.name;
        EXPECT_EQ(bi->supportSkis, e.skis) << e.name;
        // These barriers are 1 long, although the row they stand in is 5 long.
        EXPECT_FLOAT_EQ(b->GetComponent<BarrierController>()->lengthBarrier, 1.0f) << e.name;
    }
    // Two low barriers share this name, 'L%40/k' and 'L+c'. The 40 shows that the lookup finds the
    // first of them, which the test of the alternatives relies on as well.
    EXPECT_EQ(displays->FindChild("LowBarrier")->GetComponent<BarrierController>()->percentShow, 40);
}

TEST_F(SegmentBuilderTest, PickupsHaveATriggerAndTheirModelFirst) {
    GameObject* t = templates[0].get();
    std::vector<ItemInformation*> items;
    t->GetComponentsInChildren(items, true);
    ASSERT_FALSE(items.empty());
    for (ItemInformation* item : items) {
        GameObject& go = item->gameObject();
        auto* box = go.GetComponent<physics::BoxCollider>();
        ASSERT_NE(box, nullptr) << go.name;
        EXPECT_TRUE(box->isTrigger) << go.name;
        // Tunnel markers are checked for their trigger alone; no model is asked of them.
        if (item->typeItem == TypeItems::startTunner || item->typeItem == TypeItems::endTunner) continue;
        ASSERT_GE(go.transform().childCount(), 1) << go.name;
        GameObject* model = go.transform().GetChild(0);
        EXPECT_NE(model->GetComponent<render::MeshRenderer>(), nullptr) << go.name;
        // The gate needs a renderer on its first child like the others, but its meshShow is not
        // checked.
        if (item->typeItem != TypeItems::nextGate) {
            EXPECT_EQ(item->meshShow.get(), model) << go.name;
        }
    }
    // The gate gives the camera a point beyond it.
    GameObject* gate = Find(t, "Displays/NextGate");
    auto* gi = gate->GetComponent<ItemInformation>();
    ASSERT_TRUE(gi->pointFllow);
    EXPECT_EQ(gi->pointFllow->transform().parent(), gate);
    EXPECT_GT(gi->pointFllow->transform().localPosition().z, 0);

    // Tunnel markers at both ends, found through listObjectChilds.
    auto* info = t->GetComponent<TerrainInformation>();
    // The list holds one container, and the two markers are its children.
    ASSERT_EQ(info->listObjectChilds.size(), 1u);
    auto markers = Children(info->listObjectChilds[0].get());
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->GetComponent<ItemInformation>()->typeItem, TypeItems::startTunner);
    // The start must lie at the smaller z, so that movement towards greater z meets it before the
    // end.
    EXPECT_LT(markers[0]->transform().localPosition().z, markers[1]->transform().localPosition().z);
    EXPECT_EQ(markers[1]->GetComponent<ItemInformation>()->typeItem, TypeItems::endTunner);
}

TEST_F(SegmentBuilderTest, CoinGroupsArcsAndFlightHeight) {
    auto groups = Children(Find(templates[0].get(), "CoinDisplays"));
    // The arc in the middle lane (two rows) and the coins along the low barrier on the right.
    ASSERT_EQ(groups.size(), 2u);
    auto arc = Children(groups[0]);
    // Two joined rows are 10 long, and a coin every 2.5 makes four.
    ASSERT_EQ(arc.size(), 4u);
    std::vector<float> y, z;
    for (GameObject* coin : arc) {
        EXPECT_EQ(coin->GetComponent<ItemInformation>()->typeItem, TypeItems::coin);
        y.push_back(coin->transform().localPosition().y);
        z.push_back(coin->transform().localPosition().z);
    }
    // The arc rises and falls evenly: low at both ends, with the two middle coins level with each
    // other. Heights that should match are compared with a tolerance because they are computed in
    // floating point.
    EXPECT_LT(y[0], y[1]);
    EXPECT_NEAR(y[1], y[2], 1e-4);
    EXPECT_GT(y[2], y[3]);
    EXPECT_NEAR(y[0], y[3], 1e-4);
    // Coins are listed from the greater z to the smaller. The spacing stays 2.5 across the border
    // between the two rows, so the rows form one arc and not two.
    for (std::size_t i = 1; i < z.size(); ++i)
        EXPECT_FLOAT_EQ(z[i - 1] - z[i], 2.5f);

    // Floating coins are flagged and laid at flight height.
    auto flying = Children(Children(Find(templates[1].get(), "CoinDisplays"))[0]);
    // 'c*' fills a single row of 5, which holds two coins at the 2.5 spacing.
    ASSERT_EQ(flying.size(), 2u);
    for (GameObject* coin : flying) {
        EXPECT_TRUE(coin->GetComponent<ItemInformation>()->heightItem);
        EXPECT_GT(coin->transform().localPosition().y, 20);
    }
}

TEST_F(SegmentBuilderTest, AlternativesAreHiddenInsteadsItsDisplayPointsAt) {
    GameObject* t = templates[0].get();
    GameObject* displays = Find(t, "Displays");
    // L%40/k: the key is an instead.
    auto* low = displays->FindChild("LowBarrier")->GetComponent<BarrierController>();
    ASSERT_TRUE(low->objectOther);
    // The alternative hangs under Insteads and not under its barrier, so hiding or moving the
    // barrier leaves it alone.
    EXPECT_EQ(low->objectOther->transform().parent(), Find(t, "Insteads"));
    EXPECT_EQ(low->objectOther->GetComponent<ItemInformation>()->typeItem, TypeItems::key);
    EXPECT_FALSE(low->objectOther->activeSelf());
    // A/S: a barrier in the barricade's place.
    auto* barricade = displays->FindChild("Barricade")->GetComponent<BarrierController>();
    ASSERT_TRUE(barricade->objectOther);
    // Here the alternative is a full barrier with its own controller, placed where the barricade
    // stands so that one can be shown for the other.
    EXPECT_NE(barricade->objectOther->GetComponent<BarrierController>(), nullptr);
    EXPECT_EQ(barricade->objectOther->transform().localPosition(),
              displays->FindChild("Barricade")->transform().localPosition());
    // H~/ccc: a coin group among the coin insteads, its coins the insteads.
    auto* high = displays->FindChild("HighBarrier")->GetComponent<BarrierController>();
    ASSERT_TRUE(high->objectOther);
    EXPECT_EQ(high->objectOther->transform().parent(), Find(t, "CoinInsteads"));
    // The link goes to the group, not to a coin, so a single reference covers the three coins of
    // 'ccc'.
    EXPECT_EQ(high->objectOther->transform().childCount(), 3);
    EXPECT_FALSE(high->objectOther->activeSelf());
}

// What the pool does with a template: an instance collects its displays and insteads, and its
// references point into the instance, not back into the template.
TEST_F(SegmentBuilderTest, AnInstanceCollectsItsOwnDisplaysAndInsteads) {
    GameObject* copy = engine::Instantiate(*templates[0].get());
    auto* info = copy->GetComponent<TerrainInformation>();
    // The lists checked below are read after GetStart, which does the collecting on the instance.
    info->GetStart();
    // Displays: train, moving train, two low barriers, high barrier, barricade, gate; 4 arc coins,
    // 2 coins along a low barrier; 2 tunnel markers. Insteads: the key, the slowing barrier and
    // three coins.
    EXPECT_EQ(info->listDisplays.size(), 15u);
    EXPECT_EQ(info->listInsteads.size(), 5u);
    EXPECT_EQ(info->listOriginPointDisplays.size(), info->listDisplays.size());
    for (const auto& d : info->listDisplays) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->GetComponent<BarrierController>() || d->GetComponent<ItemInformation>()) << d->name;
    }
    auto* low = copy->FindPath("Displays/LowBarrier")->GetComponent<BarrierController>();
    // The template has objects with the same names, so the pointers are compared: a link left on
    // the template would fail here.
    EXPECT_EQ(low->objectOther.get(), copy->FindPath("Insteads/Key"));
    auto* body = copy->FindPath("Displays/Train/TrainBody")->GetComponent<BarrierInformation>();
    EXPECT_EQ(body->parentBarrier.get(), copy->FindChild("Displays")->FindChild("Train"));
}

TEST(SceneCheckTest, ASceneNamingAMissingCodeIsLeftOut) {
    engine::World world;
    auto parsed = segments::ParseSegments(
        "segment A\n ran B\n rows\n . . .\n end\n"
        "segment B\n rows\n . c .\n end\n"
        "scene 0 city normal\n A B A\nend\n"
        "scene 1 desert normal\n A Q7 B\nend\n"
        "scene 2 bonus bonus\n B\nend\n"
        "scene 3 city normal\n A\nend\n",  // A's alternative is not in this scene
        "scenes.seg");
    // Q7 is a well-formed code, so parsing has nothing to report; the gap shows only when scenes
    // are compared with the templates.
    ASSERT_TRUE(parsed.errors.empty());
    segments::SegmentBuilder builder(world);
    std::vector<engine::Ref<GameObject>> templates;
    for (const auto& def : parsed.segments)
        templates.emplace_back(builder.Build(def));

    segments::SceneCheck check = segments::SegmentBuilder::CheckScenes(parsed.scenes, templates);
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_NE(check.errors[0].find("scenes.seg:13: scene 1"), std::string::npos) << check.errors[0];
    EXPECT_NE(check.errors[0].find("'Q7'"), std::string::npos) << check.errors[0];
    // The rejected scene keeps an empty place in the list, so a scene's number still works as its
    // index: scene 3 stays at position 3.
    ASSERT_EQ(check.listSceneTerrain.size(), 4u);
    EXPECT_EQ(check.listSceneTerrain[0].listTerrain, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(check.listSceneTerrain[1].listTerrain.empty());
    EXPECT_EQ(check.normalScenes, (std::vector<int>{0, 3}));
    EXPECT_EQ(check.bonusScenes, std::vector<int>{2});
    // Segment A names B under 'ran', and scene 3 does not contain B. That is a warning only, and
    // the scene stays among the normal ones; scene 0 has both codes and gives none.
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_NE(check.warnings[0].find("scene 3"), std::string::npos) << check.warnings[0];
}

}  // namespace
