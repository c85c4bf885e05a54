// A dressed character drawn offscreen: each layer's part art shows where its slot is, and the picture is written as
// a PNG (into $CLIENT_PICTURES when set, so the README's command keeps it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/WorldDraw.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/RenderTestSupport.h"
#include "world/view/CostumeUtil.h"

namespace {

// A variable that is set but empty counts as not set. In the fallback the picture goes into the
// caller's temporary folder, so that folder has to outlive the save.
std::filesystem::path PictureFolder(const render_test::TempDir& temp) {
    if (const char* folder = std::getenv("CLIENT_PICTURES"); folder && *folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }
    return temp / "";
}

class CostumePicture : public costume_world::CostumeWorldTest {};

// The whole path from outfit to pixels: layers are repacked into a skin, the skeleton is posed and
// meshed, and the application draws one frame into an offscreen picture.
TEST_F(CostumePicture, ADressedCharacterShowsEveryLayerOnItsSlot) {
    auto data = costume_world::SampleSkeleton("player_fighter");
    Entity* e = MakeCharacter(data);
    CostumeLayerHandler h;
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, GENDER_TYPE::FEMALE, JOB_TYPE::FIGHTER);
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::CHEST, "armor_1");
    h.EquipCostume(COSTUME_LAYER_TYPE::EQUIPMENT, COSTUME_EQUIP_TYPE::ONE_HAND, "sword_1");
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::HEAD, "c_hat_1");
    h.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::CAPE, "c_cape_1");
    Manager().ApplyClientCostume(Costume(*e), h);
    SkeletonController& controller = *e->GetComponent<SpineComponent>()->Skeleton();
    // Keep this order: the animation is chosen, the frame move poses the bones, and the mesh is
    // built from that pose.
    controller.PlayAnimation("1hd_idle", true, 0);
    controller.OnFrameMove(0, true);
    controller.UpdateMesh();

    auto renderer = render_test::Offscreen(360, 480);
    ASSERT_TRUE(renderer);
    // The callback holds the renderer by reference and runs during the frame, so the renderer must
    // still exist then.
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddWorldDraw(scenes, {{0, 0.95f}, 1.1f}, {}, renderer->Width(), renderer->Height(), list);
    });
    driver.App().SetRenderer(renderer.get());
    driver.Frame();
    render_test::TempDir temp;
    EXPECT_TRUE(renderer->SavePng((PictureFolder(temp) / "dressed_character.png").string()));
    render_test::Frame frame(*renderer);
    // The application was given a bare pointer, so it is taken back before the renderer is
    // destroyed at the end of the test.
    driver.App().SetRenderer(nullptr);
    // The picture has 360 x 480 = 172800 pixels, so about 3 percent must differ from opaque black.
    // This tells that a figure was drawn; the details are for the eye.
    EXPECT_GT(frame.CountDiffering({0, 0, 360, 480}, {0, 0, 0, 255}), 5000);
}

} // namespace
