// The guild screens: which child the guild window shows, the list and its search, creation and its replies, the
// mark and introduction popups, the overview's member order and menu, and who may manage whom.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGetGuildData.h"
#include "net/requests/NetGuildRequests.h"
#include "player/UserManager.h"
#include "player/social/GuildHandler.h"
#include "screens/guild/UiGuildCreatePopupWindow.h"
#include "screens/guild/UiGuildInfoPopupWindow.h"
#include "screens/guild/UiGuildListWindow.h"
#include "screens/guild/UiGuildManagePopups.h"
#include "screens/guild/UiGuildMarkPopups.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "screens/guild/UiGuildWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/widgets/UiPlayerSlot.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "online/OnlineManager.h"

namespace {

/// Every node named `name` under `root`, in depth-first order.
std::vector<engine::SceneObject*> NodesNamed(engine::SceneObject& root, std::string_view name) {
    // A stack stands in for recursion. Children are pushed last to first, so the first child is
    // popped next and its whole subtree is visited before its sibling. A root with children A
    // (holding A1) and B gives root, A, A1, B. Inactive nodes are found too; callers that want
    // only visible ones filter the result.
    std::vector<engine::SceneObject*> found;
    std::vector<engine::SceneObject*> pending{&root};
    while (!pending.empty()) {
        engine::SceneObject* node = pending.back();
        pending.pop_back();
        if (node->Name() == name) found.push_back(node);
        const auto children = node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
    }
    return found;
}

// Without a uid, one is made from the pid plus 100000, so pid 3 gets 100003, well away from the
// player's own 900. Passing 900 is what makes an entry the player's own.
NetPlayerOverviewData Member(int64_t pid, std::string name, GUILD_ROLE role, int64_t uid = 0) {
    NetPlayerOverviewData m;
    m.pid = pid;
    m.uid = uid ? uid : pid + 100000;
    m.name = std::move(name);
    m.guild_role = static_cast<int32_t>(role);
    m.level = 12;
    return m;
}

// An empty greeting stays empty in the data, which lets the list test check that the screen puts
// its default text in place.
NetGuildData Guild(int64_t id, std::string name, std::string greeting = "", int members = 3) {
    NetGuildData g;
    g.guild_id = id;
    g.name = std::move(name);
    g.mark = 2;
    g.greet_message = std::move(greeting);
    g.member_num = members;
    g.member_max = 30;
    g.join_type = static_cast<int32_t>(GUILD_JOIN_TYPE::PERMISSION);
    return g;
}

// ---- rules without a window

struct ManageCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    const char* name;
    GUILD_ROLE own;
    GUILD_ROLE member;
    // True only where the acting role stands strictly above the other; two equal roles give false.
    bool manages;
};

class ManageMatrix : public ::testing::TestWithParam<ManageCase> {};

TEST_P(ManageMatrix, WhoMayAppointAndBanWhom) {
    EXPECT_EQ(GuildUtil::CanManageMember(GetParam().own, GetParam().member), GetParam().manages);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, ManageMatrix,
    ::testing::Values(ManageCase{"MasterOverSubMaster", GUILD_ROLE::MASTER, GUILD_ROLE::SUB_MASTER, true},
                      ManageCase{"MasterOverMember", GUILD_ROLE::MASTER, GUILD_ROLE::NONE, true},
                      ManageCase{"SubMasterOverMember", GUILD_ROLE::SUB_MASTER, GUILD_ROLE::NONE, true},
                      ManageCase{"SubMasterOverSubMaster", GUILD_ROLE::SUB_MASTER, GUILD_ROLE::SUB_MASTER, false},
                      ManageCase{"SubMasterOverMaster", GUILD_ROLE::SUB_MASTER, GUILD_ROLE::MASTER, false},
                      ManageCase{"MemberOverMember", GUILD_ROLE::NONE, GUILD_ROLE::NONE, false},
                      ManageCase{"MemberOverMaster", GUILD_ROLE::NONE, GUILD_ROLE::MASTER, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected order traces every tie-break: the master 3 and the sub-master 2 come by role. Among
// the plain members, "가" sorts before "하나", which puts pid 1 last although its pid is the lowest.
// Members 4 and 5 share role and name, so the pid decides between them.
TEST(GuildMemberOrder, MasterFirstThenSubMastersThenMembersEachByNameAndTheOrderIsTotal) {
    std::vector<NetPlayerOverviewData> members{Member(1, "하나", GUILD_ROLE::NONE), Member(2, "가", GUILD_ROLE::SUB_MASTER),
                                               Member(3, "zeta", GUILD_ROLE::MASTER), Member(4, "가", GUILD_ROLE::NONE),
                                               Member(5, "가", GUILD_ROLE::NONE)};
    std::sort(members.begin(), members.end(), GuildUtil::MemberOrder);
    std::vector<int64_t> pids;
    for (const auto& m : members) pids.push_back(m.pid);
    EXPECT_EQ(pids, (std::vector<int64_t>{3, 2, 4, 5, 1}));

    // A random set: the comparison is a strict weak order (irreflexive, asymmetric, transitive).
    std::mt19937 random(11);
    // Only 7 pids, 3 names and 3 roles are drawn for 40 entries, so equal roles, names and pids
    // meet often and the tie-breaks are exercised. The fixed seed keeps the set the same from run
    // to run.
    std::vector<NetPlayerOverviewData> set;
    const GUILD_ROLE roles[] = {GUILD_ROLE::NONE, GUILD_ROLE::SUB_MASTER, GUILD_ROLE::MASTER};
    for (int i = 0; i < 40; ++i)
        set.push_back(Member(static_cast<int64_t>(random() % 7), std::string(1, static_cast<char>('a' + random() % 3)),
                             roles[random() % 3]));
    // std::sort has undefined behaviour with a comparison that breaks these rules. All 64000
    // triples are tried. Two entries equal in every key pass, because the reverse check runs only
    // when the first comparison was true.
    for (const auto& a : set) {
        EXPECT_FALSE(GuildUtil::MemberOrder(a, a));
        for (const auto& b : set) {
            if (GuildUtil::MemberOrder(a, b)) {
                EXPECT_FALSE(GuildUtil::MemberOrder(b, a));
            }
            for (const auto& c : set) {
                if (GuildUtil::MemberOrder(a, b) && GuildUtil::MemberOrder(b, c)) {
                    EXPECT_TRUE(GuildUtil::MemberOrder(a, c));
                }
            }
        }
    }
}

struct MenuCase {
    const char* name;
    GUILD_ROLE role;
    // The count matters for a master: alone with 1 member he is offered the disbanding, while with
    // 5 that entry is gone and no leaving entry takes its place.
    size_t members;
    std::vector<std::string_view> entries;
};

class OverviewMenu : public ::testing::TestWithParam<MenuCase> {};

// The whole vector is compared, so the order of the entries counts as well as their presence.
TEST_P(OverviewMenu, EntriesByRoleAndMemberCount) {
    EXPECT_EQ(UiGuildOverviewWindow::MenuEntries(GetParam().role, GetParam().members), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, OverviewMenu,
    ::testing::Values(MenuCase{"LoneMaster", GUILD_ROLE::MASTER, 1, {"길드 소개 수정", "길드원 관리", "길드 해체하기"}},
                      MenuCase{"MasterWithMembers", GUILD_ROLE::MASTER, 5, {"길드 소개 수정", "길드원 관리"}},
                      MenuCase{"SubMaster", GUILD_ROLE::SUB_MASTER, 5, {"길드 소개 수정", "길드원 관리", "길드 나가기"}},
                      MenuCase{"Member", GUILD_ROLE::NONE, 5, {"길드 나가기"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConnectCase {
    const char* name;
    // The age is taken off a fixed noon and that noon is passed in as the present, so the text
    // does not depend on the game clock.
    double secondsAgo;
    const char* text;
};

class ConnectTime : public ::testing::TestWithParam<ConnectCase> {};

// Units are cut, not rounded: 90 seconds read as 1 minute. From an hour up a second unit follows
// even when it is zero, so 3600 seconds read as 1 hour 0 minutes, and 183600 seconds as 2 days 3
// hours.
TEST_P(ConnectTime, LargestUnitWithTheSuffix) {
    const DateTime now(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc);
    const DateTime login = now - TimeSpan::FromSeconds(GetParam().secondsAgo);
    EXPECT_EQ(UiPlayerSlot::ConnectTimeText(login, now), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Ages, ConnectTime,
                         ::testing::Values(ConnectCase{"FiftyNineSeconds", 59, "59초 전"},
                                           ConnectCase{"NinetySeconds", 90, "1분 전"},
                                           ConnectCase{"OneHour", 3600, "1시간 0분 전"},
                                           ConnectCase{"TwoDaysThreeHours", 2 * 86400 + 3 * 3600, "2일 3시간 전"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the windows

class GuildScreens : public lobby_test::LobbyTest {
protected:
    // The managers are made before the lobby is built. Each test then starts without a guild, and
    // with Uid 900, the uid SetMembers gives to the player's own entry.
    void SetUp() override {
        LobbyTest::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, OnlineManager>();
        Lobby();
        Player().guild_id = 0;
        UserManager::Instance().Uid = 900;
    }
    // Returns an empty string both when no toast popup exists and when it is closed, so a test can
    // state that nothing was announced by comparing with "".
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        if (!toast || !toast->IsOpen(false)) return "";
        return engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text();
    }
    // Two frames run after Open, so tests work on a window that has already been through the
    // update loop.
    UiGuildWindow& OpenGuild() {
        auto* guild = dynamic_cast<UiGuildWindow*>(Root().WindowByKey("UiGuildWindow"));
        EXPECT_NE(guild, nullptr);
        guild->Open();
        driver.Frames(2);
        return *guild;
    }
    /// The member list of the store, with the player's own entry carrying `myRole`.
    void SetMembers(GUILD_ROLE myRole, std::vector<NetPlayerOverviewData> others) {
        // The old list is cleared first, so nothing carries over from an earlier call. The player
        // goes in first and the others follow, and the guild's member count is taken from the
        // finished list: one other member gives 2. Setting guild id 55 on both the player and the
        // guild makes it the player's own guild. Call this before opening a window that depends on
        // membership.
        GuildHandler& guild = UserManager::Instance().GetGuildHandler();
        guild.ClearMember();
        NetPlayerOverviewData me = Member(7001, "모험가", myRole, 900);
        guild.MyPlayerData = me;
        guild.NetGuildMembers.push_back(me);
        for (auto& m : others) guild.NetGuildMembers.push_back(m);
        guild.NetMyGuildData = Guild(55, "우리길드", "안녕", static_cast<int>(guild.NetGuildMembers.size()));
        Player().guild_id = 55;
    }
};

TEST_F(GuildScreens, TheWindowShowsTheListWithoutAGuildAndTheOverviewOnceTheEnterEventSaysSo) {
    UiGuildWindow& guild = OpenGuild();
    EXPECT_EQ(guild.CurrentState(), UiGuildWindow::GUILD_STATE::NONE);
    EXPECT_TRUE(guild.ListWindow()->IsOpen(false));
    EXPECT_FALSE(guild.OverviewWindow()->IsOpen(false));

    // The id and the event are changed together, 55 with true and later 0 with false, and the
    // window is checked only after Notify. The checks run without drawing a frame, so the switch
    // has to happen within the Notify call itself.
    Player().guild_id = 55;
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(true).Notify();
    EXPECT_EQ(guild.CurrentState(), UiGuildWindow::GUILD_STATE::INGUILD);
    EXPECT_TRUE(guild.OverviewWindow()->IsOpen(false));
    EXPECT_FALSE(guild.ListWindow()->IsOpen(true));

    Player().guild_id = 0;
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(false).Notify();
    EXPECT_TRUE(guild.ListWindow()->IsOpen(false)) << "leaving shows the list again";
    // Quitting the parent must leave no child open; the list was the one showing.
    guild.Quit();
    EXPECT_FALSE(guild.ListWindow()->IsOpen(true));
}

TEST_F(GuildScreens, TheListFillsRowsWithFillersAndShowsTheDefaultGreetingInTheInfoPopup) {
    UiGuildWindow& guild = OpenGuild();
    UiGuildListWindow& list = *guild.ListWindow();
    NetGetJoinableGuildList reply;
    reply.resultCode = 1;
    // The first and third guild have no greeting and must get the default text, while the second
    // keeps its own. The first name carries markup that must survive unparsed.
    reply.guildList = {Guild(1, "<color=red>x</color>"), Guild(2, "둘째", "반가워", 7), Guild(3, "셋째")};
    list.OnReceiveGetJoinableGuildList(reply);
    driver.Frames(2);
    UiGuildListGridController& grid = *list.Grid();
    ASSERT_EQ(grid.GetDataCount(), 3);
    EXPECT_EQ(grid.Guild(0)->GuildMessage, "반가워요. 사이좋게 지내요.");
    EXPECT_EQ(grid.Guild(1)->GuildMessage, "반가워");
    // The reply must end the waiting state, or the window would count as still having a request on
    // its way.
    EXPECT_FALSE(list.IsSendPacket());

    // The slots of the first row, in order: guilds first, then fillers up to the row's width.
    std::vector<UiGuildListSlot*> slots;
    int fillers = 0;
    // The name alone is not enough: a node must also carry the slot component and be active in the
    // hierarchy to count as a guild on show.
    for (engine::SceneObject* node : NodesNamed(grid.Owner(), "UiGuildListSlot"))
        if (auto* slot = node->GetComponent<UiGuildListSlot>(); slot && node->ActiveInHierarchy()) slots.push_back(slot);
    fillers = static_cast<int>(NodesNamed(grid.Owner(), "UiEmptySpace").size());
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->NameLabel()->Text(), "<color=red>x</color>");
    EXPECT_FALSE(slots[0]->NameLabel()->SupportRichText()) << "another player's guild name is shown literally";
    EXPECT_EQ(slots[1]->CountLabel()->Text(), "7/30 명");
    const int perRow = grid.PerCellCount();
    // The outer remainder turns a full row into zero fillers. With 5 slots per row, 3 guilds leave
    // (5 - 3) % 5 = 2; with 3 per row the inner part is 3 and the remainder makes it 0.
    EXPECT_EQ(fillers, (perRow - 3 % perRow) % perRow);

    // The click goes through the button's own event, so the path from the slot to the popup is
    // covered too, not only the popup.
    slots[0]->GetRequestButton()->OnClick().Invoke();
    UiGuildInfoPopupWindow* info = Root().UiGuildInfoPopupWindow();
    ASSERT_TRUE(info->IsOpen(true));
    EXPECT_EQ(info->GuildId(), 1);
    EXPECT_EQ(info->DescriptionLabel()->Text(), "반가워요. 사이좋게 지내요.");
    EXPECT_EQ(info->CountLabel()->Text(), "3/30 명");
    // Joining closes the popup and puts the id back to 0, so the guild asked for does not linger
    // into the next opening.
    info->OnClickJoin();
    EXPECT_FALSE(info->IsOpen(true));
    EXPECT_EQ(info->GuildId(), 0);
}

TEST_F(GuildScreens, SearchRefusesABlankNameKeepsTheListWhenNothingIsFoundAndReplacesItWithTheFind) {
    UiGuildListWindow& list = *OpenGuild().ListWindow();
    NetGetJoinableGuildList first;
    first.resultCode = 1;
    first.guildList = {Guild(1, "하나"), Guild(2, "둘")};
    list.OnReceiveGetJoinableGuildList(first);

    // Three spaces count as no name, although the text is not empty.
    list.SearchInput()->SetText("   ");
    list.OnClickSearchGuild();
    EXPECT_EQ(Toast(), "길드 이름을 다시 입력해 주세요.");

    NetSearchGuildByName missing;
    // Code 301 means that no guild has that name. The two rows from the earlier reply must stay; a
    // player who mistypes does not lose the list.
    missing.resultCode = 301;
    list.OnReceiveSearchGuildByName(missing);
    EXPECT_EQ(Toast(), "찾으시려는 길드가 존재하지 않습니다.");
    EXPECT_EQ(list.Grid()->GetDataCount(), 2);

    NetSearchGuildByName found;
    found.resultCode = 1;
    found.guild = Guild(9, "찾은길드");
    list.OnReceiveSearchGuildByName(found);
    // The found guild replaces the two rows instead of joining them, so the count falls to 1. The
    // ASSERT guards the access to row 0 that follows.
    ASSERT_EQ(list.Grid()->GetDataCount(), 1);
    EXPECT_EQ(list.Grid()->Guild(0)->GuildId, 9);
}

TEST_F(GuildScreens, APullPastTheBottomAsksOncePerReply) {
    UiGuildListWindow& list = *OpenGuild().ListWindow();
    NetGetJoinableGuildList reply;
    reply.resultCode = 1;
    // Thirty guilds put the end of the list well away from its top, which the test needs in order
    // to tell the two positions apart.
    for (int i = 0; i < 30; ++i) reply.guildList.push_back(Guild(i + 1, "길드" + std::to_string(i)));
    list.OnReceiveGetJoinableGuildList(reply);
    driver.Frames(2);
    UiGuildListGridController& grid = *list.Grid();
    int asked = 0;
    grid.AddScrollOverCallback([&] { ++asked; });
    engine::PointerEventData e;
    // The scroll callback is called by hand between the start and the end of a drag. Position 0
    // must not count as a pull, while the last position arms it, and the request goes out when the
    // drag ends.
    grid.OnBeginDrag(e);
    grid.OnScrollerScrolled(*grid.ScrollRectEx(), {0, 0}, 0);
    EXPECT_FALSE(grid.PullToRefresh()) << "the top of the list is no pull";
    grid.JumpToLast();
    grid.OnScrollerScrolled(*grid.ScrollRectEx(), {0, 0}, grid.ScrollRectEx()->ScrollPosition());
    grid.OnEndDrag(e);
    EXPECT_EQ(asked, 1);
    // The flag stays on after the drag ends and is cleared by the reply, which keeps the time
    // between request and reply marked as one pull.
    EXPECT_TRUE(grid.PullToRefresh());
    list.OnReceiveGetJoinableGuildList(reply);
    EXPECT_FALSE(grid.PullToRefresh()) << "the reply ends the pull";
    // No scroll callback comes between this start and end, so the earlier arrival at the bottom
    // must not count for the new drag.
    grid.OnBeginDrag(e);
    grid.OnEndDrag(e);
    EXPECT_EQ(asked, 1) << "a drag that did not reach the end asks nothing";
}

struct CreateCase {
    const char* name;
    int32_t result;
    const char* toast;
    bool joined;
};

// WithParamInterface adds the parameter without a second ::testing::Test base; TestWithParam would
// bring one, since GuildScreens already derives from it.
class GuildCreation : public GuildScreens, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(GuildCreation, RepliesShowTheirToastAndOnlyOkJoins) {
    UiGuildCreatePopupWindow* create = Root().UiGuildCreatePopupWindow();
    ASSERT_NE(create, nullptr);
    create->Open();
    // Even the refused replies carry guild id 77, a name and a mark, so the player's id stays 0
    // only if the result code is looked at before the data is used.
    NetCreateGuild reply;
    reply.resultCode = GetParam().result;
    reply.guildId = 77;
    reply.guildName = "새길드";
    reply.guildMark = 3;
    create->OnReceiveCreateGuild(reply);
    EXPECT_EQ(Toast(), GetParam().toast);
    EXPECT_EQ(Player().guild_id, GetParam().joined ? 77 : 0);
    // A refusal leaves the popup open, so the player can change the name or try again; only
    // success closes it.
    EXPECT_EQ(create->IsOpen(true), !GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(Replies, GuildCreation,
                         ::testing::Values(CreateCase{"NoDiamond", 53, "비용이 부족합니다.", false},
                                           CreateCase{"DuplicateName", 12, "중복된 길드 이름입니다.", false},
                                           CreateCase{"Ok", 1, "길드를 생성했습니다.", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuildScreens, CreationRefusesABlankNameAndAClosedMarkPopupKeepsTheMark) {
    UiGuildCreatePopupWindow* create = Root().UiGuildCreatePopupWindow();
    create->Open();
    EXPECT_EQ(create->SelectedMark(), 1);
    create->NameInput()->SetText(" ");
    create->OnClickGuildCreate();
    EXPECT_EQ(Toast(), "길드명이 적합하지 않습니다.");
    // The refused text is left in the field as typed, a single space, and not cleared.
    EXPECT_EQ(create->NameInput()->Text(), " ");

    create->OnClickGuildMark();
    UiGuildMarkSelectPopupWindow* marks = UiGuildMarkSelectPopupWindow::Instance();
    ASSERT_TRUE(marks->IsOpen(true));
    ASSERT_EQ(marks->Slots().size(), 8u);
    // Slots count from 0 and marks from 1, so slot 4 stands for mark 5. Clicking a slot only
    // changes the choice inside the popup; the creation window takes it over on select, and the
    // close button drops it.
    marks->Slots()[4]->OnClickMark();
    marks->OnClickX();
    EXPECT_EQ(create->SelectedMark(), 1) << "the close button keeps the mark";

    create->OnClickGuildMark();
    // The same popup object is opened again. If it added slots without removing the old ones,
    // there would be 16 here.
    EXPECT_EQ(marks->Slots().size(), 8u) << "a second opening shows each mark once";
    marks->Slots()[4]->OnClickMark();
    marks->OnClickSelect();
    EXPECT_EQ(create->SelectedMark(), 5);
}

// The eight slots cover marks 1 to 8, so 42 matches none of them. The popup must neither switch on
// a slot in its place nor change the value on select, or a mark this client does not list would be
// overwritten just by looking.
TEST_F(GuildScreens, AMarkPopupOpenedOnAnUnknownMarkHasNothingOnAndSelectReturnsItUnchanged) {
    UiGuildMarkSelectPopupWindow* marks = UiGuildMarkSelectPopupWindow::Instance();
    marks->SetGuildMarkIndex(42);
    marks->Open();
    for (const auto& slot : marks->Slots()) EXPECT_FALSE(slot->Toggle()->IsOn());
    marks->OnClickSelect();
    EXPECT_EQ(marks->SelectedGuildMarkId(), 42);
}

TEST_F(GuildScreens, TheIntroductionKeepsOneJoinTypeOnAndNeverSendsMinusOne) {
    UiGuildModifyPopupWindow* modify = UiGuildModifyPopupWindow::Instance();
    ASSERT_NE(modify, nullptr);
    NetGuildData guild = Guild(55, "우리길드", "<b>hi</b>");
    // Join type 2 is DENIAL and toggle 2 stands for it, while toggle 0 stands for FREE. The loaded
    // type differs from the one picked next, so the fallback at the end can be told from the last
    // choice.
    guild.join_type = 2;
    modify->SetGuildData(guild);
    modify->Open();
    EXPECT_EQ(modify->SelectedJoinType(), GUILD_JOIN_TYPE::DENIAL);
    EXPECT_EQ(modify->GreetingInput()->Text(), "<b>hi</b>");
    modify->JoinToggle(0)->SetIsOn(true);
    EXPECT_FALSE(modify->JoinToggle(2)->IsOn()) << "the three toggles are one group";
    EXPECT_EQ(modify->SelectedJoinType(), GUILD_JOIN_TYPE::FREE);
    // Switching off the one toggle that is on must have no effect, because the group does not
    // allow an empty choice.
    modify->JoinToggle(0)->SetIsOn(false);
    EXPECT_TRUE(modify->JoinToggle(0)->IsOn()) << "the group keeps one on";
    // Even with every toggle out of its group and off, the loaded type is sent rather than -1.
    for (int i = 0; i < 3; ++i) {
        // The group has to go first, since it would keep the last toggle on. The silent setter
        // then switches each one off without running its change handlers. With nothing on, the
        // result is the loaded DENIAL and not the FREE picked a moment ago.
        modify->JoinToggle(i)->SetGroup(nullptr);
        modify->JoinToggle(i)->SetIsOnWithoutNotify(false);
    }
    EXPECT_EQ(modify->SelectedJoinType(), GUILD_JOIN_TYPE::DENIAL);

    NetUpdateGuildInfo refused;
    refused.resultCode = 3;
    modify->OnReceiveUpdateGuildInfo(refused);
    EXPECT_TRUE(modify->IsOpen(true)) << "a refused update keeps the edits open";
    NetUpdateGuildInfo ok;
    ok.resultCode = 1;
    modify->OnReceiveUpdateGuildInfo(ok);
    EXPECT_FALSE(modify->IsOpen(true));
}

TEST_F(GuildScreens, TheOverviewListsTheMasterFirstAndPutsAnotherGuildInTheNoneState) {
    // Makes 55 the player's guild, which the window compares with the guild in the reply.
    SetMembers(GUILD_ROLE::NONE, {});
    UiGuildWindow& guild = OpenGuild();
    UiGuildOverviewWindow& overview = *guild.OverviewWindow();
    NetGetGuildData reply;
    reply.resultCode = 1;
    reply.guild = Guild(55, "우리길드", "<color=red>어서와</color>", 4);
    // The master arrives second and the plain member "가" first, so the expected order 2, 3, 1,
    // 7001 can come only from sorting. The player's own entry is a plain member and gets no
    // special place; it comes last by name.
    reply.guildPlayers = {Member(1, "가", GUILD_ROLE::NONE), Member(2, "zz", GUILD_ROLE::MASTER),
                          Member(3, "나", GUILD_ROLE::SUB_MASTER), Member(7001, "모험가", GUILD_ROLE::NONE, 900)};
    overview.OnReceiveGetGuildData(reply);
    driver.Frames(2);
    EXPECT_EQ(overview.CurrentState(), UiGuildOverviewWindow::USER_ROLE_STATE::Normal);
    // The 4 is the guild's own member count, set in the reply above.
    EXPECT_EQ(overview.CountLabel()->Text(), "4/30 명");
    EXPECT_EQ(overview.GreetingLabel()->Text(), "<color=red>어서와</color>");
    EXPECT_FALSE(overview.GreetingLabel()->SupportRichText());
    std::vector<int64_t> order;
    for (int i = 0; i < overview.Controller()->GetDataCount(); ++i) order.push_back(overview.Controller()->Member(i)->pid);
    EXPECT_EQ(order, (std::vector<int64_t>{2, 3, 1, 7001}));

    // Only the guild changes to 56; the member list still holds the player. The state must fall
    // back to NONE because the guild is not the player's 55.
    reply.guild = Guild(56, "남의길드");
    overview.OnReceiveGetGuildData(reply);
    EXPECT_EQ(overview.CurrentState(), UiGuildOverviewWindow::USER_ROLE_STATE::NONE);
}

TEST_F(GuildScreens, TheManagePopupOffersControlsByTheRoleMatrixAndNeverOnTheOwnRow) {
    // One member of each role beside a sub-master player covers each relation he can have: above
    // him, equal to him, below him and himself. Only the plain member gets controls.
    SetMembers(GUILD_ROLE::SUB_MASTER, {Member(1, "길드장", GUILD_ROLE::MASTER), Member(2, "부길드장", GUILD_ROLE::SUB_MASTER),
                                        Member(3, "길드원", GUILD_ROLE::NONE)});
    UiGuildManagePopupWindow* manage = UiGuildManagePopupWindow::Instance();
    ASSERT_NE(manage, nullptr);
    manage->Open();
    driver.Frames(2);
    // Each shown row becomes a pair of name and flag, sorted by name before comparing, so the
    // order on screen plays no part in this test. Rows that hold no member or are inactive are
    // left out.
    std::vector<std::pair<std::string, bool>> rows;
    for (engine::SceneObject* node : NodesNamed(manage->Owner(), "GuildManageRow"))
        if (auto* row = node->GetComponent<UiGuildPlayerManagerCellView>(); row && row->Member() && node->ActiveInHierarchy())
            rows.emplace_back(row->Member()->name, row->ShowsControls());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{
                        {"길드원", true}, {"길드장", false}, {"모험가", false}, {"부길드장", false}}));

    // A successful reply that left the player without an officer role closes the popup.
    UserManager::Instance().GetGuildHandler().MyPlayerData->guild_role = 0;
    // The role was lowered in the handler before the result arrives, because the popup judges by
    // the role stored at that moment. Had the player still been a sub-master, this would not test
    // the closing.
    manage->SetResult(RESULT_CODE::OK);
    EXPECT_FALSE(manage->IsOpen(true));
}

TEST_F(GuildScreens, TheAppointPopupOfASubMasterLacksTheHandOverAndARefusalKeepsItSilently) {
    SetMembers(GUILD_ROLE::SUB_MASTER, {Member(3, "길드원", GUILD_ROLE::NONE)});
    UiGuildApprovePopupWindow* appoint = UiGuildApprovePopupWindow::Instance();
    // The member is set before Open here and changed again later while the popup stays open, so
    // the buttons have to follow both ways.
    appoint->SetPlayerInfo(Member(3, "길드원", GUILD_ROLE::NONE));
    appoint->Open();
    // Handing over the guild is for the master alone, so a sub-master does not see that button,
    // though he may still appoint a plain member as sub-master.
    EXPECT_FALSE(appoint->MasterButton()->ActiveSelf());
    EXPECT_TRUE(appoint->SubMasterButton()->ActiveSelf());
    EXPECT_EQ(appoint->PlayerSlot()->NickNameLabel()->Text(), "길드원");
    appoint->SetReslut(RESULT_CODE::ERR_FAIL);
    EXPECT_TRUE(appoint->IsOpen(true));
    // A refusal shows no toast and keeps the popup, so the empty string here is the expected
    // result and not a missing check.
    EXPECT_EQ(Toast(), "");
    appoint->SetPlayerInfo(Member(4, "부길드장", GUILD_ROLE::SUB_MASTER));
    EXPECT_FALSE(appoint->SubMasterButton()->ActiveSelf()) << "a sub-master cannot be made sub-master again";
    appoint->SetReslut(RESULT_CODE::OK);
    EXPECT_EQ(Toast(), "처리가 완료되었습니다.");
    EXPECT_FALSE(appoint->IsOpen(true));
}

TEST_F(GuildScreens, ABanNamesTheMemberInItsToast) {
    // The member's name holds italic tags, so both the slot and the toast can be checked for
    // showing it unparsed.
    SetMembers(GUILD_ROLE::MASTER, {Member(3, "<i>길드원</i>", GUILD_ROLE::NONE)});
    UiGuildBanPopupWindow* ban = UiGuildBanPopupWindow::Instance();
    ban->SetPlayerInfo(Member(3, "<i>길드원</i>", GUILD_ROLE::NONE));
    ban->Open();
    EXPECT_FALSE(ban->PlayerSlot()->NickNameLabel()->SupportRichText());
    ban->SetResult(RESULT_CODE::OK);
    // The name goes into the toast with its tags untouched, followed by the fixed ending.
    EXPECT_EQ(Toast(), "<i>길드원</i>님을 강퇴했습니다.");
    EXPECT_FALSE(ban->IsOpen(true));
}

TEST(PlayerSlot, ASlotThatNeverGotAPlayerHoldsTheLargestPid) {
    // The slot is built bare, with no scene object around it, so this checks the member's own
    // default value. A pid of INT64_MAX rather than 0 marks a slot that has not been filled.
    UiPlayerSlot slot;
    EXPECT_EQ(slot.pid, INT64_MAX);
}

} // namespace
