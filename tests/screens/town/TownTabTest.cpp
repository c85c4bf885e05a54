// The town tab over a real town world: a HUD per character (none twice), the GUEST without a button, the trading
// agent's message, movement and the quick menu, chat bubbles that leave the shared chat line as it came, and the
// HUDs going back to the pool on removal, on the world's end and on the tab's close.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "player/chat/ChattingManager.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiTownHud.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/InfoComponent.h"
#include "world/events/TownEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/town/NpcContext.h"

using namespace ui_test;

namespace {

// The fixture opens the tab and builds a town world behind it, so a test can act from either side:
// on the world through events and GameManager, or on the tab through its click handlers. Results
// are read mainly from two independent places, the tab's lookup of HUDs by guid and the count of
// HUDs out of its pool. A HUD lost from one but not the other shows up as a difference between
// them. The checks follow events and clicks directly where the reaction is immediate, and after a
// few frames where a world starts or ends.
constexpr int64_t TownClientPid = 7001;

/// The town world without a game server: the connection stays up, so no reconnect sequence covers the screen.
class StayingConnection final : public WorldConnection {
public:
    NetConnectionStep ConnectionState() const override { return NetConnectionStep::ConnectedToConnector; }
    void Reconnect() override {}
};

class TownTabTest : public SharedUiTest {
protected:
    // The chat manager exists before the main scene loads, and the user store is filled before the
    // world is built, because the town definition is made from that store. A failed ASSERT here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        SharedUiTest::SetUp();
        ChattingManager::CreateInstance();
        LoadMainScene();
        UserManager& store = UserManager::Instance();
        store.PlayerTownId = 1;
        store.ActorId = 10000;
        store.Pid = TownClientPid;
        Player().name = "나";
        tab = Create<UiLobbyBodyTownWindow>(false, UiUtil::MainCanvas());
        ASSERT_NE(tab, nullptr);
        // As the lobby does it: the tab opens first, then the world is made, so its HUD events reach the tab.
        tab->Open();
        GameManager::Create({.connection = std::make_shared<StayingConnection>()})
            .PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
        // The tests count HUDs without running further frames, so the whole population has to have
        // arrived by the end of these three.
        driver.Frames(3);
        ASSERT_NE(GM::GetWorld(), nullptr);
    }
    void TearDown() override {
        // GameManager is missing if SetUp stopped before creating it, hence the check. The world
        // goes while the UI still stands. A test may already have destroyed the world, so this can
        // be the second call.
        if (!GameManager::IsNull()) GameManager::Instance().DestroyWorld();
        SharedUiTest::TearDown();
    }

    Entity* Npc(NPC_CATEGORY_TYPE category) const { return GM::GetContexts()->Npc().FindNpc(category); }
    Entity* Client() const { return GM::GetContexts()->Player().GetClient(); }
    // Counted by the pool and not by the tab's map, so a HUD that was spawned but never registered
    // is noticed.
    size_t PooledOut() const { return tab->HudPool()->SpawnedCount(); }
    /// A town line as the chat state hands it to its receivers.
    ChatInfo* TownLine(int64_t pid, std::string text, CHAT_CATEGORY category = CHAT_CATEGORY::TOWN) {
        // GetInstance() hands out a ChatInfo to fill in, while Instance() below is the manager
        // itself. The entry is returned so that a test can look at its text after the bubble has
        // been made.
        ChatInfo* chat = ChattingManager::GetInstance();
        chat->SetChatCategory(category).SetPid(pid).SetChatText(text);
        ChattingManager::Instance().AddChatInfo(chat, true);
        return chat;
    }

    UiLobbyBodyTownWindow* tab = nullptr;
};

TEST_F(TownTabTest, EveryCharacterGetsOneHudAndTheGuestNoButton) {
    // Seven NPCs with a category, one guest and the client's own character.
    EXPECT_EQ(tab->HudCount(), 9u);
    EXPECT_EQ(PooledOut(), 9u);
    for (NPC_CATEGORY_TYPE category : {NPC_CATEGORY_TYPE::BLACKSMITH, NPC_CATEGORY_TYPE::TRADING_AGENT,
                                       NPC_CATEGORY_TYPE::GODDESS}) {
        Entity* npc = Npc(category);
        ASSERT_NE(npc, nullptr);
        // The cast also checks the kind of HUD: an NPC must get a UiTownNpcHud, while the client
        // gets a UiTownPlayerHud.
        auto* hud = dynamic_cast<UiTownNpcHud*>(tab->FindHud(npc->Guid()));
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->ButtonNpc()->Owner().ActiveSelf());
        EXPECT_EQ(hud->Guid(), npc->Guid());
        EXPECT_EQ(hud->ClickCallbackCount(), 1u);
        EXPECT_EQ(hud->Owner().Parent(), &UiUtil::HudCanvas()->Owner());
        // At this scale 100 units of the HUD's own layout span one unit of the canvas it hangs
        // under.
        EXPECT_EQ(hud->GetTransform().LocalScale(), (engine::Vector3{0.01f, 0.01f, 0.01f}));
        EXPECT_NE(hud->FollowTarget(), nullptr);
    }
    // The guest is found by its trait, an NPC HUD with an inactive button. Of the 9 HUDs out, the
    // client's has no UiTownNpcHud and seven have a working button, which leaves one.
    int guests = 0;
    for (size_t i = 0; i < PooledOut(); ++i) {
        auto* hud = tab->HudPool()->Spawned(i)->GetComponent<UiTownNpcHud>();
        if (!hud || hud->ButtonNpc()->Owner().ActiveSelf()) continue;
        ++guests;
        EXPECT_EQ(hud->ClickCallbackCount(), 0u);
    }
    EXPECT_EQ(guests, 1) << "only the GUEST's HUD has no button";
    auto* mine = dynamic_cast<UiTownPlayerHud*>(tab->FindHud(Client()->Guid()));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->TextName()->Text(), "나");
    // The lookup two steps above still found this HUD by the client's guid, so the key lives in
    // the tab and not in the HUD.
    EXPECT_EQ(mine->Guid(), 0u) << "a player HUD keeps no guid";
}

TEST_F(TownTabTest, ARepeatedAddForAGuidIsIgnoredAndAnUnknownRemovalChangesNothing) {
    Entity* npc = Npc(NPC_CATEGORY_TYPE::ALCHEMIST);
    UiTownHud* first = tab->FindHud(npc->Guid());
    // The height and name differ from the first add on purpose; only the guid repeats. The same
    // pointer and an unchanged pool count together show that nothing was replaced or spawned on
    // the side.
    GameEventManager::Instance()
        .GetGameEvent<UiAddHudEvent>()
        .SetGuid(npc->Guid())
        .SetName("again")
        .SetActorType(ACTOR_TYPE::NPC)
        .SetHeight(100)
        .Notify();
    EXPECT_EQ(tab->FindHud(npc->Guid()), first);
    EXPECT_EQ(PooledOut(), 9u) << "no second copy left out of the pool's reach";
    GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(999999).Notify();
    EXPECT_EQ(tab->HudCount(), 9u);
    // A removal with a known guid takes the count from 9 to 8, which shows that the event does
    // reach the tab and that the unknown guid above was really ignored.
    GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(npc->Guid()).Notify();
    EXPECT_EQ(tab->FindHud(npc->Guid()), nullptr);
    EXPECT_EQ(PooledOut(), 8u);
}

TEST_F(TownTabTest, TheTradingAgentShowsNotReadyAndOpensNothing) {
    // Gives an empty string when the box was never made or is closed, so a missing message fails
    // the comparison instead of crashing.
    auto message = [] {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box->TextMessage()->Text() : std::string();
    };
    // The quick menu click comes first because it puts the marker up; without it the check that
    // opening a window hides the marker would prove nothing.
    tab->OnClickQuickMenu(static_cast<int32_t>(NPC_CATEGORY_TYPE::TRADING_AGENT));
    tab->OpenNpcWindow(NPC_CATEGORY_TYPE::TRADING_AGENT);
    EXPECT_EQ(message(), UiLobbyBodyTownWindow::NotReadyText);
    EXPECT_FALSE(tab->SelectedQuickButtonMarker()->Owner().ActiveSelf()) << "opening a window hides the marker";
    EXPECT_EQ(tab->CurrentPopupWindow(), nullptr);
    // Closed here so that the second check can only be met by a message the HUD's button raised.
    UiMessagePopupWindow::Instance()->Quit();
    // The same through its HUD's button.
    auto* hud = dynamic_cast<UiTownNpcHud*>(tab->FindHud(Npc(NPC_CATEGORY_TYPE::TRADING_AGENT)->Guid()));
    ASSERT_NE(hud, nullptr);
    hud->ButtonNpc()->OnClick().Invoke();
    EXPECT_EQ(message(), UiLobbyBodyTownWindow::NotReadyText);
    EXPECT_EQ(tab->CurrentPopupWindow(), nullptr);
    // Escape with no NPC window ever opened leaves the tab as it is.
    engine::Input::SetKey(engine::KeyCode::ESCAPE, true);
    driver.Frame();
    engine::Input::SetKey(engine::KeyCode::ESCAPE, false);
    EXPECT_TRUE(tab->IsOpen(true));
}

TEST_F(TownTabTest, MoveButtonsAndTheQuickMenuRaiseTheWorldsEventsAndPlaceTheMarker) {
    std::vector<std::string> heard;
    GameEventManager& events = GameEventManager::Instance();
    // Each event becomes a short word, with + for a press and - for a release, so pressing the
    // left button is heard as "left+". The two observers use different numbers in their keys to
    // stay apart.
    events.AddObserver<MoveActionEvent>(ObserverKey::Of(this, 1), MoveActionEvent::TypedNotifyCallback([&](MoveActionEvent& e) {
        heard.push_back(std::string(e.Direction == DIRECTION_TYPE::LEFT ? "left" : "right") + (e.IsPress ? "+" : "-"));
    }));
    events.AddObserver<TownPlayerMoveToNpcEvent>(ObserverKey::Of(this, 2),
                                                 TownPlayerMoveToNpcEvent::TypedNotifyCallback([&](TownPlayerMoveToNpcEvent& e) {
                                                     heard.push_back("to " + std::to_string(static_cast<int>(e.TargetNpc)));
                                                 }));
    tab->OnClickQuickMenu(static_cast<int32_t>(NPC_CATEGORY_TYPE::TAILOR));
    engine::RectTransform* marker = tab->SelectedQuickButtonMarker();
    EXPECT_TRUE(marker->Owner().ActiveSelf());
    // The marker is moved under the button it marks. The tailor's category has the value 3, which
    // is also the index of its quick button and the number in "to 3" below.
    EXPECT_EQ(marker->Owner().Parent(), &tab->QuickButton(3)->Owner());
    EXPECT_EQ(marker->LocalPosition(), (engine::Vector3{0, 0, 0}));
    tab->OnClickLeft(true);
    EXPECT_FALSE(marker->Owner().ActiveSelf()) << "walking by hand hides the marker";
    tab->OnClickLeft(false);
    tab->OnClickRight(true);
    tab->OnClickRight(false);
    // Comparing the whole list checks order and number too: a click that raised its event twice,
    // or a release that raised none, would fail.
    EXPECT_EQ(heard, (std::vector<std::string>{"to 3", "left+", "left-", "right+", "right-"}));
}

TEST_F(TownTabTest, ATownLineShowsBrokenInTheSpeakersBubbleAndTheChatEntryKeepsItsText) {
    // One syllable more than a bubble line holds, so the bubble's text must differ from the
    // entry's. With twelve or fewer the last check would pass even if the break were written into
    // the entry.
    const std::string text = "가나다라마바사아자차카타파";  // 13 syllables
    ChatInfo* line = TownLine(TownClientPid, text);
    UiTownHud* mine = tab->FindHud(Client()->Guid());
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->GroupChat()->ActiveSelf());
    EXPECT_EQ(mine->TextChat()->Text(), "가나다라마바사아자차카타\n파");
    EXPECT_EQ(line->ChatText, text) << "the chat lists show the line as it was sent";
}

// Each line differs from a valid one in a single point: the first has a sender no character stands
// for, the second has the client as sender but the wrong channel. All HUDs are searched, because a
// bubble over the wrong character would be just as wrong.
TEST_F(TownTabTest, LinesFromOutsideTheTownOrOfOtherChannelsShowNoBubble) {
    TownLine(4242, "not in town");
    TownLine(TownClientPid, "a guild line", CHAT_CATEGORY::GUILD);
    for (size_t i = 0; i < PooledOut(); ++i) {
        auto* hud = tab->HudPool()->Spawned(i)->GetComponent<UiTownHud>();
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->GroupChat()->ActiveSelf());
    }
}

TEST_F(TownTabTest, TheWorldsEndReturnsEveryHudAndTheClosedTabHearsNoMore) {
    GameManager::Instance().DestroyWorld();
    driver.Frame();
    EXPECT_EQ(tab->HudCount(), 0u);
    EXPECT_EQ(PooledOut(), 0u);
    tab->Quit();
    GameManager::Instance().PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    // The same number of frames brought nine HUDs in SetUp, so a count of zero means the tab is
    // not listening, not that the world is still starting.
    driver.Frames(3);
    EXPECT_EQ(PooledOut(), 0u) << "a closed tab draws no HUD";
}

TEST_F(TownTabTest, ClosingTheTabBeforeTheWorldGoesReturnsItsHuds) {
    // The lobby closes the tab first when a battle starts; the world's removals then reach nobody.
    tab->Quit();
    // The world is still running here and has removed nobody, so the HUDs can only have gone back
    // through the closing itself.
    EXPECT_EQ(tab->HudCount(), 0u);
    EXPECT_EQ(PooledOut(), 0u);
    GameManager::Instance().DestroyWorld();
    driver.Frame();
    // An entry kept over the close would point at a HUD that already went back to the pool, and
    // would block a new add for the same guid.
    tab->Open();
    EXPECT_EQ(tab->HudCount(), 0u) << "the next opening starts with an empty map";
}

} // namespace
