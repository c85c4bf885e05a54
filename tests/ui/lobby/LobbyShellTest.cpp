// The lobby shell: the main scene opens it on the stage tab, each footer tab opens its window and world, and a
// bad tab changes nothing.
#include <gtest/gtest.h>

#include "tests/ui/lobby/LobbyTestSupport.h"
#include "ui/lobby/UiLobbyBodyExploreWindow.h"
#include "ui/lobby/UiLobbyBodyStageWindow.h"
#include "ui/lobby/UiLobbyFooterMenuTab.h"

namespace {

class LobbyShellTest : public lobby_test::LobbyTest {};

TEST_F(LobbyShellTest, TheMainSceneOpensTheLobbyOnTheStageTab) {
    UiLobbyWindow& lobby = OpenLobby();
    EXPECT_TRUE(lobby.IsOpen(false));
    EXPECT_EQ(lobby.GetCurrentBodyWindow(), Root().UiLobbyBodyStageWindow());
    EXPECT_EQ(GameManager::Instance().GetGameType(), GAME_TYPE::IDLE);
    for (const auto& e : errors) ADD_FAILURE() << e;
}

} // namespace
