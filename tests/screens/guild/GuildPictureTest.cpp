// The guild screens drawn offscreen in portrait and landscape for people to look at: the guild list, the overview
// with its members, and the creation popup under its mark selection. Written to <build>/evidence/guild/; the checks
// are that each picture was written at the screen's size and the window holds what it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "net/requests/NetGetGuildData.h"
#include "net/requests/NetGuildRequests.h"
#include "player/UserManager.h"
#include "screens/guild/UiGuildCreatePopupWindow.h"
#include "screens/guild/UiGuildListWindow.h"
#include "screens/guild/UiGuildMarkPopups.h"
#include "screens/guild/UiGuildOverviewWindow.h"
#include "screens/guild/UiGuildWindow.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "tests/support/ScreenshotSupport.h"
#include "online/OnlineManager.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Each guild built here has room for 30 members, so a call with 30, such as the fourth guild of
// the list picture, draws a full one. Fields not set here keep the defaults of NetGuildData.
NetGuildData PictureGuild(int64_t id, const std::string& name, int mark, int members, const std::string& greeting) {
    NetGuildData g;
    g.guild_id = id;
    g.name = name;
    g.mark = mark;
    g.member_num = members;
    g.member_max = 30;
    g.greet_message = greeting;
    return g;
}

// The uid is the pid plus 1000, so pid 1 becomes uid 1001, the Uid that OverviewWithMembers gives
// the player. The last login is counted back from noon, the instant SetUp sets the game clock to.
// The ages in the pictures therefore stay the same from run to run: 90 minutes ago is 10:30.
NetPlayerOverviewData PictureMember(int64_t pid, const std::string& name, GUILD_ROLE role, int level, int minutesAgo) {
    NetPlayerOverviewData m;
    m.pid = pid;
    m.uid = pid + 1000;
    m.name = name;
    m.guild_role = static_cast<int32_t>(role);
    m.level = level;
    m.last_login_date = DateTime(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc).AddSeconds(-60.0 * minutesAgo);
    return m;
}

class GuildPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        OnlineManager::CreateInstance();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "guild";
        fs::create_directories(folder);
        // This must match the noon in PictureMember; moving one without the other shifts every
        // connection age drawn.
        lobby_test::SetGameClock(DateTime(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc));
    }
    UiGuildWindow& OpenGuild() {
        auto* guild = dynamic_cast<UiGuildWindow*>(root->WindowByKey("UiGuildWindow"));
        EXPECT_NE(guild, nullptr);
        guild->Open();
        driver.Frames(2);
        return *guild;
    }
    // The size is compared with the orientation under test, so a portrait file drawn in a
    // landscape run fails. The ASSERT leaves only this helper, so a test with a missing picture
    // still goes on to draw its later ones.
    void ExpectPicture(const fs::path& file) {
        const Shot shot(file);
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        EXPECT_EQ(shot.Width(), GetParam().width);
        EXPECT_EQ(shot.Height(), GetParam().height);
    }
};

TEST_P(GuildPicture, GuildList) {
    Player().guild_id = 0;
    UiGuildListWindow& list = *OpenGuild().ListWindow();
    NetGetJoinableGuildList reply;
    reply.resultCode = 1;
    // The second name carries colour markup, so the picture shows whether another player's text is
    // drawn literally. Member counts run from 3 to a full 30.
    reply.guildList = {PictureGuild(1, "새벽기사단", 1, 28, ""), PictureGuild(2, "<color=red>x</color>", 3, 12, ""),
                       PictureGuild(3, "달빛상회", 5, 7, ""), PictureGuild(4, "용의둥지", 2, 30, ""),
                       PictureGuild(5, "초보환영", 8, 3, "")};
    list.OnReceiveGetJoinableGuildList(reply);
    EXPECT_EQ(list.Grid()->GetDataCount(), 5);
    ExpectPicture(Draw("guild_list"));
    // The handler is called directly with the first guild's data, with no click simulated on a
    // slot.
    list.Grid()->OnClickRequestButton(*list.Grid()->Guild(0));
    ExpectPicture(Draw("guild_info"));
}

TEST_P(GuildPicture, OverviewWithMembers) {
    Player().guild_id = 55;
    // The uid of pid 1 below, which makes that member the player's own entry.
    UserManager::Instance().Uid = 1001;
    GuildHandler& guild = UserManager::Instance().GetGuildHandler();
    guild.MyPlayerData = PictureMember(1, "모험가", GUILD_ROLE::MASTER, 31, 0);
    UiGuildOverviewWindow& overview = *OpenGuild().OverviewWindow();
    NetGetGuildData reply;
    reply.resultCode = 1;
    reply.guild = PictureGuild(55, "새벽기사단", 4, 5, "매일 접속하는 분 환영! <b>태그</b>도 글자 그대로");
    // The master comes second here and the sub-master third, so the picture also shows the window
    // sorting what it receives. The ages of 90 minutes, 3 hours, 2 days, 20 minutes and zero give
    // rows with different time units.
    reply.guildPlayers = {PictureMember(2, "하늘", GUILD_ROLE::NONE, 18, 90), PictureMember(1, "모험가", GUILD_ROLE::MASTER, 31, 0),
                          PictureMember(3, "바람", GUILD_ROLE::SUB_MASTER, 25, 3 * 60),
                          PictureMember(4, "<color=red>x</color>", GUILD_ROLE::NONE, 9, 2 * 24 * 60),
                          PictureMember(5, "가람", GUILD_ROLE::NONE, 14, 20)};
    overview.OnReceiveGetGuildData(reply);
    EXPECT_EQ(overview.Controller()->GetDataCount(), 5);
    ExpectPicture(Draw("guild_overview"));
    // The reply was handed to the window alone, so the handler's member list is filled by hand
    // before the menu and the management popup open.
    guild.NetGuildMembers = reply.guildPlayers;
    overview.OnClickManagement();
    ExpectPicture(Draw("guild_overview_menu"));
    // The menu is closed first, or it would still lie over the management picture. The menu
    // entry's action is then called directly.
    UiContextMenuPopupWindow::Instance()->Quit();
    overview.OnClickManagementContext();
    ExpectPicture(Draw("guild_manage"));
}

TEST_P(GuildPicture, CreationWithMarks) {
    UiGuildCreatePopupWindow* create = root->UiGuildCreatePopupWindow();
    create->Open();
    create->NameInput()->SetText("새벽기사단");
    ExpectPicture(Draw("guild_create"));
    create->OnClickGuildMark();
    EXPECT_EQ(UiGuildMarkSelectPopupWindow::Instance()->Slots().size(), 8u);
    ExpectPicture(Draw("guild_marks"));
}

// Each test runs once per orientation, and the orientation's name becomes the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(Screens, GuildPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
