// The lobby chat tab drawn offscreen in portrait and landscape for people to look at, with each cell kind (own and
// other messages, a guild notice, a join request) and a line with tags shown as typed; written to
// <build>/evidence/chat/. The checks are that the pictures were written at the screen's size with their lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/social/GuildHandler.h"
#include "screens/chat/UiChatCellController.h"
#include "screens/chat/UiLobbyBodyChattingWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "tests/support/ScreenshotSupport.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Pushes a fixed conversation through ChattingManager into the open lobby chat tab, then draws the
// tab and reads each picture back from disk. SetUp pins the game clock to kNow, and Add dates
// lines back from that same instant, so message ages do not depend on when the test runs. The
// player's pid and guild must be in place before the tab opens. The list counts are checked before
// a picture is drawn, which ties each file to the lines meant to be in it.
const DateTime kNow(2026, 3, 14, 12, 0, 0, DateTimeKind::Utc);

class ChatPicture : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        ChattingManager::CreateInstance();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "chat";
        fs::create_directories(folder);
        lobby_test::SetGameClock(kNow);
        // The same pid 7001 is used for the user, for the guild member record below and for own
        // lines in Add; change them together.
        UserManager::Instance().Pid = 7001;
        Player().guild_id = 55;
        Player().guild_name = "새벽기사단";
        NetPlayerOverviewData me;
        me.pid = 7001;
        me.guild_role = 99;
        UserManager::Instance().GetGuildHandler().MyPlayerData = me;
        ChattingManager::Instance().AddChannel("kr_1", 3);
    }
    void Add(CHAT_CATEGORY category, CHAT_COMMUNITY_TYPE type, const std::string& name, const std::string& text, bool mine,
             int minutesAgo) {
        // GetInstance hands out a ChatInfo to fill in, while Instance is the manager itself. The
        // line is handed over by pointer only after its fields are set.
        ChatInfo* line = ChattingManager::GetInstance();
        ++_sequence;
        line->SetSequnceId(static_cast<uint64_t>(_sequence))
            .SetChatCategory(category)
            .SetCommunityType(type)
            .SetNickName(name)
            .SetChatText(text)
            .SetMineChat(mine)
            .SetPid(mine ? 7001 : 55 + _sequence)
            .SetReceiveTime(kNow.AddSeconds(-60.0 * minutesAgo));
        ChattingManager::Instance().AddChatInfo(line, true);
    }
    void ExpectPicture(const fs::path& file) {
        const Shot shot(file);
        // ASSERT leaves only this helper, so a picture that cannot be read does not stop the test
        // from drawing the next one.
        ASSERT_TRUE(shot.Ok()) << IMG_GetError();
        EXPECT_EQ(shot.Width(), GetParam().width);
        EXPECT_EQ(shot.Height(), GetParam().height);
    }
    int _sequence = 100;
};

TEST_P(ChatPicture, NationalAndGuildChannels) {
    auto* tab = dynamic_cast<UiLobbyBodyChattingWindow*>(root->WindowByKey("UiLobbyBodyChattingWindow"));
    ASSERT_NE(tab, nullptr);
    tab->Open();
    driver.Frames(2);
    Add(CHAT_CATEGORY::USER, CHAT_COMMUNITY_TYPE::CHATTING, "하늘", "안녕하세요! 오늘 보스 잡으러 가실 분?", false, 12);
    Add(CHAT_CATEGORY::USER, CHAT_COMMUNITY_TYPE::CHATTING, "모험가", "저요! 5분 뒤에 출발해요.", true, 10);
    Add(CHAT_CATEGORY::USER, CHAT_COMMUNITY_TYPE::CHATTING, "<color=red>x</color>", "<b>굵게</b> 쓰면 <color=red>빨강</color>?", false, 8);
    Add(CHAT_CATEGORY::USER, CHAT_COMMUNITY_TYPE::CHATTING, "바람",
        "긴 줄은 칸을 넘으면 줄을 바꾸고 칸이 그만큼 길어집니다. 이 문장은 일부러 길게 썼어요.", false, 3);
    EXPECT_EQ(tab->List()->GetDataCount(), 4);
    ExpectPicture(Draw("chat_national"));

    tab->OnClickChattingTab(CHAT_CHANNEL::GUILD);
    Add(CHAT_CATEGORY::GUILD, CHAT_COMMUNITY_TYPE::GUILD_CREATE, "모험가", "", false, 30);
    // Guild posts carry their text inside a JSON object, unlike the national lines above, which
    // are plain text.
    Add(CHAT_CATEGORY::GUILD, CHAT_COMMUNITY_TYPE::CHATTING, "하늘", R"({"message":"길드원 여러분 반가워요"})", false, 20);
    Add(CHAT_CATEGORY::GUILD, CHAT_COMMUNITY_TYPE::GUILD_JOIN, "바람", "", false, 15);
    Add(CHAT_CATEGORY::GUILD, CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION, "노을", "", false, 5);
    Add(CHAT_CATEGORY::GUILD, CHAT_COMMUNITY_TYPE::NONE, "?", "<i>알 수 없는 글</i>", false, 1);
    // The four national lines do not count here: the list was refilled for the guild channel and
    // holds only the five guild lines.
    EXPECT_EQ(tab->List()->GetDataCount(), 5);
    ExpectPicture(Draw("chat_guild"));
    tab->OnSwipreRight();
    ExpectPicture(Draw("chat_channels"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ChatPicture, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
