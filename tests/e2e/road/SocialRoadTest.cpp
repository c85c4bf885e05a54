// End to end: the real client headless against the development server, with a second player on a raw
// connection: the client creates a guild through the creation popup, the other player joins it, the client's
// management popup appoints and then bans them; they become friends through the friend screens and greet; and
// the chat tab shows a world line, a guild line and a whisper, each within a second of being sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/render/RendererFactory.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenSize.h"
#include "net/NetManager.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/social/FriendUtil.h"
#include "player/social/GuildHandler.h"
#include "screens/chat/UiChatCellController.h"
#include "screens/chat/UiLobbyBodyChattingWindow.h"
#include "screens/friend/UiFriendManagementPopupWindow.h"
#include "screens/friend/UiFriendPopupWindow.h"
#include "screens/guild/UiGuildCreatePopupWindow.h"
#include "screens/guild/UiGuildListWindow.h"
#include "screens/guild/UiGuildManagePopups.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "screens/guild/UiGuildWindow.h"
#include "screens/lobby/UiLobbyBodyExploreWindow.h"
#include "screens/lobby/UiLobbyWindow.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "tests/e2e/net/RawPlayer.h"
#include "tests/e2e/road/RoadSetup.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/util/UiUtil.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace road;
using e2e::RawPlayer;

// Ends in a slash, so a control's name is appended directly; the popup sits below the title
// screen's own path in `kTitle`.
const std::string kSocialCreate = kTitle + "UiTitleCreateCharacterPopupwindow/rootLayout/";

// The helpers build on one another: `LogIn` makes the driver, the probe and the renderer,
// `GrantDiamonds` needs the connection and store that login leaves behind, and `Root` needs the
// main scene. `server`, `tmp` and `evidence` come from the base fixture, which `SetUp` prepares.
class SocialRoad : public RoadTest {
protected:
    void SetUp() override {
        framePause = std::chrono::milliseconds(2);
        PrepareRoadAndPictures("social_e2e", "social");
    }
    void TearDown() override {
        // The second player is connected to the base fixture's server, so that connection is
        // dropped before the base tear-down runs.
        other.reset();
        // The screen size is static and outlives the test. `driver` is still null when set-up
        // failed or the login never began, and then there is no size to put back.
        if (driver) engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        RoadTest::TearDown();
    }
    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }
    // A missing title manager counts as "not in this state", so the check can be polled while
    // scenes change.
    bool InState(TitleSceneManager::STATE_TYPE state) { return Title() && Title()->CurrentState() == state; }
    UserManager& Store() { return UserManager::Instance(); }
    // Dereferences without a check: call it once the main scene has its controller, which the last
    // wait in `LogIn` establishes.
    MainUiController& Root() { return *UiUtil::GetMainUiController(); }
    /// The client on a new device: terms, guest login, a new character, the lobby.
    void LogIn() {
        using STATE = TitleSceneManager::STATE_TYPE;
        // The order matters: the probe holds on to the driver, and the game must be wired into the
        // driver's app before the intro scene loads.
        driver = std::make_unique<engine::testing::TestDriver>();
        probe = std::make_unique<engine::testing::UiProbe>(*driver);
        WireRoadGame(driver->App(), tmp);
        renderer = engine::SdlRenderer::OpenOffscreen(engine::kPortraitWidth, engine::kPortraitHeight, DrawOptions());
        engine::ScreenSize::Set(engine::kPortraitWidth, engine::kPortraitHeight);
        SceneController::LoadScene(SceneController::SCENE_TYPE::IntroScene);
        ASSERT_TRUE(Run([&] { return probe->IsShown(kTerms + "_toggleTermsOfUse"); }, 30s)) << "no terms popup";
        ASSERT_TRUE(probe->Tap(kTerms + "_togglePrivacy")) << probe->LastError();
        // The second of the two consents. No further button is pressed after it; the login panel
        // has to follow by itself.
        ASSERT_TRUE(probe->Tap(kTerms + "_toggleTermsOfUse")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return InState(STATE::BIND_PLATFORM) && Title()->IsLoginPanelShown(); }));
        ASSERT_TRUE(probe->Tap(kTitle + "_rectLogin/buttonGuestLogin")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return probe->IsShown(kSocialCreate + "buttonCreateCharacter"); }, 20s));
        ASSERT_TRUE(probe->Tap(kSocialCreate + "buttonCreateCharacter")) << probe->LastError();
        ASSERT_TRUE(Run([&] { return OnlineManager::Instance().IsLogin() && InState(STATE::COMPLETE); }, 20s));
        // Written to the client's copy after login and before the tap that leads into the lobby,
        // so the lobby opens with both steps already at -1.
        Store().PlayerData->tutorial_step_0 = Store().PlayerData->tutorial_step_1 = -1;
        ASSERT_TRUE(probe->Tap(kTitle + "_touchPress")) << probe->LastError();
        // The null test comes first because the controller does not exist until the main scene is
        // up; `Root()` would dereference null before that.
        ASSERT_TRUE(Run([&] { return UiUtil::GetMainUiController() && Root().UiLobbyWindow()->IsOpen(false); }, 30s));
    }
    /// Diamonds for the guild's price, given on the server and read back with a fresh snapshot.
    void GrantDiamonds(int amount) {
        NetManager& net = NetManager::Instance();
        // Gives the short name its route prefix, so it has to precede the `Send` that uses
        // "grant".
        net.AddPacketDest("grant", "data.devHandler.");
        bool granted = false;
        net.Send("grant", NetJson{{"rewards", NetJson::array({{{"type", 3}, {"idx", 0}, {"amount", amount}}})}},
                 [&](const NetReply&) { granted = true; });
        ASSERT_TRUE(Run([&] { return granted; }, 10s));
        Store().PlayerData->save_count = -1;
        OnlineManager::Instance().OnDataRefresh();
        ASSERT_TRUE(Run([&] { return Store().PlayerData && Store().PlayerData->diamond >= amount; }, 20s));
    }
    /// The time `shown` takes to hold, frame by frame.
    std::chrono::milliseconds Within(const std::function<bool()>& shown) {
        // The clock starts when this is called, so call it directly after the send. The 5 s limit
        // is wider than the 1 s the callers demand: a line arriving after 2 s is reported as about
        // 2000 ms, while one that never arrives fails here as well as in the caller's comparison.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Run(shown, 5s));
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    static bool ListHas(UiChatCellController* list, const std::string& text) {
        // A null list or a null line counts as no match, so this can be polled before the list is
        // filled. The text is matched as a substring, so anything around it in the line does no
        // harm.
        if (!list) return false;
        for (int i = 0; i < list->GetDataCount(); ++i)
            if (const ChatInfo* line = list->Line(i); line && line->ChatText.find(text) != std::string::npos) return true;
        return false;
    }
    void Confirm() {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        // The question may open some frames after the click that raises it, hence the wait before
        // pressing OK.
        ASSERT_TRUE(box && Run([&] { return box->IsOpen(false); }, 3s)) << "no question asked";
        box->OnClickOk();
    }

    std::unique_ptr<RawPlayer> other;
};

// The blocks run in order and lean on each other: the guild founded first is the one joined, and
// its channel later carries the guild line, while `other` stays connected throughout.
TEST_F(SocialRoad, TwoPlayersShareAGuildBecomeFriendsAndChat) {
    LogIn();
    GrantDiamonds(1000);
    // At most four digits: process 48213 gives "8213", so the player is "동료8213" and the guild
    // "길8213". The tag also marks the chat lines, which keeps the searches from matching other
    // text.
    const std::string tag = std::to_string(::getpid() % 10000);
    other = std::make_unique<RawPlayer>(server->ConnectorPort(), "동료" + tag);
    const int64_t me = Store().Pid;

    UiGuildWindow* guild = nullptr;
    {
        SCOPED_TRACE("the guild is created through the creation popup and the window shows its overview");
        Root().UiLobbyWindow()->SetBodyWindowTab(UiLobbyTabType::EXPLORE);
        UiLobbyBodyExploreWindow* explore = Root().UiLobbyBodyExploreWindow();
        ASSERT_TRUE(explore && explore->IsOpen(false));
        // The slot is found by its type rather than its position, so reordering the explore tab
        // does not break the test.
        for (UiExploerSlot* slot : explore->Slots())
            if (slot->CurrentExploreState() == EXPLOER_TYPE::GUILD) explore->OnClickButton(slot);
        guild = dynamic_cast<UiGuildWindow*>(Root().WindowByKey("UiGuildWindow"));
        ASSERT_TRUE(guild && guild->IsOpen(false)) << "the explore tab's guild slot opens the guild window";
        // A player with no guild gets the list view, and that is where the create button used next
        // lives.
        ASSERT_EQ(guild->CurrentState(), UiGuildWindow::GUILD_STATE::NONE);
        guild->ListWindow()->OnClickCreateGuild();
        UiGuildCreatePopupWindow* create = Root().UiGuildCreatePopupWindow();
        create->NameInput()->SetText("길" + tag);
        create->OnClickGuildCreate();
        ASSERT_TRUE(Run([&] { return guild->CurrentState() == UiGuildWindow::GUILD_STATE::INGUILD; }, 10s));
        // A second wait, because the state can change before the overview has its data. The one
        // member of 30 is the founder.
        ASSERT_TRUE(Run([&] { return guild->OverviewWindow()->CountLabel()->Text() == "1/30 명"; }, 10s));
        // 1000 granted less the guild's price of 300; the sum also relies on a new character
        // starting with no diamonds.
        EXPECT_EQ(Store().PlayerData->diamond, 700);
        renderer->Render(engine::SceneRuntime::Current());
        EXPECT_TRUE(renderer->SavePng((evidence / "guild-created.png").string()));
    }
    const int64_t guildId = Store().PlayerData->guild_id;
    {
        SCOPED_TRACE("the other player joins; the master appoints them and then bans them");
        RawPlayer::Expect(other->Request("guild.guildHandler.joinGuild",
                                         {{"guildId", guildId}, {"invitationJoin", 0}, {"applicationJoinMessage", ""}}));
        // The join happened on the other connection, so the overview is told to load its data
        // again before two members are expected.
        guild->OverviewWindow()->InitilizeGuildData();
        ASSERT_TRUE(Run([&] { return guild->OverviewWindow()->Controller()->GetDataCount() == 2; }, 10s));
        EXPECT_EQ(guild->OverviewWindow()->Controller()->Member(0)->pid, me) << "the master first";
        guild->OverviewWindow()->OnClickManagementContext();
        UiGuildApprovePopupWindow* appoint = UiGuildApprovePopupWindow::Instance();
        // The lookup returns null for someone who is not a member, so it is checked before being
        // dereferenced for the popup.
        ASSERT_NE(Store().GetGuildHandler().FindGuildPlayer(other->pid), nullptr);
        appoint->SetPlayerInfo(*Store().GetGuildHandler().FindGuildPlayer(other->pid));
        appoint->Open();
        ASSERT_TRUE(appoint->IsOpen(true));
        appoint->OnClickApprove();
        Confirm();
        // The popup closing marks the end of the appointment; the role is read after that, not
        // straight after the click.
        ASSERT_TRUE(Run([&] { return !appoint->IsOpen(true); }, 10s));
        EXPECT_EQ(Store().GetGuildHandler().FindGuildPlayer(other->pid)->guild_role, 1);
        UiGuildBanPopupWindow* ban = UiGuildBanPopupWindow::Instance();
        // Looked up again rather than reused, so the ban popup gets the member as they stand after
        // the appointment. Unlike the appointment, the ban goes through without a `Confirm`.
        ban->SetPlayerInfo(*Store().GetGuildHandler().FindGuildPlayer(other->pid));
        ban->Open();
        ban->OnClickBanPlayer();
        ASSERT_TRUE(Run([&] { return !ban->IsOpen(true); }, 10s));
        EXPECT_EQ(Store().GetGuildHandler().FindGuildPlayer(other->pid), nullptr);
        // The banned player's own connection must receive the notice too, which shows the ban took
        // effect beyond this client's store.
        EXPECT_TRUE(other->Next("banResultFromGuild").has_value());
        UiGuildManagePopupWindow::Instance()->Quit();
        guild->Quit();
    }
    {
        SCOPED_TRACE("friendship through the search tab, accepted by the other player, and a greeting");
        auto* friends = dynamic_cast<UiFriendPopupWindow*>(Root().WindowByKey("UiFriendPopupWindow"));
        friends->Open();
        friends->OnClickAddFriend();
        UiFriendInviteWindow* invite = Root().UiFriendManagementPopupWindow()->InviteWindow();
        // Must be the exact name `other` was created with, since the search goes by name while the
        // request below goes by pid.
        invite->NameInput()->SetText("동료" + tag);
        invite->OnClickSearch();
        ASSERT_TRUE(Run([&] { return !invite->Slots().empty(); }, 10s));
        invite->SendRequestFriend(other->pid);
        ASSERT_TRUE(Run([&] { return FriendUtil::IsFollowOrRequest(other->pid); }, 10s));
        // A request in the opposite direction serves as the acceptance: with both sides having
        // asked, the two become friends.
        RawPlayer::Expect(other->Request("data.friendHandler.requestFriend", {{"friendPid", me}}));
        Root().UiFriendManagementPopupWindow()->Quit();
        friends->Quit();
        driver->Frames(31, 1.0);
        friends->Open();
        ASSERT_TRUE(Run([&] { return FriendUtil::IsFriend(other->pid) && !friends->Slots().empty(); }, 10s));
        // The balance is compared with its earlier value, so neither the starting amount nor the
        // size of the reward is fixed here.
        const int64_t before = Store().PlayerData->friend_coin;
        friends->OnClickAllHeart();
        ASSERT_TRUE(Run([&] { return Store().PlayerData->friend_coin > before; }, 10s));
        EXPECT_EQ(friends->PointLabel()->Text(), std::to_string(Store().PlayerData->friend_coin));
        renderer->Render(engine::SceneRuntime::Current());
        EXPECT_TRUE(renderer->SavePng((evidence / "friend-greeted.png").string()));
        friends->Quit();
    }
    {
        SCOPED_TRACE("a world line, a guild line and a whisper, each shown within a second");
        Root().UiLobbyWindow()->SetBodyWindowTab(UiLobbyTabType::CHAT);
        auto* chat = dynamic_cast<UiLobbyBodyChattingWindow*>(Root().WindowByKey("UiLobbyBodyChattingWindow"));
        ASSERT_TRUE(chat && chat->IsOpen(false)) << "the footer's chat tab opens it";
        // The channel is assigned some time after the tab opens; a line submitted while the index
        // is still invalid would have no channel to go to.
        ASSERT_TRUE(Run([&] { return chat->Channel().ChannelIndex != ChatUtil::INVAILD_CHANNEL_INDEX; }, 10s));
        chat->Input()->SetText("모두 안녕" + tag);
        chat->OnSubmitChatting();
        EXPECT_LT(Within([&] { return ListHas(chat->List(), "모두 안녕" + tag); }), 1000ms);

        chat->OnClickChattingTab(CHAT_CHANNEL::GUILD);
        // Wait for the switch before typing, or the guild line could be submitted to the world
        // channel.
        ASSERT_TRUE(Run([&] { return chat->Channel().CurrentChannel == CHAT_CHANNEL::GUILD; }, 5s));
        chat->Input()->SetText("길드 안녕" + tag);
        chat->OnSubmitChatting();
        EXPECT_LT(Within([&] { return ListHas(chat->List(), "길드 안녕" + tag); }), 1000ms);

        RawPlayer::Expect(other->Request("chat.chatHandler.whisperChat",
                                         {{"targetPid", me}, {"portraitIdx", 1}, {"message", "귓속말" + tag}}));
        // Timed from the moment the sender has its reply. Tabs are keyed by the partner's pid, and
        // the new one appears without any action on this client.
        EXPECT_LT(Within([&] { return chat->Tabs().contains(other->pid); }), 1000ms) << "the partner's tab";
        chat->OnClickWhisperTab(other->pid);
        // Checked without a wait: the whisper must already be in the list as soon as its tab is
        // selected.
        EXPECT_TRUE(ListHas(chat->List(), "귓속말" + tag));
        renderer->Render(engine::SceneRuntime::Current());
        EXPECT_TRUE(renderer->SavePng((evidence / "chat-whisper.png").string()));
    }
}

} // namespace
