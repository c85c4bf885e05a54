// Pictures of a battle in progress with the battle window over it, drawn offscreen in portrait and landscape:
// the actors with their plates, damage numbers in flight, the skill buttons with a cooldown running. The PNGs go
// to <build>/screenshots/battle/ for people to look at; the checks are pixel statistics only.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenSize.h"
#include "records/NetProgressData.h"
#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "screens/battle/UiBattleWindow.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/RenderTestSupport.h"
#include "tests/support/SharedUiTestSupport.h"
#include "tests/support/StageBattleSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/driver/GM.h"
#include "world/view/RenderComponent.h"
#include "world/view/WorldDrawLayers.h"
#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

namespace {

namespace fs = std::filesystem;

struct Orientation {
    const char* name;
    int width;
    int height;
};

class BattlePicture : public stage_battle::StageBattleTest, public ::testing::WithParamInterface<Orientation> {
protected:
    void SetUp() override {
        const Orientation& o = GetParam();
        engine::ScreenSize::Set(o.width, o.height);
        StageBattleTest::SetUp();
        test_support::MakeManagers<CoroutineManager, AtlasManager, OrientationManager, UIManager, NotificationManager>();
        ui_test::InstallContentAtlases(&sprites);
        // A weak hitter, so that each monster takes several numbers before it falls.
        stage_battle::FighterStats weak;
        weak.atk = 40;
        UserManager& store = Store(0, BATTLE_TYPE::STAGE, weak);
        store.LastPid = 7001;
        // Four skills in the slots, so the buttons show icons and the automatic skills start cooldowns.
        const int64_t skills[4] = {10101, 10102, 10103, 10104};
        store.PlayerData->active_skill_idx_0 = skills[0];
        store.PlayerData->active_skill_idx_1 = skills[1];
        store.PlayerData->active_skill_idx_2 = skills[2];
        store.PlayerData->active_skill_idx_3 = skills[3];
        for (int64_t id : skills) {
            auto skill = std::make_unique<NetSkillData>();
            skill->attr_idx = static_cast<int32_t>(id);
            skill->level = 1;
            store.SkillDatas.push_back(std::move(skill));
        }
        Driver();
        RegisterScreenKinds();
        engine::SceneObject* rootObject = engine::SceneObject::Create("MainUi");
        root = rootObject->AddComponent<MainUiController>();
        UiUtil::SetMainUiControllerSource([this] { return root.Get(); });
        engine::RendererOptions options;
        options.sprites = &sprites;
        options.background = {0.18f, 0.22f, 0.30f, 1};
        renderer = engine::SdlRenderer::OpenOffscreen(o.width, o.height, options);
        ASSERT_NE(renderer, nullptr);
        folder = fs::path(CLIENT_BINARY_DIR) / "screenshots" / "battle";
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (UiBattleWindow* w = window.Get(); w && w->IsOpen(true)) w->Quit();
        driver.App().SetRenderer(nullptr);
        renderer.reset();
        UiUtil::SetMainUiControllerSource(nullptr);
        StageBattleTest::TearDown();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
    }

    /// One world tick and two frames, as the driver runs a 30-tick world at 60 frames a second.
    void Step() {
        Tick();
        driver.Frames(2);
    }

    engine::MemorySpriteSource sprites;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Ref<MainUiController> root;
    engine::Ref<UiBattleWindow> window;
    fs::path folder;
};

TEST_P(BattlePicture, MidBattle) {
    window = root->UiBattleWindow();
    ASSERT_NE(window.Get(), nullptr);
    window->Open();
    ASSERT_TRUE(driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600));
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    if (!client->HasComponent<AutoSkillComponent>()) client->AddComponent<AutoSkillComponent>();

    // Drawn as the client draws: the world through the stage camera, the plates through the HUD canvas the main
    // UI made, which looks through the same camera.
    auto* hudCanvas = root->HudCanvas()->Owner().GetComponent<engine::Canvas>();
    ASSERT_NE(hudCanvas, nullptr);
    ASSERT_EQ(hudCanvas->GetRenderMode(), engine::Canvas::RenderMode::WORLD_SPACE);
    const engine::ICameraProjection* projection = hudCanvas->WorldCamera();
    ASSERT_NE(projection, nullptr);
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddCameraWorldDraw(scenes, WorldDrawLayers(), renderer->Width(), renderer->Height(), list);
    });

    // Fight until numbers fly and a skill cools down, then stop on a frame with both on screen.
    bool coolingDown = false;
    for (int i = 0; i < 1800; ++i) {
        if (window->DamageGroupCount() > 1 && window->HudCount() > 1) {
            if (coolingDown) break;
            // The potions are used by hand: one press starts its cooldown.
            window->SkillButton(static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::HP))->OnClick();
        }
        Step();
        for (size_t slot = 0; slot < UiBattleWindow::SkillButtonCount; ++slot)
            coolingDown = coolingDown || window->SkillButton(slot)->CooldownTick() > 0;
    }
    for (int i = 0; i < 6; ++i) Step();
    EXPECT_GT(window->DamageGroupCount(), 0u) << "numbers are flying";
    const auto* render = client->GetComponent<RenderComponent>();
    const engine::Vector3 at = render->ThisTransform->Position();

    driver.App().SetRenderer(renderer.get());
    driver.Frame();
    driver.App().SetRenderer(nullptr);
    const fs::path file = folder / (std::string("battle_") + GetParam().name + ".png");
    EXPECT_TRUE(renderer->SavePng(file.string())) << file;

    const render_test::Frame frame(*renderer);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    EXPECT_GT(frame.CountDiffering({0, 0, w, h}, {46, 56, 77, 255}), static_cast<int>(w * h / 20))
        << "the world and the window are drawn";
    EXPECT_GT(window->HudCount(), 1u) << "the client and at least one monster carry plates";
    const UiBattleHud* plate = window->Hud(0);
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(plate->GetTransform().Position().x, at.x, 1e-3) << "the client's plate stands on the client";
    EXPECT_NEAR(plate->GetTransform().Position().y, at.y, 1e-3);
    const engine::Vector2 feet = projection->WorldToScreenPoint(at);
    EXPECT_GT(feet.x, 0) << "the client is on screen";
    EXPECT_LT(feet.x, w);
    EXPECT_GT(feet.y, 0);
    EXPECT_LT(feet.y, h);
}

INSTANTIATE_TEST_SUITE_P(Battle, BattlePicture,
                         ::testing::Values(Orientation{"portrait", 540, 960}, Orientation{"landscape", 960, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
