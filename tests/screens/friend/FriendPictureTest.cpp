// The friend popup and friend management drawn offscreen in portrait and landscape for people to look at, to
// <build>/evidence/friend/; the checks are that each picture was written at the screen's size with its slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/InputField.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "net/requests/NetListFriend.h"
#include "player/social/FriendUtil.h"
#include "screens/friend/UiFriendManagementPopupWindow.h"
#include "screens/friend/UiFriendPopupWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Seeds the friend store with five friends, two requesters and some coins, then walks one test
// from the friend popup into the management window's search, request and removal tabs. Reply
// objects go straight to the windows' receive handlers. The steps share one scene, so each picture
// depends on the clicks before it. Dates are offsets from this constant, which is also the game
// clock, so the ages drawn do not drift between runs.
const DateTime kFriendNow(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc);

class FriendPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "friend";
        fs::create_directories(folder);
        lobby_test::SetGameClock(kFriendNow);
        // The second name holds colour markup, so the pictures show how such a name is drawn.
        const char* names[] = {"하늘", "<color=red>x</color>", "바람", "가람", "노을"};
        for (int i = 0; i < 5; ++i) {
            NetFriendData row;
            row.friend_pid = 100 + i;
            row.state = static_cast<int32_t>(FRIEND_STATE::FRIEND);
            row.reg_date = kFriendNow.AddSeconds(-86400.0 * (10 - i));
            // Alternates 5 and 40 hours ago, so greetings from within a day and from longer ago
            // both occur.
            row.last_greet_date = kFriendNow.AddSeconds(-3600.0 * (i % 2 == 0 ? 5 : 40));
            FriendUtil::AddFriend(row);
            NetPlayerOverviewData overview;
            overview.pid = 100 + i;
            overview.name = names[i];
            overview.level = 12 + 3 * i;
            overview.last_login_date = kFriendNow.AddSeconds(-60.0 * (7 + 45 * i));
            FriendUtil::AddFriendOverViewData(overview);
        }
        FriendUtil::AddRequester(300, "새친구");
        FriendUtil::AddRequester(301, "여행자");
        Player().friend_coin = 240;
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on to its next
    // picture.
    void ExpectPicture(const fs::path& file) {
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        EXPECT_EQ(shot.Width(), GetParam().width);
        EXPECT_EQ(shot.Height(), GetParam().height);
    }
};

TEST_P(FriendPicture, PopupAndManagementTabs) {
    auto* popup = dynamic_cast<UiFriendPopupWindow*>(root->WindowByKey("UiFriendPopupWindow"));
    ASSERT_NE(popup, nullptr);
    popup->Open();
    driver.Frames(2);
    popup->OnReceiveFriendList(*NetListFriend::Take());
    EXPECT_FALSE(popup->Slots().empty());
    ExpectPicture(Draw("friend_popup"));

    popup->OnClickAddFriend();
    UiFriendManagementPopupWindow* manage = root->UiFriendManagementPopupWindow();
    // Six matches at four a page make two pages; this reply carries the first.
    NetGetPlayerOverviewByName found;
    found.resultCode = 1;
    found.page = 1;
    found.countPerPage = 4;
    found.totalCount = 6;
    for (int i = 0; i < 4; ++i) {
        NetPlayerOverviewData p;
        p.pid = 200 + i;
        p.name = "용사" + std::to_string(i + 1);
        p.level = 20 + i;
        p.last_login_date = kFriendNow.AddSeconds(-3600.0 * (i + 1));
        found.overviewList.push_back(p);
    }
    // Set before the reply so that the picture shows the search word together with its matches.
    manage->InviteWindow()->NameInput()->SetText("용사");
    manage->InviteWindow()->OnReceiveGetPlayer(found);
    ExpectPicture(Draw("friend_search"));
    manage->OnClickTabMenu(1);
    EXPECT_EQ(manage->RequestWindow()->Slots().size(), 2u);
    ExpectPicture(Draw("friend_requests"));
    manage->OnClickTabMenu(2);
    // SetUp stores five friends, so this four is a count of slots, not of friends.
    EXPECT_EQ(manage->RemoveWindow()->Slots().size(), 4u);
    ExpectPicture(Draw("friend_list"));
}

INSTANTIATE_TEST_SUITE_P(Screens, FriendPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
