// The town tab inside the lobby: the footer's TOWN tab opens it and builds the town world behind it with the
// town's music; another tab destroys the world first, whose actors take their HUDs back, and then closes it.
#include <gtest/gtest.h>

#include "core/audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/LobbyTestSupport.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "player/chat/ChattingManager.h"

namespace {

class TownLobbyTabTest : public lobby_test::LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, ChattingManager>();
    }
};

TEST_F(TownLobbyTabTest, TheTownTabRunsTheTownWorldWithItsHudsAndMusicUntilAnotherTabIsChosen) {
    UserManager::Instance().PlayerTownId = 1;
    UiLobbyWindow& lobby = OpenLobby();
    lobby.SetBodyWindowTab(UiLobbyWindow::TAB_TYPE::TOWN);
    SettleWorld();
    auto* town = dynamic_cast<UiLobbyBodyTownWindow*>(lobby.GetCurrentBodyWindow());
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town, Root().UiLobbyBodyTownWindow());
    EXPECT_TRUE(town->IsOpen(false));
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::TOWN);
    EXPECT_EQ(town->HudCount(), 9u) << "seven NPCs, the guest and the client";
    const engine::AudioClipPtr& music = SoundManager::Instance().MusicChannel()->Clip();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Name(), "bgm_town") << "the town row's music";

    lobby.SetBodyWindowTab(UiLobbyWindow::TAB_TYPE::STAGE);
    SettleWorld();
    EXPECT_FALSE(town->IsOpen(false));
    EXPECT_EQ(town->HudCount(), 0u);
    EXPECT_EQ(town->HudPool()->SpawnedCount(), 0u) << "every HUD is back in the tab's pool";
}

} // namespace
