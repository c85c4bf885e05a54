// The battle window over a real battle world: the sample content, a driver whose tick clock the test moves by
// hand, the fighter's player store, and the window made from its template as the main UI controller makes it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScreenSize.h"
#include "screens/battle/UiBattleWindow.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/StageBattleSupport.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiComponentKinds.h"
#include "world/driver/GM.h"
#include "core/atlas/AtlasManager.h"
#include "core/platform/OrientationManager.h"
#include "player/notify/NotificationManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"

namespace battle_ui {

class BattleWindowTest : public stage_battle::StageBattleTest {
protected:
    void SetUp() override {
        engine::ScreenSize::Set(1080, 1920);
        StageBattleTest::SetUp();
        // What the battle screen finds besides the world's managers.
        test_support::MakeManagers<CoroutineManager, AtlasManager, OrientationManager, UIManager, TutorialManager,
                                   NotificationManager>();
        Store(0, BATTLE_TYPE::STAGE);
        UserManager::Instance().LastPid = 7001;
        Driver();
        RegisterScreenKinds();
        RegisterWindowKind<UiBattleWindow>();
        UiBaseWindow* made = UIManager::Instance().CreateWindowUI("UiBattleWindow", nullptr, false);
        window = dynamic_cast<UiBattleWindow*>(made);
        ASSERT_NE(window, nullptr) << "the window template builds";
    }
    void TearDown() override {
        if (UiBattleWindow* w = window.Get(); w && w->IsOpen(true)) w->Quit();
        StageBattleTest::TearDown();
    }

    /// Opens the window and runs frames until its battle world stands.
    void OpenBattle() {
        window->Open();
        ASSERT_TRUE(driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600))
            << "the battle world is built";
    }
    /// The copies of the window's pool that are out and named `name`.
    size_t OutCopies(std::string_view name) const {
        size_t n = 0;
        engine::SpawnPool* pool = window->Pool();
        for (size_t i = 0; pool && i < pool->SpawnedCount(); ++i) n += pool->Spawned(i)->Name() == name;
        return n;
    }

    engine::Ref<UiBattleWindow> window;
};

} // namespace battle_ui
