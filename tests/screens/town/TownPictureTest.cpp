// Pictures of the lobby's town tab, drawn offscreen in portrait and landscape: the street with its NPCs and their
// name plates, the client with its guild line saying something in a bubble, the move buttons and the unfolded quick
// menu. The PNGs go to <build>/screenshots/town/ for people to look at; the checks are placements and pixel counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "data/costume/CostumeLayerHandler.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/CameraWorldDraw.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenSize.h"
#include "player/chat/ChattingManager.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiTownHud.h"
#include "screens/town/UiTownMenuExpand.h"
#include "tests/support/LobbyTestSupport.h"
#include "tests/support/RenderTestSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/view/CostumeUtil.h"
#include "world/view/RenderComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"
#include "world/view/WorldDrawLayers.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

namespace fs = std::filesystem;

struct TownOrientation {
    const char* name;
    int width;
    int height;
};

constexpr int64_t ClientPid = 7001;

/// The lobby over a town world that runs on the test driver's clock, so the street ticks, poses and is drawn.
class TownPicture : public ui_test::SharedUiTest, public ::testing::WithParamInterface<TownOrientation> {
protected:
    void SetUp() override {
        engine::ScreenSize::Set(GetParam().width, GetParam().height);
        SharedUiTest::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, ChattingManager>();
        ui_test::InstallContentAtlases(&sprites);
        DelayActionManager::Instance().Initialize();
        GameManagerDef def;
        def.random = std::make_shared<SeededRandomSource>(7);
        def.connection = std::make_shared<lobby_test::SteadyConnection>();
        GameManager::Create(std::move(def));
        UserManager& store = UserManager::Instance();
        store.Pid = ClientPid;
        store.ActorId = 10000;
        store.JobType = JOB_TYPE::FIGHTER;
        store.PlayerTownId = 1;
        Player().pid = ClientPid;
        Player().level = 10;
        Player().name = "모험가";
        Player().guild_mark = 2;
        Player().guild_name = "새벽별";
        engine::RendererOptions options;
        options.sprites = &sprites;
        options.background = {0.18f, 0.22f, 0.30f, 1};
        renderer = engine::SdlRenderer::OpenOffscreen(GetParam().width, GetParam().height, options);
        ASSERT_NE(renderer, nullptr);
        folder = fs::path(CLIENT_BINARY_DIR) / "screenshots" / "town";
        fs::create_directories(folder);
    }
    void TearDown() override {
        driver.App().SetRenderer(nullptr);
        renderer.reset();
        GameEventManager::Instance().Clear();
        if (!GameManager::IsNull()) GameManager::Instance().DestroyWorld();
        DelayActionManager::Instance().Clear();
        GameEventManager::Instance().Clear();
        SharedUiTest::TearDown();
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
    }
    void SettleWorld() { driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600); }

    engine::MemorySpriteSource sprites;
    std::unique_ptr<engine::SdlRenderer> renderer;
    fs::path folder;
};

TEST_P(TownPicture, TheTownTabWithNpcPlatesAndAChatBubble) {
    MainUiController& root = LoadMainScene();
    SettleWorld();
    UiLobbyWindow& lobby = *root.UiLobbyWindow();
    lobby.SetBodyWindowTab(UiLobbyWindow::TAB_TYPE::TOWN);
    SettleWorld();
    auto* town = dynamic_cast<UiLobbyBodyTownWindow*>(lobby.GetCurrentBodyWindow());
    ASSERT_NE(town, nullptr);

    // The client walks to the middle of the street, between the fortune teller and the guest.
    Entity* me = GM::GetContexts()->Player().GetClient();
    ASSERT_NE(me, nullptr);
    me->GetComponent<TransformComponent>()->Initialize({1700, 0});
    // Dressed here: the town does not dress the client yet.
    CostumeLayerHandler look;
    CostumeUtil::SetCostumeLayerHandler(look, std::span<const NetBagData>{}, GENDER_TYPE::FEMALE, JOB_TYPE::FIGHTER);
    look.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::CHEST, "c_outfit_3");
    look.EquipCostume(COSTUME_LAYER_TYPE::COSTUME, COSTUME_EQUIP_TYPE::HAIR, "c_hair_3");
    VisualCostumeManager::Instance().ApplyClientCostume(*me->GetComponent<VisualCostumeComponent>(), look);
    for (int i = 0; i < 6; ++i) driver.Frame(1.0 / 30.0);

    ChatInfo* line = ChattingManager::GetInstance();
    line->SetChatCategory(CHAT_CATEGORY::TOWN).SetPid(ClientPid).SetNickName(Player().name).SetChatText("안녕하세요! 오늘 같이 사냥 가실 분?");
    ChattingManager::Instance().AddChatInfo(line, true);
    UiTownHud* speaker = town->FindHud(me->Guid());
    ASSERT_NE(speaker, nullptr);
    ASSERT_TRUE(speaker->GroupChat()->ActiveSelf());
    if (auto* menu = town->Owner().Find("quickMenu")->GetComponent<UiTownMenuExpand>())
        menu->SetState(UiTownMenuExpand::STATE_TYPE::EXPAND);

    // Drawn as the client draws: the street through the town camera, the plates through the HUD canvas the main
    // UI made, which looks through the same camera.
    const engine::Vector3 at = me->GetComponent<RenderComponent>()->ThisTransform->Position();
    auto* hudCanvas = root.HudCanvas()->Owner().GetComponent<engine::Canvas>();
    ASSERT_NE(hudCanvas, nullptr);
    ASSERT_EQ(hudCanvas->GetRenderMode(), engine::Canvas::RenderMode::WORLD_SPACE);
    ASSERT_NE(hudCanvas->WorldCamera(), nullptr);
    renderer->SetWorldDrawSource([&](engine::SceneRuntime& scenes, engine::DrawList& list) {
        engine::AddCameraWorldDraw(scenes, WorldDrawLayers(), renderer->Width(), renderer->Height(), list);
    });
    driver.Frame(1.0 / 30.0);
    driver.App().SetRenderer(renderer.get());
    driver.Frame(1.0 / 60.0);
    driver.App().SetRenderer(nullptr);
    const fs::path file = folder / (std::string("town_") + GetParam().name + ".png");
    EXPECT_TRUE(renderer->SavePng(file.string())) << file;

    EXPECT_TRUE(speaker->GroupChat()->ActiveSelf()) << "the bubble is still up when the picture is taken";
    EXPECT_EQ(speaker->TextChat()->Text(), "안녕하세요! 오늘 같이\n 사냥 가실 분?");
    EXPECT_NEAR(speaker->GetTransform().Position().x, at.x, 1e-3) << "the client's plate stands on the client";
    const render_test::Frame frame(*renderer);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    EXPECT_GT(frame.CountDiffering({0, 0, w, h}, {46, 56, 77, 255}), static_cast<int>(w * h / 20))
        << "the street and the tab are drawn";
}

INSTANTIATE_TEST_SUITE_P(Town, TownPicture,
                         ::testing::Values(TownOrientation{"portrait", 540, 960}, TownOrientation{"landscape", 960, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
