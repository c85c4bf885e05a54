// The town system's handling of other players' pushes: a job from the server that names none is refused before it
// picks a skeleton, and a player who is not in town leaves without effect.
#include <gtest/gtest.h>

#include "records/NetInfoRecords.h"
#include "player/UserManager.h"
#include "tests/support/CostumeWorldSupport.h"
#include "tests/support/LogCapture.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/TownEvents.h"
#include "world/town/TownSystem.h"

namespace {

class TownVisitors : public costume_world::CostumeWorldTest {};

TEST_F(TownVisitors, AJobOutOfRangeIsRefusedAndAStrangerLeavesWithoutEffect) {
    UserManager::Instance().PlayerTownId = 0; // no layout row: an empty street
    auto& town = contexts->GetSystems().CreateSystem<TownSystem>();
    NetGamePlayerInfo info;
    info.pid = 42;
    info.job_idx = 9;
    info.gender = 1;
    info.position = 600;
    LogCapture log;
    GameEventManager::Instance().GetGameEvent<TownPlayerEnterEvent>().SetPlayerInfo(&info).Notify();
    EXPECT_TRUE(log.Contains("has no job 9"));
    EXPECT_EQ(town.FindVisitor(42), nullptr);
    EXPECT_EQ(town.PlayerOrder(), TownSystem::FirstPlayerOrder) << "no render order is used up";
    GameEventManager::Instance().GetGameEvent<TownPlayerLeaveEvent>().SetPid(77).Notify();
    EXPECT_EQ(town.FindVisitor(77), nullptr);
}

} // namespace
