// SampleScreens: the game's screens over the sample content, drawn offscreen at 1080 x 1920 with a canvas to build
// windows under, and the managers a benchmark's screens find, made as the game's wiring makes them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "player/UserManager.h"
#include "records/NetPlayerData.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"

namespace bench {

/// `Managers` are made after the tables, in order; the player store among them gets a level-50 player.
template <class... Managers>
struct SampleScreens {
    engine::testing::TestDriver driver;
    std::unique_ptr<engine::Renderer> renderer;
    engine::SceneObject* canvas = nullptr;

    /// `name` names the benchmark: its data folder and its failure lines.
    explicit SampleScreens(const char* name) : _name(name) {
        engine::Log::SetConsoleEnabled(false);
        engine::DataFolders::SetBase(std::filesystem::temp_directory_path() / ("bench_" + _name));
        ResourceManager::CreateInstance(ResourceManagerDef{std::string(CLIENT_SOURCE_DIR) + "/content"});
        AssetBundleManager::CreateInstance();
        AssetBundleManager::SetUseBundles(false);
        TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
        TableManager::Instance().Initialize();
        InstallScreenNotices();
        RegisterScreenKinds();
        test_support::MakeManagers<Managers...>();
        GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
        pools.StartRoutine(pools.CreateDynamicPool());
        if (!driver.RunUntil([&] { return pools.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60)) Fail("no UI pool");
        auto player = std::make_unique<NetPlayerData>();
        player->level = 50;
        UserManager::Instance().PlayerData = std::move(player);
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        renderer = engine::CreateRenderer(engine::RenderMode::OFFSCREEN_PNG, engine::kPortraitWidth,
                                          engine::kPortraitHeight);
        if (!renderer) Fail("no offscreen renderer");
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<engine::Canvas>();
    }

    /// One frame stepped and drawn offscreen.
    void Frame() {
        driver.Frame();
        renderer->Render(driver.App().Scenes());
    }

    /// A window built under the canvas (shown at once when `isActive`).
    UiBaseWindow* Window(const char* name, bool isActive = false) {
        return dynamic_cast<UiBaseWindow*>(UIManager::Instance().CreateWindowUI(name, &canvas->GetTransform(), isActive));
    }

    [[noreturn]] void Fail(const char* what) const {
        std::fprintf(stderr, "%s: %s\n", _name.c_str(), what);
        std::exit(1);
    }

private:
    std::string _name;
};

} // namespace bench
