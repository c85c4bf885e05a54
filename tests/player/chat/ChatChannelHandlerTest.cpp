// A chat window's channel choice: what each kind of channel asks of the server, the network cover, the enter
// reply and the refresh listeners.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/testing/TestDriver.h"
#include "net/requests/NetEnterChatChannel.h"
#include "player/UserManager.h"
#include "player/chat/ChatChannelHandler.h"
#include "player/chat/ChattingManager.h"
#include "player/social/GuildHandler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressFixture.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"
#include "ui/framework/UiEventManager.h"

namespace {

// Counts calls through a member function, the form in which a handler's listeners are bound with
// VoidDelgate::Of.
struct RefreshCounter {
    int count = 0;
    void OnRefresh() { ++count; }
};

// Builds a player with a guild, the network and chat managers, and on request one handler with a
// counting listener. Tests pass channel entries from ChattingManager to the handler, then check
// three effects together: the requests it returns, the refresh count and the network cover.
class ChatChannelHandlerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The player belongs to guild 31, but the guild's data is left unset; the guild rows of
        // the table depend on that difference.
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5)).PlayerData->guild_id = 31;
        test_support::MakeManagers<NetManager, NetRequestWatch, UiEventManager, ChattingManager>();
        // Taken after MakeManagers, which creates the instance this pointer refers to.
        chat = &ChattingManager::Instance();
    }
    bool CoverOpen() {
        // No window instance counts as a closed cover, so the check also works before a cover has
        // been shown.
        UiNetworkLoadingWindow* cover = UiNetworkLoadingWindow::Instance();
        return cover && cover->IsOpen(true);
    }
    /// A handler whose listener counts refreshes.
    ChatChannelHandler& Handler(CHAT_CHANNEL defaultChannel) {
        // Replaces the previous handler, so a reference from an earlier call must not be used
        // afterwards. The refresh count is not reset and runs on across handlers.
        handler = std::make_unique<ChatChannelHandler>(defaultChannel);
        handler->SetAddDelegate(ChatChannelHandler::VoidDelgate::Of(&refreshes, &RefreshCounter::OnRefresh));
        return *handler;
    }

    engine::testing::TestDriver driver;
    ChattingManager* chat = nullptr;
    std::unique_ptr<ChatChannelHandler> handler;
    RefreshCounter refreshes;
};

// The entered and guildLoaded fields describe the state prepared before the choice; the fields
// from asked onwards are the expected results.
struct SelectCase {
    const char* name;
    CHAT_CHANNEL channel;
    bool entered;
    bool guildLoaded;
    ChatChannelRequests asked;
    bool refreshed;
    bool cover;
    int64_t index;
    const char* channelName;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SelectCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

constexpr int64_t kNone = ChatUtil::INVAILD_CHANNEL_INDEX;

// The national row is the only one that has to wait: it asks to enter, opens the cover, and leaves
// index and name unselected without a refresh. The guild rows differ in GuildData, asked for only
// while that data is missing, and an entered guild channel still shows an empty name.
const SelectCase kSelectCases[] = {
    {"Whisper", CHAT_CHANNEL::WHISPER, false, false, {}, true, false, 777, "partner"},
    {"GuildNotLoaded", CHAT_CHANNEL::GUILD, false, false, {.GuildData = true, .GuildBoard = true}, true, false, -1, ""},
    {"GuildLoaded", CHAT_CHANNEL::GUILD, true, true, {.GuildBoard = true}, true, false, 4, ""},
    {"NationalNotEntered", CHAT_CHANNEL::NATIONAL, false, false, {.EnterChannel = true}, false, true, kNone, ""},
    {"TownEntered", CHAT_CHANNEL::TOWN, true, false, {.ChatHistory = true}, true, false, 4, "world_4"},
    {"GlobalEntered", CHAT_CHANNEL::GLOBAL, true, false, {.ChatHistory = true}, true, false, 4, "global_1"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class ChatChannelSelectTest : public ChatChannelHandlerTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(ChatChannelSelectTest, AsksByKindAndRefreshesUnlessItWaitsToEnter) {
    const SelectCase& c = GetParam();
    const ChatChannelData* entry = nullptr;
    if (c.channel == CHAT_CHANNEL::WHISPER) {
        // A whisper entry exists only once its conversation is added, and it is looked up by the
        // partner's id instead of by kind.
        chat->AddWhisperChannel("partner", 777);
        entry = chat->FindChannelData(int64_t{777});
    } else {
        if (c.entered) {
            // AddChannel gets no kind, so the name must lead it to the right entry. Index 4 then
            // comes back as the expected index of the entered rows.
            const char* enterName = c.channel == CHAT_CHANNEL::GUILD    ? "guild"
                                    : c.channel == CHAT_CHANNEL::TOWN   ? "world_4"
                                    : c.channel == CHAT_CHANNEL::GLOBAL ? "global_1"
                                                                        : "kr_1";
            chat->AddChannel(enterName, 4);
        }
        // The fixed channels have an entry even before they are entered, which is why rows with
        // entered = false also find one.
        entry = chat->FindChannelData(c.channel);
    }
    ASSERT_NE(entry, nullptr);
    // An empty NetGuildData is enough: its presence, not its content, stops the GuildData request.
    if (c.guildLoaded) UserManager::Instance().GetGuildHandler().NetMyGuildData = NetGuildData{};

    ChatChannelHandler& h = Handler(CHAT_CHANNEL::NATIONAL);
    // A leftover name that SetChannel must clear; the rows expecting an empty name would fail if
    // it survived.
    h.ChannelName = "previous";
    EXPECT_EQ(h.SetChannel(entry), c.asked);
    EXPECT_EQ(h.CurrentChannel, c.channel);
    EXPECT_EQ(h.ChannelIndex, c.index);
    EXPECT_EQ(h.ChannelName, c.channelName) << "the earlier selection is cleared first";
    EXPECT_EQ(refreshes.count, c.refreshed ? 1 : 0);
    EXPECT_EQ(CoverOpen(), c.cover);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ChatChannelSelectTest, ::testing::ValuesIn(kSelectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatChannelHandlerTest, DefaultsAndEmptyChoicesSelectNothing) {
    ChatChannelHandler& whisper = Handler(CHAT_CHANNEL::WHISPER);
    EXPECT_EQ(whisper.CurrentChannel, CHAT_CHANNEL::MAX);
    EXPECT_EQ(whisper.ChannelIndex, kNone);
    // There is no fixed whisper entry to start with, so the handler keeps MAX, asks for nothing to
    // be shown and does not refresh.
    whisper.InitializeChannel();
    EXPECT_EQ(whisper.CurrentChannel, CHAT_CHANNEL::MAX);
    EXPECT_EQ(refreshes.count, 0);

    chat->AddChannel("town_1", 2);
    ChatChannelHandler& town = Handler(CHAT_CHANNEL::TOWN);
    town.InitializeChannel();
    EXPECT_EQ(town.CurrentChannel, CHAT_CHANNEL::TOWN);
    EXPECT_EQ(town.ChannelName, "town_1");
    EXPECT_EQ(town.SetChannel(nullptr), ChatChannelRequests{});
    EXPECT_EQ(town.ChannelName, "town_1") << "a null entry keeps the selection";
    // The one refresh comes from InitializeChannel; the null choice adds none.
    EXPECT_EQ(refreshes.count, 1);
}

TEST_F(ChatChannelHandlerTest, EnterReplySelectsTheJoinedChannelOnlyOnOk) {
    ChatChannelHandler& h = Handler(CHAT_CHANNEL::NATIONAL);
    // The national channel is not entered yet, so this takes the waiting path and opens the cover.
    h.InitializeChannel();
    ASSERT_TRUE(CoverOpen());

    NetEnterChatChannel refused;
    // A result code of 1 is the accepted reply below; 13 stands for a refusal. Name and index are
    // filled in all the same, to show that they are ignored.
    refused.resultCode = 13;
    refused.channelName = "kr_1";
    refused.channelIndex = 2;
    EXPECT_EQ(h.OnEnterChannel(refused), ChatChannelRequests{});
    EXPECT_FALSE(CoverOpen()) << "a refusal still lifts the cover";
    EXPECT_EQ(h.ChannelIndex, kNone);
    EXPECT_EQ(refreshes.count, 0);

    // The refusal lifted the cover, so the channel is chosen again to have it open when the
    // accepted reply arrives.
    h.InitializeChannel();
    ASSERT_TRUE(CoverOpen());
    NetEnterChatChannel joined;
    joined.resultCode = 1;
    joined.channelName = "kr_1";
    joined.channelIndex = 2;  // the server may join another index than the 0 asked for
    // Joining selects the channel and goes straight on to ask for its history, the same request an
    // already entered channel makes.
    EXPECT_EQ(h.OnEnterChannel(joined), (ChatChannelRequests{.ChatHistory = true}));
    EXPECT_FALSE(CoverOpen());
    EXPECT_EQ(h.CurrentChannel, CHAT_CHANNEL::NATIONAL);
    EXPECT_EQ(h.ChannelIndex, 2);
    EXPECT_EQ(h.ChannelName, "kr_1");
    EXPECT_EQ(refreshes.count, 1);
}

TEST_F(ChatChannelHandlerTest, AnIndexOutsideTheServersRangeAsksForNoHistory) {
    // 2^40 does not fit in 32 bits. Marking the entry as entered skips the enter request, so the
    // index alone decides that no history is asked for.
    chat->FindChannelData(CHAT_CHANNEL::GLOBAL)->SetChannlIndex(int64_t{1} << 40).SetIsEnter(true);
    ChatChannelHandler& h = Handler(CHAT_CHANNEL::GLOBAL);
    LogCapture log;
    EXPECT_EQ(h.SetChannel(chat->FindChannelData(CHAT_CHANNEL::GLOBAL)), ChatChannelRequests{});
    EXPECT_TRUE(log.Contains("1099511627776"));
}

TEST_F(ChatChannelHandlerTest, RefreshListenersAreAddedAndRemovedByIdentity) {
    // A handler of its own, without the fixture's listener, so only the three listeners below are
    // called.
    ChatChannelHandler h(CHAT_CHANNEL::TOWN);
    RefreshCounter a, b;
    int lambdaCalls = 0;
    // Only the address matters: it is the identity under which the lambda is added and later
    // removed.
    const int token = 0;
    h.SetAddDelegate(ChatChannelHandler::VoidDelgate::Of(&a, &RefreshCounter::OnRefresh));
    h.SetAddDelegate(ChatChannelHandler::VoidDelgate::Of(&b, &RefreshCounter::OnRefresh));
    h.SetAddDelegate(ChatChannelHandler::VoidDelgate::From([&] { ++lambdaCalls; }, &token));
    h.Refesh();
    h.SetRemoveDelegate(ChatChannelHandler::VoidDelgate::Of(&a, &RefreshCounter::OnRefresh));
    // The lambda differs from the one added, yet the shared token makes it match and removes the
    // first one.
    h.SetRemoveDelegate(ChatChannelHandler::VoidDelgate::From([] {}, &token));
    h.Refesh();
    // The first refresh reaches all three listeners and the second only b, giving 1, 2 and 1.
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(lambdaCalls, 1);
}

} // namespace
