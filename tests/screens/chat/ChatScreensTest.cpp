// The chat screens: which cell shows a line and what it shows, cell heights, the list keeping only visible rows,
// the pull for older guild posts, the join request controls, and the lobby chat tab's channels, tabs and filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "net/requests/NetGuildRequests.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/social/GuildHandler.h"
#include "screens/chat/UiChatCellController.h"
#include "screens/chat/UiLobbyBodyChattingWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "online/OnlineManager.h"

namespace {

// Checks the chat screens from the single line up to the whole tab. The parameterised cases build
// a ChatInfo with Line and ask the free functions for its cell kind and text, with no scene
// involved. The ChatScreens tests build the lobby, open the tab and push lines through
// ChattingManager, or hand lines straight to the tab or its list where the manager would get in
// the way. Data counts follow a push at once, while cell views are looked up only after frames
// have run.
ChatInfo Line(CHAT_COMMUNITY_TYPE type, bool mine, std::string text, CHAT_CATEGORY category = CHAT_CATEGORY::USER) {
    ChatInfo info;
    info.ChatCommunityType = type;
    info.IsMine = mine;
    info.ChatCategory = category;
    info.ChatText = std::move(text);
    info.NickName = "<b>이웃</b>";
    return info;
}

// One line as it arrives and what must come out of it. The shown text is written unescaped; the
// test applies the escaping, so a case stays readable even when it contains tags.
struct KindCase {
    const char* name;
    CHAT_COMMUNITY_TYPE type;
    bool mine;
    CHAT_CATEGORY category;
    const char* text;
    CHAT_CELL_KIND kind;
    const char* shown;
};

class ChatCellChoice : public ::testing::TestWithParam<KindCase> {};

TEST_P(ChatCellChoice, TemplateAndTextByCommunityType) {
    const KindCase& c = GetParam();
    // Line gives the sender a nickname with tags in it, so the join request case also proves that
    // a name placed inside a notice is escaped.
    const ChatInfo info = Line(c.type, c.mine, c.text, c.category);
    EXPECT_EQ(ChatCellKind(info), c.kind);
    // Every "<" another player wrote is escaped, so it shows as a character.
    EXPECT_EQ(ChatCellText(info), engine::EscapeRichText(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Types, ChatCellChoice,
    ::testing::Values(
        KindCase{"OwnMessage", CHAT_COMMUNITY_TYPE::CHATTING, true, CHAT_CATEGORY::USER, "안녕", CHAT_CELL_KIND::MINE, "안녕"},
        KindCase{"OthersTagsShowLiterally", CHAT_COMMUNITY_TYPE::CHATTING, false, CHAT_CATEGORY::USER,
                 "<color=red>x</color>", CHAT_CELL_KIND::OTHER, "<color=red>x</color>"},
        KindCase{"MemberPostShowsItsMessage", CHAT_COMMUNITY_TYPE::CHATTING, false, CHAT_CATEGORY::GUILD,
                 R"({"message":"모여요"})", CHAT_CELL_KIND::OTHER, "모여요"},
        KindCase{"GuildCreated", CHAT_COMMUNITY_TYPE::GUILD_CREATE, false, CHAT_CATEGORY::GUILD, "",
                 CHAT_CELL_KIND::GUILD_MESSAGE, "길드가 생성되었습니다!"},
        KindCase{"JoinRequest", CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION, false, CHAT_CATEGORY::GUILD, "",
                 CHAT_CELL_KIND::GUILD_REQUEST, "<b>이웃</b> 님이 길드에 가입을 요청합니다."},
        KindCase{"UnknownKindFallsBackToANoticeOfItsRawText", CHAT_COMMUNITY_TYPE::NONE, false, CHAT_CATEGORY::GUILD,
                 "<i>raw</i>", CHAT_CELL_KIND::GUILD_MESSAGE, "<i>raw</i>"}),
    [](const auto& info) { return std::string(info.param.name); });

class ChatScreens : public lobby_test::LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        test_support::MakeManagers<NetManager, NetRequestWatch, OnlineManager, ChattingManager>();
        Lobby();
        // Without a guild the tab starts with the national channel alone; tests that need a guild
        // set the id themselves and send the event.
        Player().guild_id = 0;
        ChattingManager& chat = ChattingManager::Instance();
        // The 3 given here is the number the header shows after the channel name.
        chat.AddChannel("kr_1", 3);
    }
    UiLobbyBodyChattingWindow& Tab() {
        auto* tab = dynamic_cast<UiLobbyBodyChattingWindow*>(Root().WindowByKey("UiLobbyBodyChattingWindow"));
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    UiLobbyBodyChattingWindow& OpenTab() {
        UiLobbyBodyChattingWindow& tab = Tab();
        tab.Open();
        driver.Frames(2);
        return tab;
    }
    /// A pushed line of `category`; returns the stored line.
    ChatInfo* Push(CHAT_CATEGORY category, std::string text, int64_t pid = 55, uint64_t sequence = 0,
                   CHAT_COMMUNITY_TYPE type = CHAT_COMMUNITY_TYPE::CHATTING) {
        ChatInfo* line = ChattingManager::GetInstance();
        // The counter moves on even when the caller gives its own sequence, because the receive
        // time below is taken from it. Later pushes are therefore always later in time: the first
        // is noon plus 1001 seconds, the second noon plus 1002.
        ++_sequence;
        // Zero stands for "take the next number", so a test cannot push a line whose sequence
        // really is 0.
        line->SetSequnceId(sequence ? sequence : _sequence)
            .SetChatCategory(category)
            .SetCommunityType(type)
            .SetNickName("이웃")
            .SetChatText(text)
            .SetPid(pid)
            .SetReceiveTime(Noon().AddSeconds(static_cast<double>(_sequence)));
        ChattingManager::Instance().AddChatInfo(line, true);
        return line;
    }
    std::vector<std::string> TabNames(UiLobbyBodyChattingWindow& tab) {
        std::vector<std::string> names;
        // Entries with an empty reference are skipped, so a tab whose object is gone does not
        // count as shown.
        for (const auto& [key, ref] : tab.Tabs())
            if (ref) names.emplace_back(ref->Name());
        return names;
    }
    uint64_t _sequence = 1000;
};

TEST_F(ChatScreens, TheTabEntersTheNationalChannelAndShowsOnlyItsOwnCategory) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::NATIONAL);
    EXPECT_EQ(tab.Header()->Text(), "채팅채널 - 3");
    EXPECT_EQ(TabNames(tab), (std::vector<std::string>{"채팅채널"})) << "no guild, no guild tab";

    Push(CHAT_CATEGORY::USER, "<color=red>x</color>");
    Push(CHAT_CATEGORY::GUILD, "길드 글");
    Push(CHAT_CATEGORY::USER, "둘째");
    // The guild line between the two national ones is filtered out, so the second national line
    // sits at index 1, not 2.
    ASSERT_EQ(tab.List()->GetDataCount(), 2);
    // The data keeps the text exactly as sent; escaping happens on the way to the label, as the
    // check on the view shows.
    EXPECT_EQ(tab.List()->Line(0)->ChatText, "<color=red>x</color>");
    driver.Frames(2);
    auto* view = dynamic_cast<UiChatCellView*>(tab.List()->ScrollRectEx()->GetCellViewAtDataIndex(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TextLabel()->Text(), engine::EscapeRichText("<color=red>x</color>")) << "shown as typed";
    // With rich text off the label draws tags as plain characters, so the name needs no escaping
    // here.
    EXPECT_FALSE(view->NickLabel()->SupportRichText());
}

TEST_F(ChatScreens, SendingBeforeAChannelIsEnteredOnlyWarns) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    // Opening the tab has already entered the national channel, so the channel is cleared to get
    // back to the state before entry.
    tab.Channel().Clear();
    tab.Input()->SetText("안녕");
    tab.OnSubmitChatting();
    auto* toast = UiSimpleMessagePopupWindow::Instance();
    ASSERT_TRUE(toast->IsOpen(false));
    // The message is compared whole, including the space it begins with.
    EXPECT_EQ(engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text(),
              " 채널에 입장중입니다. 잠시만 기다려주세요.");
    EXPECT_EQ(tab.Input()->Text(), "안녕") << "nothing was sent, so the line stays";
}

TEST_F(ChatScreens, JoiningAddsTheGuildTabWithoutSwitchingAndLeavingOnItGoesBackToNational) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    Player().guild_id = 55;
    Player().guild_name = "우리길드";
    // The player's guild fields are set before the event goes out, so whatever reacts during
    // Notify reads the new state. Leaving, further down, keeps the same order.
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(true).Notify();
    EXPECT_EQ(TabNames(tab).size(), 2u);
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::NATIONAL);

    tab.OnClickChattingTab(CHAT_CHANNEL::GUILD);
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::GUILD);
    EXPECT_EQ(tab.Header()->Text(), "우리길드");
    // The poll for guild posts runs while the guild channel is current; leaving the guild must
    // stop it as well as remove the tab.
    EXPECT_TRUE(tab.GuildPollRunning());

    Player().guild_id = 0;
    UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(false).Notify();
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::NATIONAL);
    EXPECT_EQ(TabNames(tab), (std::vector<std::string>{"채팅채널"}));
    EXPECT_FALSE(tab.GuildPollRunning());
}

TEST_F(ChatScreens, ANewWhisperPartnerAddsATabAndOnlyTheirLinesAndOwnLinesShowInTheConversation) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    Push(CHAT_CATEGORY::WHISPER, "안녕?", 77);
    EXPECT_TRUE(tab.Tabs().contains(77)) << "a tab named after the partner";
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::NATIONAL) << "the current channel stays";
    // The partner's pid is the key of the tab and also selects the conversation. The line pushed
    // before this click must appear in it, since it arrived while another channel was shown.
    tab.OnClickWhisperTab(77);
    EXPECT_EQ(tab.Channel().CurrentChannel, CHAT_CHANNEL::WHISPER);
    EXPECT_EQ(tab.List()->GetDataCount(), 1) << "the conversation so far";
    // A whisper from 88 is the right category but the wrong partner, so the count has to stay at
    // 1.
    Push(CHAT_CATEGORY::WHISPER, "남의 귓속말", 88);
    EXPECT_EQ(tab.List()->GetDataCount(), 1);
    tab.Input()->SetText("반가워");
    tab.OnSubmitChatting();
    ASSERT_EQ(tab.List()->GetDataCount(), 2) << "the own whisper shows at once";
    EXPECT_TRUE(tab.List()->Line(1)->IsMine);
    // A line that was sent clears the input, in contrast to a refused one, which stays for another
    // try.
    EXPECT_EQ(tab.Input()->Text(), "");
}

TEST_F(ChatScreens, AHistoryAsLongAsTheListDoesNotRebuildAndAFullListDropsItsOldestLine) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    for (int i = 0; i < 3; ++i) Push(CHAT_CATEGORY::USER, "줄" + std::to_string(i));
    UiChatCellController& list = *tab.List();
    // The address of the first cell's data serves as the mark of a rebuild: a count or text
    // comparison would pass even if the cells had been made again.
    const UiBaseCellData* first = list.FindData(0);
    tab.OnReceiveChatList();
    EXPECT_EQ(list.FindData(0), first) << "same length: the cells stay";

    ChatInfo extra = Line(CHAT_COMMUNITY_TYPE::CHATTING, false, "넘침");
    extra.ChatCategory = CHAT_CATEGORY::USER;
    // This line goes straight to the tab and not through AddChatInfo. The list was at 3 and stays
    // at 3: the line at index 0 drops out, the other two move up and the new one lands at index 2.
    tab.OnReceiveChat(extra, true);
    ASSERT_EQ(list.GetDataCount(), 3);
    EXPECT_EQ(list.Line(0)->ChatText, "줄1");
    EXPECT_EQ(list.Line(2)->ChatText, "넘침");
}

TEST_F(ChatScreens, TheListKeepsOnlyItsVisibleRowsAsViews) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    for (int i = 0; i < 150; ++i) Push(CHAT_CATEGORY::USER, "줄 " + std::to_string(i));
    driver.Frames(2);
    UiChatCellController& list = *tab.List();
    EXPECT_EQ(list.GetDataCount(), 150);
    engine::RecyclingScrollList& scroll = *list.ScrollRectEx();
    // Both indices are inclusive, hence the +1: rows 140 to 149 are 10 views.
    const int shown = scroll.EndCellViewIndex() - scroll.StartCellViewIndex() + 1;
    // The lower bound matters as much as the upper one, since a list that drew nothing would also
    // stay under 30. The upper bound is loose on purpose of layout: it only has to be far below
    // the 150 data rows.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30);
}

TEST_F(ChatScreens, PullingAtTheTopAsksForOlderPostsOnlyOnTheGuildBoard) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    UiChatCellController& list = *tab.List();
    std::vector<std::pair<uint64_t, int>> asked;
    // Replacing the callback records what would be asked for and keeps the test from depending on
    // a reply.
    list.RequestOlderPosts = [&](uint64_t serial, int count) { asked.emplace_back(serial, count); };
    ChatInfo national = Line(CHAT_COMMUNITY_TYPE::CHATTING, false, "국가");
    ChatInfo guild = Line(CHAT_COMMUNITY_TYPE::CHATTING, false, R"({"message":"글"})", CHAT_CATEGORY::GUILD);
    guild.SequnceId = 4242;
    engine::PointerEventData e;
    for (ChatInfo* first : {&national, &guild}) {
        // Each round starts from an empty list, so the line under test is at index 0 and is the
        // one the pull has to look at.
        list.ClearDataInstance();
        list.AddCellData(*first, false);
        list.ReloadData(false);
        list.OnBeginDrag(e);
        // The pull is imitated by moving the content by hand to -40 and then calling the scroll
        // handler directly. Both must happen between the begin and the end of the drag, as they
        // would with a finger on the list.
        list.ScrollRectEx()->Owner().GetComponent<engine::ScrollRect>()->Content()->SetAnchoredPosition({0, -40});
        list.OnScrollerScrolled(*list.ScrollRectEx(), {0, 0}, 0);
        list.OnEndDrag(e);
    }
    // One comparison covers both rounds: the national line must have added nothing, and the guild
    // line asks once, with its own sequence 4242 as the starting point and a count of 10.
    EXPECT_EQ(asked, (std::vector<std::pair<uint64_t, int>>{{4242, 10}}));
}

TEST_F(ChatScreens, JoinRequestControlsShowForOfficersAndASettledRequestStillRemovesThePost) {
    UiLobbyBodyChattingWindow& tab = OpenTab();
    UiChatCellController& list = *tab.List();
    ChatInfo request = Line(CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION, false, "", CHAT_CATEGORY::GUILD);
    request.SequnceId = 99;
    GuildHandler& guild = UserManager::Instance().GetGuildHandler();
    for (const auto& [role, shown] : {std::pair{GUILD_ROLE::NONE, false}, std::pair{GUILD_ROLE::SUB_MASTER, true}}) {
        NetPlayerOverviewData me;
        me.pid = 7001;
        me.guild_role = static_cast<int32_t>(role);
        // The role is stored before the cell is built, and the list is cleared and reloaded in
        // each round, so the controls are decided afresh for that role.
        guild.MyPlayerData = me;
        list.ClearDataInstance();
        list.AddCellData(request, false);
        list.ReloadData(false);
        driver.Frames(1);
        auto* cell = dynamic_cast<UiChatGuildRequestCellView*>(list.ScrollRectEx()->GetCellViewAtDataIndex(0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->RequestControls()->ActiveSelf(), shown);
    }
    // The cell is looked up again because the one in the loop is out of scope; this one belongs to
    // the last round, where the player is a sub master.
    auto* cell = dynamic_cast<UiChatGuildRequestCellView*>(list.ScrollRectEx()->GetCellViewAtDataIndex(0));
    // The number of pooled removal requests in use stands in for "a removal was sent", so no
    // server answer is needed.
    const auto removals = [] { return InstancePoolManager::Instance().UsedCount<NetRemoveGuildBoard>(); };
    // The count is compared with this starting value, not with zero, so requests already in use do
    // not disturb the check.
    const size_t before = removals();
    NetAnswerApplicant refused;
    refused.resultCode = static_cast<int32_t>(RESULT_CODE::ERR_FAIL);
    cell->OnReceiveAnswerApplicant(refused);
    // A plain failure leaves the request open, so the post must stay for another attempt.
    EXPECT_EQ(removals(), before);
    NetAnswerApplicant settled;
    // This is an error code too, but it means the applicant already has a guild. The post has
    // nothing left to answer, so the cell must not treat every error alike.
    settled.resultCode = static_cast<int32_t>(RESULT_CODE::ERR_ALREADY_JOINED_GUILD);
    cell->OnReceiveAnswerApplicant(settled);
    EXPECT_EQ(removals(), before + 1) << "another officer settled it: the post goes all the same";
}

TEST_F(ChatScreens, ANoticeShorterThanALineKeepsItsTemplateHeightAndALongOneGrows) {
    UiChatCellController& list = *OpenTab().List();
    // By the formula used for the long notice, one line would give 30 * 1 + 20 = 50, less than the
    // template's 90, so the template height wins.
    const float one = list.NoticeHeight("짧다", 1000);
    EXPECT_EQ(one, 90) << "the template's own height";
    const float longer = list.NoticeHeight(std::string(200, 'a'), 1000);
    // Of the 1000 width 960 is used for text, and each character counts as 30 wide. 200 characters
    // take 6000, and 6000 / 960 is 6.25, so there are 7 lines and the height is 30 * 7 + 20 = 230.
    EXPECT_EQ(longer, 30 * (std::floor(30.0f * 200 / 960) + 1) + 20);
    const float shortMessage = list.MessageHeight("이웃", "짧은 말", "", 1000);
    const float longMessage = list.MessageHeight("이웃", std::string(400, 'a'), "", 1000);
    EXPECT_GT(longMessage, shortMessage) << "a long message wraps and grows its cell";
}

} // namespace
