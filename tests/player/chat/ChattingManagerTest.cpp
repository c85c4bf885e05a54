// Chat state: the 200-line lists, de-duplication, lines going back to the pool, whispers and channels.
#include <gtest/gtest.h>

#include "core/pool/InstancePoolManager.h"
#include "net/data/NetInfoRecords.h"
#include "player/chat/ChattingManager.h"
#include "player/filter/StringFilter.h"
#include "core/util/StringUtil.h"
#include "tests/player/quest/ProgressFixture.h"

namespace {

struct Receiver : IReceivableChatting {
    std::vector<bool> fulls;
    int lists = 0;
    void OnReceiveChat(ChatInfo&, bool isFull) override { fulls.push_back(isFull); }
    void OnReceiveChatList() override { ++lists; }
};

NetChatInfo Line(int sequence, CHAT_TYPE type = CHAT_TYPE::USER_CHAT, int64_t pid = 900, const char* text = "hi") {
    NetChatInfo info;
    info.sequenceId = sequence;
    info.type = static_cast<int>(type);
    info.pid = pid;
    info.name = "<color=red>x</color>";
    info.message = text;
    return info;
}

class ChattingManagerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
        StringUtil::Filter().ReloadWordTable();
        chat = &ChattingManager::Instance();
        chat->AddChatReceiver(&receiver);
        usedBefore = InstancePoolManager::Instance().UsedCount<ChatInfo>();
    }
    size_t Used() const { return InstancePoolManager::Instance().UsedCount<ChatInfo>() - usedBefore; }
    ChattingManager* chat = nullptr;
    Receiver receiver;
    size_t usedBefore = 0;
};

TEST_F(ChattingManagerTest, TheTwoHundredFirstLineTrimsTheOldest) {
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
    chat->AddChatInfo(Line(6, CHAT_TYPE::PARTY_INVITATION_CHAT), true);
    EXPECT_EQ(Used(), 3u) << "a category without a list drops the line back to the pool";
    EXPECT_TRUE(receiver.fulls.empty());

    chat->RemoveChatInfo(CHAT_CATEGORY::USER, 5);
    EXPECT_EQ(Used(), 2u);
    EXPECT_EQ(chat->FindChatInfo(CHAT_CATEGORY::USER, 5), nullptr);
    chat->AddChatInfo(Line(5), false);
    EXPECT_NE(chat->FindChatInfo(CHAT_CATEGORY::USER, 5), nullptr) << "a removed post's id is free again";
    chat->NotifyChatHistory();
    EXPECT_EQ(receiver.lists, 1);
}

TEST_F(ChattingManagerTest, TextsArePlainMaskedAndNamesUntouched) {
    chat->AddChatInfo(Line(1, CHAT_TYPE::USER_CHAT, 900, "abuse idiot"), false);
    const ChatInfo* line = chat->FindChatInfo(CHAT_CATEGORY::USER, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ChatText, "abuse *****");
    EXPECT_EQ(line->NickName, "<color=red>x</color>") << "kept as the plain text it is; labels escape it";
    EXPECT_FALSE(line->IsMine);
}

TEST_F(ChattingManagerTest, WhispersMakeTheirConversationAndStayAtTwoHundred) {
    chat->AddChatInfo(Line(1, CHAT_TYPE::WHISPER_CHAT, 777), true);
    ASSERT_NE(chat->FindChannelData(int64_t{777}), nullptr);
    EXPECT_EQ(chat->FindChannelData(int64_t{777})->ChannelType, CHAT_CHANNEL::WHISPER);
    EXPECT_EQ(chat->GetWhipserPids(), (std::vector<int64_t>{777}));

    for (int i = 0; i < 250; ++i) chat->AddWhisperChat(777, "partner", "hello");
    EXPECT_EQ(chat->GetChatList(CHAT_CATEGORY::WHISPER, 777)->size(), 200u);
    EXPECT_TRUE(receiver.fulls.back());
    EXPECT_EQ(Used(), 200u);
    EXPECT_TRUE(chat->GetChatList(CHAT_CATEGORY::WHISPER, 777)->back()->IsMine);
}

TEST_F(ChattingManagerTest, ChannelsEnterByTableOrWorldName) {
    EXPECT_EQ(chat->FindChannelData(CHAT_CHANNEL::GLOBAL)->ChannelName, "GL");
    EXPECT_EQ(chat->FindChannelData(CHAT_CHANNEL::WHISPER), nullptr);
    chat->AddChannel("world_3", 3);
    const ChatChannelData* town = chat->FindChannelData(CHAT_CHANNEL::TOWN);
    EXPECT_TRUE(town->IsEnter);
    EXPECT_EQ(town->ChannelName, "world_3");
    EXPECT_EQ(town->ChannelIndex, 3);
    chat->AddChannel("nowhere", 1);
    EXPECT_FALSE(chat->FindChannelData(CHAT_CHANNEL::GUILD)->IsEnter);
    chat->RemoveChannel(CHAT_CHANNEL::TOWN);
    EXPECT_FALSE(town->IsEnter);
    EXPECT_EQ(ChatUtil::GetChannelVaule(CHAT_CHANNEL::TOWN), -3);
    EXPECT_EQ(ChatUtil::ToCHAT_TYPE(CHAT_CATEGORY::TOWN), CHAT_TYPE::MAX);
}

} // namespace
