// Chat state: the 200-line lists, de-duplication, lines going back to the pool, whispers, channels, board posts
// and the sending rules.
#include <gtest/gtest.h>

#include "player/notify/NotificationManager.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"

#include "core/pool/InstancePoolManager.h"
#include "core/util/StringUtil.h"
#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "player/chat/ChattingManager.h"
#include "player/filter/StringFilter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressFixture.h"
#include "net/NetManager.h"
#include "tests/support/Managers.h"

namespace {

// Keeps the isFull flag of each announced line in order and counts the history notices, so tests
// can tell a silent add from an announced one.
struct Receiver : IReceivableChatting {
    std::vector<bool> fulls;
    int lists = 0;
    void OnReceiveChat(ChatInfo&, bool isFull) override { fulls.push_back(isFull); }
    void OnReceiveChatList() override { ++lists; }
};

// Sender 900 is not the player, so these lines are not marked as the player's own. The tags in the
// name let a test show that names are stored unchanged.
NetChatInfo Line(int sequence, CHAT_TYPE type = CHAT_TYPE::USER_CHAT, int64_t pid = 900, const char* text = "hi") {
    NetChatInfo info;
    info.sequenceId = sequence;
    info.type = static_cast<int>(type);
    info.pid = pid;
    info.name = "<color=red>x</color>";
    info.message = text;
    return info;
}

// The defaults make a valid post by another member: state 1 is stored while state 0 is ignored.
// The message holds a word that the filter masks.
NetGuildBoardData Post(const char* serial, int type = 1, int state = 1, int64_t pid = 900) {
    NetGuildBoardData post;
    post.serial_code = serial;
    post.guild_id = 31;
    post.pid = pid;
    post.name = "<b>member</b>";
    post.type = type;
    post.message = "abuse idiot";
    post.reg_date = DateTime(2024, 3, 2, 8, 0, 0, DateTimeKind::Utc);
    post.state = state;
    return post;
}

// Each test adds lines through ChattingManager and checks three things that must agree: the
// category's list, the ids known for de-duplication, and the number of pooled ChatInfo objects in
// use. A line that is refused, trimmed or removed must leave all three.
class ChattingManagerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
        // Loads the words to mask before lines are added, since the masking tests expect their
        // text to be filtered already when stored.
        StringUtil::Filter().ReloadWordTable();
        test_support::MakeManagers<NetManager, UiEventManager, ChattingManager>();
        chat = &ChattingManager::Instance();
        chat->AddChatReceiver(&receiver);
        usedBefore = InstancePoolManager::Instance().UsedCount<ChatInfo>();
    }
    // The pool is shared, so the count taken in SetUp is subtracted and only objects used since
    // then remain.
    size_t Used() const { return InstancePoolManager::Instance().UsedCount<ChatInfo>() - usedBefore; }
    ChattingManager* chat = nullptr;
    Receiver receiver;
    size_t usedBefore = 0;
};

TEST_F(ChattingManagerTest, TheTwoHundredFirstLineTrimsTheOldest) {
    // The second argument decides whether receivers hear of the line. All 200 fit, so even the
    // last one is announced as not full.
    for (int i = 1; i <= 200; ++i) chat->AddChatInfo(Line(i), true);
    ASSERT_EQ(receiver.fulls.size(), 200u);
    EXPECT_FALSE(receiver.fulls.back());
    chat->AddChatInfo(Line(201), true);
    EXPECT_TRUE(receiver.fulls.back());
    const auto* list = chat->GetChatList(CHAT_CATEGORY::USER, 0);
    ASSERT_EQ(list->size(), 200u);
    EXPECT_EQ(list->front()->SequnceId, 2u);
    EXPECT_EQ(Used(), 200u) << "the trimmed line went back to the pool";
    EXPECT_FALSE(chat->HasSequenceId(CHAT_CATEGORY::USER, 1)) << "only ids of lines still held";
}

TEST_F(ChattingManagerTest, RepeatedLinesAreDroppedAndReturned) {
    chat->AddChatInfo(Line(5), false);
    chat->AddChatInfo(Line(5), false);
    chat->AddChatInfo(Line(0), false);
    chat->AddChatInfo(Line(0), false);
    EXPECT_EQ(chat->GetChatList(CHAT_CATEGORY::USER, 0)->size(), 3u) << "id 0 is never de-duplicated";
    EXPECT_EQ(Used(), 3u);
    // Even with the announce flag set, the receiver hears nothing, because the line is never
    // stored.
    chat->AddChatInfo(Line(6, CHAT_TYPE::PARTY_INVITATION_CHAT), true);
    EXPECT_EQ(Used(), 3u) << "a category without a list drops the line back to the pool";
    EXPECT_TRUE(receiver.fulls.empty());

    // Removal must also forget the id, or the same line could not be added again below.
    chat->RemoveChatInfo(CHAT_CATEGORY::USER, 5);
    EXPECT_EQ(Used(), 2u);
    EXPECT_EQ(chat->FindChatInfo(CHAT_CATEGORY::USER, 5), nullptr);
    chat->AddChatInfo(Line(5), false);
    EXPECT_NE(chat->FindChatInfo(CHAT_CATEGORY::USER, 5), nullptr) << "a removed post's id is free again";
    // The receiver gets a single list notice instead of one call per line.
    chat->NotifyChatHistory();
    EXPECT_EQ(receiver.lists, 1);
}

TEST_F(ChattingManagerTest, TextsArePlainMaskedAndNamesUntouched) {
    chat->AddChatInfo(Line(1, CHAT_TYPE::USER_CHAT, 900, "abuse idiot"), false);
    const ChatInfo* line = chat->FindChatInfo(CHAT_CATEGORY::USER, 1);
    ASSERT_NE(line, nullptr);
    // The mask has one star for each letter of the five-letter word, and the rest of the sentence
    // is left alone.
    EXPECT_EQ(line->ChatText, "abuse *****");
    EXPECT_EQ(line->NickName, "<color=red>x</color>") << "kept as the plain text it is; labels escape it";
    EXPECT_FALSE(line->IsMine);
}

TEST_F(ChattingManagerTest, WhispersMakeTheirConversationAndStayAtTwoHundred) {
    std::vector<int64_t> added;
    // Badges are compared with the value from before the lines arrive, so an earlier count does
    // not matter.
    int badgeBefore = NotificationManager::Instance().GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE::CHATTING_WHISPER);
    UiEventManager::Instance().AddObserver<UiAddChatChannelEvent>(UiEventCallback<void(UiAddChatChannelEvent&)>::From(
        [&](UiAddChatChannelEvent& e) { added.push_back(e.ChannelData.ChannelIndex); }));
    // The first line from 777 creates the conversation and raises the event; the second finds it
    // already there.
    chat->AddChatInfo(Line(1, CHAT_TYPE::WHISPER_CHAT, 777), true);
    chat->AddChatInfo(Line(2, CHAT_TYPE::WHISPER_CHAT, 777), true);
    EXPECT_EQ(added, (std::vector<int64_t>{777})) << "the channel-added event once per new partner";
    EXPECT_GT(NotificationManager::Instance().GetUiPrevNotificationCount(UI_NOTIFICATION_TYPE::CHATTING_WHISPER),
              badgeBefore);
    ASSERT_NE(chat->FindChannelData(int64_t{777}), nullptr);
    EXPECT_EQ(chat->FindChannelData(int64_t{777})->ChannelType, CHAT_CHANNEL::WHISPER);
    EXPECT_EQ(chat->GetWhipserPids(), (std::vector<int64_t>{777}));

    // With the two received lines, 252 lines enter this conversation; 52 are trimmed and go back
    // to the pool, which leaves 200.
    for (int i = 0; i < 250; ++i) chat->AddWhisperChat(777, "partner", "hello");
    EXPECT_EQ(chat->GetChatList(CHAT_CATEGORY::WHISPER, 777)->size(), 200u);
    EXPECT_TRUE(receiver.fulls.back());
    EXPECT_EQ(Used(), 200u);
    // AddWhisperChat stores the player's own words: 777 names the partner whose conversation they
    // go to, not the sender.
    EXPECT_TRUE(chat->GetChatList(CHAT_CATEGORY::WHISPER, 777)->back()->IsMine);
}

TEST_F(ChattingManagerTest, ChannelsEnterByTableOrWorldName) {
    EXPECT_EQ(chat->FindChannelData(CHAT_CHANNEL::GLOBAL)->ChannelName, "GL");
    // Whisper has no single entry to find by kind; its entries exist per partner.
    EXPECT_EQ(chat->FindChannelData(CHAT_CHANNEL::WHISPER), nullptr);
    chat->AddChannel("world_3", 3);
    const ChatChannelData* town = chat->FindChannelData(CHAT_CHANNEL::TOWN);
    EXPECT_TRUE(town->IsEnter);
    EXPECT_EQ(town->ChannelName, "world_3");
    EXPECT_EQ(town->ChannelIndex, 3);
    // A name that matches no channel is ignored, and the guild entry, for one, stays unentered.
    chat->AddChannel("nowhere", 1);
    EXPECT_FALSE(chat->FindChannelData(CHAT_CHANNEL::GUILD)->IsEnter);
    chat->RemoveChannel(CHAT_CHANNEL::TOWN);
    // RemoveChannel only clears the entered mark. The entry itself stays, so the pointer taken
    // earlier still reads it.
    EXPECT_FALSE(town->IsEnter);
    EXPECT_EQ(ChatUtil::GetChannelVaule(CHAT_CHANNEL::TOWN), -3);
    EXPECT_EQ(ChatUtil::ToCHAT_TYPE(CHAT_CATEGORY::TOWN), CHAT_TYPE::MAX);
}

TEST_F(ChattingManagerTest, BoardPostsBecomeGuildLinesKeyedBySerial) {
    // The serial is the largest unsigned 64-bit number, which a signed parse would refuse or
    // change. The post is by the player and of type 3, which shows as GUILD_JOIN.
    chat->AddChatInfo(Post("18446744073709551615", 3, 1, kPid), true);
    const ChatInfo* line = chat->FindChatInfo(CHAT_CATEGORY::GUILD, UINT64_MAX);
    ASSERT_NE(line, nullptr) << "the full unsigned 64-bit range is an id";
    EXPECT_EQ(line->ChatCategory, CHAT_CATEGORY::GUILD);
    EXPECT_EQ(line->ChatCommunityType, CHAT_COMMUNITY_TYPE::GUILD_JOIN);
    EXPECT_EQ(line->ChatText, "abuse *****");
    EXPECT_EQ(line->NickName, "<b>member</b>");
    EXPECT_EQ(line->Pid, kPid);
    EXPECT_TRUE(line->IsMine);
    EXPECT_EQ(line->ReceiveTime, DateTime(2024, 3, 2, 8, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(receiver.fulls, (std::vector<bool>{false}));

    // Dropped on the serial alone, although type and sender differ from the stored post.
    chat->AddChatInfo(Post("18446744073709551615"), true);
    chat->AddChatInfo(Post("007"), false);
    // Serials are compared as numbers: "007" and "7" are both 7, so the second is a repeat. With
    // the first post that leaves two lines.
    chat->AddChatInfo(Post("7"), false);
    EXPECT_EQ(chat->GetChatList(CHAT_CATEGORY::GUILD, 0)->size(), 2u) << "the same serial is one post";
    EXPECT_EQ(Used(), 2u) << "the repeated posts went back to the pool";
    EXPECT_FALSE(chat->FindChatInfo(CHAT_CATEGORY::GUILD, 7)->IsMine);

    // Takes the line out of the list, returns it to the pool and frees its id, so the same serial
    // is accepted again at the end.
    chat->RemoveChatInfo(CHAT_CATEGORY::GUILD, 7);
    EXPECT_EQ(chat->FindChatInfo(CHAT_CATEGORY::GUILD, 7), nullptr);
    EXPECT_EQ(Used(), 1u) << "a removed post goes back to the pool";
    EXPECT_FALSE(chat->HasSequenceId(CHAT_CATEGORY::GUILD, 7));
    chat->AddChatInfo(Post("7"), false);
    EXPECT_NE(chat->FindChatInfo(CHAT_CATEGORY::GUILD, 7), nullptr);
}

TEST_F(ChattingManagerTest, BoardTypesOneToSevenShowAsThemselvesOthersAsNone) {
    // The rows cover both ends of the valid range, values inside it, its neighbours 0 and 8, and
    // values far outside.
    const std::pair<int, CHAT_COMMUNITY_TYPE> cases[] = {
        {0, CHAT_COMMUNITY_TYPE::NONE},
        {1, CHAT_COMMUNITY_TYPE::CHATTING},
        {2, CHAT_COMMUNITY_TYPE::GUILD_CREATE},
        {5, CHAT_COMMUNITY_TYPE::GUILD_APPOINT_RULE},
        {7, CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION},
        {8, CHAT_COMMUNITY_TYPE::NONE},
        {-1, CHAT_COMMUNITY_TYPE::NONE},
        {1000, CHAT_COMMUNITY_TYPE::NONE},
    };
    uint64_t serial = 100;
    for (const auto& [type, shown] : cases) {
        // Counting up first gives each row its own serial, 101 to 108, so none is dropped as a
        // repeat; the lookup below uses the same number.
        const std::string code = std::to_string(++serial);
        chat->AddChatInfo(Post(code.c_str(), type), false);
        const ChatInfo* line = chat->FindChatInfo(CHAT_CATEGORY::GUILD, serial);
        ASSERT_NE(line, nullptr) << type;
        EXPECT_EQ(line->ChatCommunityType, shown) << type;
    }
}

TEST_F(ChattingManagerTest, WithdrawnAndBadSerialPostsAreNotStored) {
    chat->AddChatInfo(Post("5", 1, 0), true);
    EXPECT_EQ(chat->FindChatInfo(CHAT_CATEGORY::GUILD, 5), nullptr) << "state 0 is ignored";

    // Only plain ASCII digits within 64 bits count. Signs, spaces, trailing letters, fractions,
    // hex and full-width digits are refused, and so is 18446744073709551616, one above the largest
    // value.
    for (const char* serial : {"", "-1", "+5", " 5", "5 ", "5x", "1.5", "0x10", "18446744073709551616", "１２"}) {
        // A new capture for each serial, so each one has to log its own message.
        LogCapture log;
        chat->AddChatInfo(Post(serial), true);
        EXPECT_TRUE(log.Contains("serial_code")) << '"' << serial << '"';
    }
    EXPECT_TRUE(chat->GetChatList(CHAT_CATEGORY::GUILD, 0)->empty());
    EXPECT_FALSE(chat->HasSequenceId(CHAT_CATEGORY::GUILD, 0)) << "no post was stored under a made-up id";
    EXPECT_EQ(Used(), 0u);
    EXPECT_TRUE(receiver.fulls.empty());
}

TEST_F(ChattingManagerTest, ChatGoesOnlyToAnEnteredFixedChannelWithAServerIndex) {
    EXPECT_FALSE(chat->SendChat(CHAT_CHANNEL::GUILD, "hello")) << "the guild channel before it is entered";
    EXPECT_FALSE(chat->SendChat(CHAT_CHANNEL::WHISPER, "hello"));
    // Entering gives the guild channel both things sending needs: the entered mark and index 4,
    // which fits the server's 32-bit range.
    chat->AddChannel("guild", 4);
    EXPECT_TRUE(chat->SendChat(CHAT_CHANNEL::GUILD, "hello"));
    chat->RemoveChannel(CHAT_CHANNEL::GUILD);
    EXPECT_FALSE(chat->SendChat(CHAT_CHANNEL::GUILD, "hello"));

    // Cut to 32 bits, 2^32 would become 0, which is a valid channel index, so the line would go to
    // the wrong channel. It is refused and logged instead.
    chat->FindChannelData(CHAT_CHANNEL::NATIONAL)->SetChannlIndex(int64_t{1} << 32).SetIsEnter(true);
    LogCapture log;
    EXPECT_FALSE(chat->SendChat(CHAT_CHANNEL::NATIONAL, "hello")) << "never cut into channel 0";
    EXPECT_TRUE(log.Contains("4294967296"));
    EXPECT_EQ(ChatUtil::ToChannelIndex(INT32_MIN), INT32_MIN);
    // One above INT32_MAX gives no value, while INT32_MIN, the other limit, still passes
    // unchanged.
    EXPECT_EQ(ChatUtil::ToChannelIndex(int64_t{INT32_MAX} + 1), std::nullopt);

    // This form takes name and index directly and does not look at the national entry, which still
    // holds the index refused above. It turns down an empty name or a negative index.
    EXPECT_TRUE(chat->SendChat("kr_1", 0, "hello"));
    EXPECT_FALSE(chat->SendChat("", 0, "hello"));
    EXPECT_FALSE(chat->SendChat("kr_1", -1, "hello"));
}

} // namespace
