// The friend screens: the throttled friend list, greeted marks and points, the popup's pages, and the three
// management tabs (search pages and errors, received requests, friends) with their page rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "net/requests/NetGreetFriends.h"
#include "net/requests/NetListFriend.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/social/FriendUtil.h"
#include "screens/friend/UiFriendManagementPopupWindow.h"
#include "screens/friend/UiFriendPopupWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiPlayerSlot.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Checks the friend screens from their small rules up to whole windows. Two tables of cases cover
// the age limit of the greeted mark and the page count, which need no lobby. The other tests share
// a fixture that builds the lobby, files friends and requests straight into FriendUtil, and then
// opens a window or hands it a reply. The order matters there: the stored friends change first,
// and the window's receive method then rebuilds its page from them. Apart from the test of the
// 30-second limit, replies are passed in by hand and not awaited.
struct GreetCase {
    // Becomes the end of the test's name, so it must be unique within the table and hold only
    // letters, digits or underscores.
    const char* name;
    double hoursAgo;
    bool greeted;
};

class GreetedMark : public ::testing::TestWithParam<GreetCase> {};

// The limit itself still counts: a greeting exactly 24 hours old is marked, one 30 hours old is
// not.
TEST_P(GreetedMark, ShownForAGreetingAtMostADayOld) {
    const DateTime now(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(UiFriendPopupWindow::IsGreetedRecently(now.AddSeconds(-3600.0 * GetParam().hoursAgo), now),
              GetParam().greeted);
}

INSTANTIATE_TEST_SUITE_P(Ages, GreetedMark,
                         ::testing::Values(GreetCase{"TwentyHours", 20, true}, GreetCase{"ExactlyADay", 24, true},
                                           GreetCase{"ThirtyHours", 30, false}, GreetCase{"LongAgo", 24 * 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PagesCase {
    int count;
    int pages;
};

class PageCount : public ::testing::TestWithParam<PagesCase> {};

// Rounds up and does not go below one page: 4 friends fill 1 page, 5 need 2, 9 need 3, and 0 still
// give 1.
TEST_P(PageCount, FourAPageAndNeverNone) {
    EXPECT_EQ(UiFriendPopupWindow::PageCount(GetParam().count, 4), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Counts, PageCount,
                         ::testing::Values(PagesCase{0, 1}, PagesCase{1, 1}, PagesCase{4, 1}, PagesCase{5, 2},
                                           PagesCase{8, 2}, PagesCase{9, 3}));

class FriendScreens : public lobby_test::LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The managers are made before the lobby, so its screens can already reach them.
        test_support::MakeManagers<NetManager, NetRequestWatch, OnlineManager>();
        Lobby();
    }
    // Returns the text showing now, or "" when no toast is open. A newer message replaces the
    // older one, so a test can read several in a row without closing the toast.
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        if (!toast || !toast->IsOpen(false)) return "";
        return engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text();
    }
    /// A friend registered `order` days ago, greeted `greetHoursAgo` hours ago.
    void AddFriend(int64_t pid, const std::string& name, int order, double greetHoursAgo = 1000) {
        NetFriendData row;
        row.pid = 7001;
        row.friend_pid = pid;
        row.state = static_cast<int32_t>(FRIEND_STATE::FRIEND);
        // A larger order means an older friendship. The friend list shows the oldest first, so
        // tests that count the order down get their friends listed in the order they were added.
        row.reg_date = Noon().AddSeconds(-86400.0 * order);
        // The default of 1000 hours is far beyond the one-day limit, so such a friend carries no
        // greeted mark.
        row.last_greet_date = Noon().AddSeconds(-3600.0 * greetHoursAgo);
        FriendUtil::AddFriend(row);
        NetPlayerOverviewData overview;
        overview.pid = pid;
        overview.name = name;
        overview.level = 10 + order;
        overview.last_login_date = Noon().AddSeconds(-60);
        // The friendship row has no name; the name and level that a slot shows come from this
        // second record, matched by pid.
        FriendUtil::AddFriendOverViewData(overview);
    }
    void AddRequest(int64_t pid, const std::string& name) { FriendUtil::AddRequester(pid, name); }
    UiFriendPopupWindow& Popup() { return *dynamic_cast<UiFriendPopupWindow*>(Root().WindowByKey("UiFriendPopupWindow")); }
    UiFriendManagementPopupWindow& Manage() { return *Root().UiFriendManagementPopupWindow(); }
    // References that no longer lead to a slot are skipped, so the result can be shorter than the
    // slot list.
    static std::vector<std::string> Names(const auto& slots) {
        std::vector<std::string> names;
        for (const auto& ref : slots)
            if (const UiPlayerSlot* slot = ref.Get()) names.push_back(slot->NickNameLabel()->Text());
        return names;
    }
};

TEST_F(FriendScreens, TwoOpeningsWithinThirtySecondsAskForTheListOnce) {
    UiFriendPopupWindow& popup = Popup();
    // Counts the list requests taken from the pool and not yet given back. The test compares with
    // the count before the first opening, so it sees a request start and finish without looking at
    // what was sent.
    const auto inFlight = [] { return InstancePoolManager::Instance().UsedCount<NetListFriend>(); };
    const size_t idle = inFlight();
    popup.Open();
    EXPECT_EQ(inFlight(), idle + 1);
    EXPECT_EQ(popup.CurrentState(), UiFriendPopupWindow::STATE_TYPE::LOADING) << "a request waits for its reply";
    ASSERT_TRUE(driver.RunUntil([&] { return inFlight() == idle; }, 200));
    EXPECT_EQ(popup.CurrentState(), UiFriendPopupWindow::STATE_TYPE::EMPTY) << "even a failed reply is applied";
    EXPECT_EQ(popup.CountLabel()->Text(), "( 0 / 50 )");
    popup.Quit();
    // Thirty frames at the default step stay well short of 30 seconds, so the second opening must
    // still use the stored list.
    driver.Frames(30);
    popup.Open();
    EXPECT_EQ(inFlight(), idle) << "within 30 seconds nothing is asked";
    EXPECT_EQ(popup.CurrentState(), UiFriendPopupWindow::STATE_TYPE::EMPTY) << "the stored friends show at once";
    popup.Quit();
    // Thirty-one steps of one second each carry the clock past the limit.
    driver.Frames(31, 1.0);
    popup.Open();
    EXPECT_EQ(inFlight(), idle + 1) << "30 seconds on the list is asked again";
}

TEST_F(FriendScreens, TheListReplyFilesFriendsAndMarksThoseGreetedWithinADay) {
    UiFriendPopupWindow& popup = Popup();
    popup.Open();
    NetListFriend reply;
    reply.resultCode = 1;
    NetFriendData recent;
    recent.state = static_cast<int32_t>(FRIEND_STATE::FRIEND);
    recent.friend_pid = 11;
    recent.last_greet_date = Noon().AddSeconds(-20 * 3600.0);
    NetFriendData old;
    old.state = static_cast<int32_t>(FRIEND_STATE::FRIEND);
    old.friend_pid = 12;
    // 30 hours is past the one-day limit and the 20 hours above are within it, so just the first
    // friend gets the mark.
    old.last_greet_date = Noon().AddSeconds(-30 * 3600.0);
    reply.friendList = {recent, old};
    NetPlayerOverviewData a;
    a.pid = 11;
    a.name = "<color=red>x</color>";
    NetPlayerOverviewData b;
    b.pid = 12;
    b.name = "둘";
    reply.friendOverviewList = {a, b};
    // 99 is not in the friend list, so the reply also covers an online pid that has no friend to
    // mark.
    reply.onlinePidList = {12, 99};
    popup.OnReceiveFriendList(reply);
    EXPECT_EQ(popup.CountLabel()->Text(), "( 2 / 50 )");
    // The number of slots on a page depends on the popup, so the expected count is capped by it,
    // and the second friend is checked only if he has a slot.
    ASSERT_EQ(popup.Slots().size(), std::min<size_t>(2, static_cast<size_t>(popup.PerPageSlotCount())));
    UiPlayerFriendSlot* first = popup.Slots()[0].Get();
    EXPECT_EQ(first->NickNameLabel()->Text(), "<color=red>x</color>");
    // With rich text off, the markup in a player's name stays visible as typed and cannot colour
    // the label.
    EXPECT_FALSE(first->NickNameLabel()->SupportRichText());
    EXPECT_TRUE(first->ReceivedMark()->ActiveSelf());
    if (popup.Slots().size() == 2) {
        EXPECT_FALSE(popup.Slots()[1]->ReceivedMark()->ActiveSelf());
    }
    EXPECT_TRUE(FriendUtil::FindFriend(12)->IsOnline);
}

TEST_F(FriendScreens, TheShownPageIsTheFilledPage) {
    // The order falls from 12 to 1, so 친구0 is the oldest and comes first.
    for (int i = 0; i < 12; ++i) AddFriend(100 + i, "친구" + std::to_string(i), 12 - i);
    UiFriendPopupWindow& popup = Popup();
    popup.Open();
    const int perPage = popup.PerPageSlotCount();
    ASSERT_GE(perPage, 1);
    popup.OnReceiveFriendList(*NetListFriend::Take());
    EXPECT_EQ(static_cast<int>(popup.Slots().size()), std::min(12, perPage));
    if (perPage < 12) {
        popup.Page()->OnClickArrow(1);
        EXPECT_EQ(popup.Page()->CurrentPage(), 2);
        EXPECT_EQ(static_cast<int>(popup.Slots().size()), std::min(12 - perPage, perPage));
        // Names count from 0, so page two starts with the number equal to the page size: with 5 a
        // page, page one ends at 친구4 and this is 친구5.
        EXPECT_EQ(popup.Slots()[0]->NickNameLabel()->Text(), "친구" + std::to_string(perPage));
    }
}

TEST_F(FriendScreens, AGreetingAppliesItsFriendPointsAndMarksEveryFriendAtOnce) {
    AddFriend(100, "하나", 1);
    UiFriendPopupWindow& popup = Popup();
    popup.Open();
    popup.OnReceiveFriendList(*NetListFriend::Take());
    ASSERT_FALSE(popup.Slots().empty());
    EXPECT_FALSE(popup.Slots()[0]->ReceivedMark()->ActiveSelf());
    NetGreetFriends reply;
    reply.resultCode = 1;
    // The new total arrives as text under a numeric key; applying it must set friend_coin to 120,
    // not add to it as a reward.
    reply.updatedPlayerProperties = {NetIntStringPairInfo{10, "120"}};
    // The reply goes to the online facade and not to the popup, so the checks below also prove
    // that the open popup is brought up to date.
    OnlineManager::Instance().OnReceiveGreestFriends(reply);
    EXPECT_EQ(Player().friend_coin, 120);
    EXPECT_EQ(popup.PointLabel()->Text(), "120");
    EXPECT_TRUE(popup.Slots()[0]->ReceivedMark()->ActiveSelf());
}

TEST_F(FriendScreens, SearchRefusesABlankNamePagesByFourAndNamesItsErrors) {
    UiFriendManagementPopupWindow& manage = Manage();
    manage.Open();
    EXPECT_EQ(manage.CurrentTab(), UiFriendManagementPopupWindow::TAB_TYPE::Invite);
    UiFriendInviteWindow& invite = *manage.InviteWindow();
    invite.NameInput()->SetText(" ");
    invite.OnClickSearch();
    EXPECT_EQ(Toast(), "올바르지 않은 닉네임입니다.");

    NetGetPlayerOverviewByName reply;
    reply.resultCode = 1;
    reply.page = 1;
    // The page count comes from the total and not from the players in the reply: 5 matches at 4 a
    // page make 2 pages, though only 4 players are listed.
    reply.countPerPage = 4;
    reply.totalCount = 5;
    for (int i = 0; i < 4; ++i) {
        NetPlayerOverviewData p;
        p.pid = 200 + i;
        p.name = "검색" + std::to_string(i);
        reply.overviewList.push_back(p);
    }
    invite.OnReceiveGetPlayer(reply);
    EXPECT_EQ(invite.Slots().size(), 4u);
    invite.Page()->OnClickArrow(1);
    EXPECT_EQ(invite.Page()->CurrentPage(), 2) << "5 matches make 2 pages";
    EXPECT_TRUE(invite.PageLocked());
    // No frame has run since the first click, so the lock is still on and the page has to stay at
    // 2.
    invite.Page()->OnClickArrow(-1);
    EXPECT_EQ(invite.Page()->CurrentPage(), 2) << "a second change within half a second is refused";
    driver.RunUntil([&] { return !invite.PageLocked(); }, 60);
    EXPECT_FALSE(invite.PageLocked());
    // The same four players with a total of 4 leave one page. The reply also names page 1, which
    // brings the control back from page 2.
    reply.totalCount = 4;
    invite.OnReceiveGetPlayer(reply);
    invite.Page()->OnClickArrow(1);
    EXPECT_EQ(invite.Page()->CurrentPage(), 1) << "4 matches make 1 page";

    // The error texts are read by calling the method directly, with no request behind them.
    UiFriendInviteWindow::SetErrorMessage(RESULT_CODE::ERR_ALREADY_EXIST);
    EXPECT_EQ(Toast(), "이미 친구 신청을 보낸 플레이어입니다.");
    UiFriendInviteWindow::SetErrorMessage(RESULT_CODE::ERR_NOT_EXIST_PLAYER);
    EXPECT_EQ(Toast(), "플레이어를 찾을 수 없습니다.");

    // Once 300 is filed as a friend, asking for the friendship again is refused with a toast.
    AddFriend(300, "친구", 1);
    invite.SendRequestFriend(300);
    EXPECT_EQ(Toast(), "이미 친구이거나 친구 신청을 한 플레이어입니다.");
    // A page lock must not outlive the window, or the next opening could start with paging
    // blocked.
    manage.Quit();
    EXPECT_FALSE(invite.PageLocked());
}

TEST_F(FriendScreens, AcceptingTheLastRequestOnPageTwoShowsPageOne) {
    for (int i = 0; i < 5; ++i) AddRequest(400 + i, "신청" + std::to_string(i));
    UiFriendManagementPopupWindow& manage = Manage();
    manage.Open();
    manage.OnClickTabMenu(1);
    UiFriendRequestWindow& requests = *manage.RequestWindow();
    EXPECT_EQ(requests.Pids().size(), 5u);
    EXPECT_EQ(requests.Slots().size(), 4u);
    // Both calls are made by hand so that the slots and the page control agree on page two before
    // the approval.
    requests.OnChangePage(2);
    requests.Page()->SetPage(2);
    ASSERT_EQ(requests.Slots().size(), 1u);
    // The last pid is the one alone on page two. The approval has to be stored before
    // OnReceiveChange, which gets only a result code and must find the four remaining requests
    // itself.
    FriendUtil::ApproveFriend(requests.Pids().back(), "신청4");
    requests.OnReceiveChange(RESULT_CODE::OK);
    EXPECT_EQ(requests.Page()->CurrentPage(), 1);
    EXPECT_EQ(requests.Slots().size(), 4u);
    requests.OnReceiveChange(RESULT_CODE::ERR_FAIL);
    EXPECT_EQ(requests.Slots().size(), 4u) << "a refusal changes nothing";
}

TEST_F(FriendScreens, NoRequestsMakeOnePageAndTheNoneState) {
    UiFriendManagementPopupWindow& manage = Manage();
    manage.Open();
    manage.OnClickTabMenu(1);
    EXPECT_EQ(manage.RequestWindow()->CurrentState(), UiFriendListTabWindow::STATE_TYPE::NONE);
    // With nothing to list there is still one page, so the arrow has nowhere to go.
    manage.RequestWindow()->Page()->OnClickArrow(1);
    EXPECT_EQ(manage.RequestWindow()->Page()->CurrentPage(), 1);
}

TEST_F(FriendScreens, RemovingTheOnlyFriendOfTheLastPageShowsThePageBefore) {
    // Registered 10 days ago down to 6, so 친구4 is the newest and stands alone on page two.
    for (int i = 0; i < 5; ++i) AddFriend(500 + i, "친구" + std::to_string(i), 10 - i);
    UiFriendManagementPopupWindow& manage = Manage();
    manage.Open();
    manage.OnClickTabMenu(2);
    UiFriendRemoveWindow& friends = *manage.RemoveWindow();
    EXPECT_EQ(Names(friends.Slots()), (std::vector<std::string>{"친구0", "친구1", "친구2", "친구3"})) << "oldest first";
    friends.Page()->OnClickArrow(1);
    ASSERT_EQ(Names(friends.Slots()), (std::vector<std::string>{"친구4"}));
    // Removed from the store first; the OK answer then finds four friends, one page, and steps
    // back from page two.
    FriendUtil::RemoveFriend(504);
    friends.OnReceiveChange(RESULT_CODE::OK);
    EXPECT_EQ(friends.Page()->CurrentPage(), 1);
    EXPECT_EQ(friends.Slots().size(), 4u);
}

} // namespace
