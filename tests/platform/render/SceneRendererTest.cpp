// Gathering the 3D scene from objects: world matrices through parents, inactive objects and
// disabled renderers left out, layers carried, cameras in depth order.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneComponents.h"
#include "platform/render/SceneRenderer.h"

using namespace engine;
using namespace render;

// Three objects under one parent share a mesh and material, so only the active flag and the
// renderer's enabled flag can tell them apart; one of the three must come through.
TEST(SceneRendererTest, GathersVisibleMeshesWithTheirWorldPlacement) {
    World world;
    NullRenderer renderer;
    auto cube = MakeMeshAsset(MeshData::Box({1, 1, 1}));
    auto material = std::make_shared<Material>();
    GameObject* track = CreateObject("Track");
    track->transform().SetLocalPosition({0, 0, 50});
    GameObject* a = CreateObject("Barrier", track);
    a->transform().SetLocalPosition({5, 0, 0});
    a->layer = 10;
    auto* ra = a->AddComponent<MeshRenderer>();
    ra->mesh = cube;
    ra->material = material;
    GameObject* hidden = CreateObject("Hidden", track);
    // The two ways out are tried separately: here the object is inactive while its renderer stays
    // enabled, and below the object stays active while its renderer is disabled.
    hidden->SetActive(false);
    auto* rh = hidden->AddComponent<MeshRenderer>();
    rh->mesh = cube;
    rh->material = material;
    GameObject* off = CreateObject("Off", track);
    auto* ro = off->AddComponent<MeshRenderer>();
    ro->mesh = cube;
    ro->material = material;
    ro->SetEnabled(false);
    GameObject* far = CreateObject("FarCamera");
    far->AddComponent<SceneCamera>()->depth = 2;
    GameObject* near = CreateObject("MainCamera");
    near->AddComponent<SceneCamera>()->depth = -1;

    SceneRenderer scene(&renderer);
    renderer.BeginFrame(480, 800);
    scene.Draw(world);
    renderer.EndFrame();
    ASSERT_EQ(scene.items().size(), 1u);
    // Mapping the origin reads out the translation: x = 5 comes from the child and z = 50 from its
    // parent, so a matrix built from the local position alone would give z = 0.
    Vec3 p = scene.items()[0].world.TransformPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.z, 50);
    EXPECT_EQ(scene.items()[0].layer, 10);
    EXPECT_EQ(renderer.Stats().items, 2);  // one item, seen by two cameras
    EXPECT_NE(cube->gpu, nullptr);         // uploaded once, on first draw
}

// A game booted twice in one process draws through a second renderer, whose GL context has none
// of the first one's objects: shared meshes, distant meshes and pictures are made again for it.
TEST(SceneRendererTest, SharedAssetsAreMadeAgainForAnotherRenderer) {
    // The world and the assets live outside the loop while each pass destroys its renderer, so the
    // second pass meets assets that still hold what the first one uploaded.
    World world;
    auto row = std::make_shared<MeshAsset>(MeshData::Box({1, 1, 1}));
    row->distant = MakeMeshAsset(MeshData::Quad({1, 1}));
    row->distantFrom = 50;
    auto picture = std::make_shared<TextureAsset>();
    picture->image = Image(4, 2, 4);
    picture->options.filter = TextureFilter::mipmapped;
    auto material = std::make_shared<Material>();
    material->picture = picture;
    GameObject* go = CreateObject("Rails");
    // At 10 the rails are nearer than distantFrom, yet the item must still carry both meshes:
    // gathering only passes them on, and SceneBatcher::Build picks one by distance.
    go->transform().SetLocalPosition({0, 0, 10});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = row;
    mr->material = material;
    CreateObject("MainCamera")->AddComponent<SceneCamera>();

    const Mesh* firstMesh = nullptr;
    const Texture* firstTexture = nullptr;
    for (int boot = 0; boot < 2; ++boot) {
        NullRenderer renderer;
        SceneRenderer scene(&renderer);
        renderer.BeginFrame(480, 800);
        scene.Draw(world);
        renderer.EndFrame();
        ASSERT_EQ(scene.items().size(), 1u);
        const DrawItem& item = scene.items()[0];
        EXPECT_EQ(item.mesh, row->gpu.get());
        EXPECT_EQ(item.distant, row->distant->gpu.get());
        EXPECT_EQ(item.distantFrom, 50);
        // The test sets only the picture; drawing is what points the material's texture at the
        // picture's uploaded one.
        ASSERT_NE(material->texture, nullptr);
        EXPECT_EQ(material->texture, picture->gpu.get());
        EXPECT_EQ(material->texture->width(), 4);
        if (boot == 0) {
            firstMesh = item.mesh;
            firstTexture = material->texture;
            scene.Draw(world);
            EXPECT_EQ(scene.items()[0].mesh, firstMesh) << "one renderer uploads once";
        } else {
            // The maker's serial is compared, not the addresses: a new mesh or texture may land
            // where a freed one was, so equal pointers would prove nothing.
            EXPECT_EQ(row->gpuMadeBy, renderer.serial());
            EXPECT_EQ(picture->gpuMadeBy, renderer.serial());
        }
    }
    // What these pointed to may be gone by now, so they are only tested against null and must not
    // be dereferenced.
    EXPECT_NE(firstMesh, nullptr);
    EXPECT_NE(firstTexture, nullptr);
}
