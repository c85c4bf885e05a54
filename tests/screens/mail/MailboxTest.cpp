// The mailbox: the texts of each mail kind, expiry and age, the list's order and what it leaves out, one mail's
// receipt with its guards, rewards and selective boxes, and the removal of the right row when the reply comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/log/LogManager.h"
#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "net/requests/NetMailRequests.h"
#include "player/mail/MailText.h"
#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"

using namespace ui_test;

namespace {

// Builds mails in memory and gives them either straight to the MailText functions or, through the
// MailboxTest fixture, to the mailbox popup of a loaded main scene. No server takes part: the
// fixture opens the popup and lets its list request fail, after which a test supplies its own list
// and passes receipt replies directly to the list's controller. The results are read back at two
// levels, the controller's data and the row views now in use. A good receipt lowers the mail count
// at once but leaves the list data only after some frames, so those tests run the driver before
// they read the list.
DateTime At(int year, int month, int day, int hour = 12) { return DateTime(year, month, day, hour, 0, 0, DateTimeKind::Utc); }

NetMailboxData Mail(int64_t serial, MAIL_TYPE type, std::string message = {}, REWARD_TYPE reward = REWARD_TYPE::NONE,
                    int32_t idx = 0, int32_t amount = 0) {
    NetMailboxData mail;
    mail.serial_code = serial;
    mail.mail_type = static_cast<int32_t>(type);
    mail.message = std::move(message);
    mail.reward_type = static_cast<int32_t>(reward);
    mail.reward_idx = idx;
    mail.reward_amount = amount;
    mail.target = 1;
    mail.reg_date = At(2026, 1, 1);
    // The receipt time is noon plus the serial in seconds, so mail 4 arrives at 12:00:04 and mail
    // 1 at 12:00:01. A higher serial therefore means a later mail, and the expected orders in the
    // list tests rest on this.
    mail.received_date = At(2026, 1, 1) + TimeSpan::FromSeconds(static_cast<double>(serial));
    mail.expire_date = At(2026, 2, 1);
    return mail;
}

// The guild name carries markup on purpose: the cases below expect it to reach the row and popup
// texts unchanged. The id 77 is read back by the malformed-message test as its well-formed
// counterpart.
const std::string kGuildJson = R"({"guildId": 77, "guildName": "<color=red>새벽</color>", "guildMark": 3})";

// One mail and the three texts it must give. The name becomes part of the test's name, so it has
// to be unique and made of letters and digits only.
struct MailKindCase {
    const char* name;
    NetMailboxData mail;
    std::string title, row, popup;
};

// The fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class MailKindTest : public SharedUiTest, public ::testing::WithParamInterface<MailKindCase> {};

TEST_P(MailKindTest, TitleRowAndPopupTexts) {
    const MailKindCase& c = GetParam();
    EXPECT_EQ(Extensions::MailTypeToText(Extensions::ToMailType(c.mail.mail_type)), c.title);
    EXPECT_EQ(MailText::RowMessage(c.mail), c.row);
    EXPECT_EQ(MailText::PopupMessage(c.mail), c.popup);
}

// The cases are built before any SetUp runs, so the mails in them can hold plain data only. The
// two arena daily mails differ in nothing but the reward amount: 100 gives a text with rank 2,
// while 7 matches no rank and gives the general sentence. A guild message that cannot be parsed
// leaves the name empty, which is why its texts start with a space. The invitation ends in "!" in
// the row and in "." in the popup.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MailKindTest,
    ::testing::Values(
        MailKindCase{"NormalBlank", Mail(1, MAIL_TYPE::NORMAL, "  "), "일반", "", ""},
        MailKindCase{"NormalTextShownAsWritten", Mail(1, MAIL_TYPE::NORMAL, "<b>hi</b>"), "일반", "<b>hi</b>", "<b>hi</b>"},
        MailKindCase{"CouponBlank", Mail(1, MAIL_TYPE::COUPON_REWARD), "쿠폰 보상 메일입니다.", "쿠폰 보상입니다.", ""},
        MailKindCase{"GuildInvite", Mail(1, MAIL_TYPE::INVITE_GUILD, kGuildJson), "길드 초대 메일입니다.",
                 "<color=red>새벽</color> 길드에서 당신을 초대했습니다!", "<color=red>새벽</color> 길드에서 당신을 초대했습니다."},
        MailKindCase{"GuildBan", Mail(1, MAIL_TYPE::BAN_GUILD, kGuildJson), "", "<color=red>새벽</color> 길드에서 강퇴되었습니다.",
                 "<color=red>새벽</color> 길드에서 강퇴되었습니다."},
        MailKindCase{"GuildInviteMalformedJson", Mail(1, MAIL_TYPE::INVITE_GUILD, "{guildName: oops"), "길드 초대 메일입니다.",
                 " 길드에서 당신을 초대했습니다!", " 길드에서 당신을 초대했습니다."},
        MailKindCase{"ArenaDailyRank", Mail(1, MAIL_TYPE::ARENA_DAILY_REWARD, "", REWARD_TYPE::TOKEN, 500002, 100),
                 "아레나 일일 보상입니다.", "아레나에서 달성하신 일일 보상입니다.",
                 "오늘의 아레나에서 2 위 권을 달성했습니다.\n아래와 같은 보상을 지급합니다."},
        MailKindCase{"ArenaDailyNoRank", Mail(1, MAIL_TYPE::ARENA_DAILY_REWARD, "", REWARD_TYPE::TOKEN, 500002, 7),
                 "아레나 일일 보상입니다.", "아레나에서 달성하신 일일 보상입니다.", "오늘의 아레나 보상입니다."},
        MailKindCase{"ArenaSeason", Mail(1, MAIL_TYPE::ARENA_SEASON_REWARD), "아레나 시즌 보상입니다.",
                 "아레나에서 달성하신 일일 보상입니다.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

using MailTexts = SharedUiTest;

TEST_F(MailTexts, AMalformedGuildMessageGivesAnEmptyGuildAndALogLine) {
    // The capture has to exist before the call that logs. The line is looked up by the mail's
    // serial, 9, and the same serial with well-formed JSON then gives guild 77, so only the
    // message's content makes the difference.
    LogCapture log;
    EXPECT_EQ(MailText::GuildInfo(Mail(9, MAIL_TYPE::INVITE_GUILD, "not json")).guildName, "");
    EXPECT_TRUE(log.Contains("mail 9"));
    EXPECT_EQ(MailText::GuildInfo(Mail(9, MAIL_TYPE::INVITE_GUILD, kGuildJson)).guildId, 77);
}

TEST_F(MailTexts, ExpiryAndAge) {
    // The current time is passed in, so the results don't depend on the clock. The expected texts
    // come from TimeManager itself: the test fixes which number of seconds is shown, such as 90
    // left or 0 when past, and leaves the wording to that class.
    const DateTime now = At(2026, 3, 1);
    EXPECT_EQ(MailText::ExpireText(At(2100, 1, 1), now, "후 만료"), "무제한");
    EXPECT_EQ(MailText::ExpireText(now + TimeSpan::FromSeconds(90), now, "후 만료"),
              TimeManager::GetRemainTimeText(90.0, "후 만료"));
    EXPECT_EQ(MailText::ExpireText(now - TimeSpan::FromSeconds(90), now, "후 만료"),
              TimeManager::GetRemainTimeText(0.0, "후 만료"))
        << "a past expiry counts as none left, never negative";
    EXPECT_EQ(MailText::AgeText(now - TimeSpan::FromSeconds(3600), now), TimeManager::GetRemainTimeText(3600.0, "전"));
    EXPECT_EQ(MailText::AgeText(now + TimeSpan::FromSeconds(5), now), "") << "registered in the future";
}

TEST_F(MailTexts, SelectiveBoxesAreOfferedOncePerUnit) {
    // Item 501 with amount 3 becomes three entries. Item 101 is left out although it has the same
    // reward type, so the choice depends on the item and not on the type alone; gold is left out
    // too.
    EXPECT_EQ(MailText::SelectableBoxes({Reward(REWARD_TYPE::ITEM, 501, 3), Reward(REWARD_TYPE::ITEM, 101, 2),
                                         Reward(REWARD_TYPE::GOLD, 0, 5)}),
              (std::vector<int32_t>{501, 501, 501}));
}

class MailboxTest : public SharedUiTest {
protected:
    // A failed ASSERT here ends the set-up and keeps the test body from running, so the tests may
    // use the popup without checking it again.
    void SetUp() override {
        SharedUiTest::SetUp();
        LogManager::CreateInstance();
        root = &LoadMainScene();
        box = root->UiMailBoxPopupWIndow();
        ASSERT_NE(box, nullptr);
        box->Open();
        // Offline, the list request fails at once: the empty state, then the test's list.
        driver.Frames(3);
    }
    UiMailBoxCellController& List() { return *box->Controller(); }
    // Reads the controller's whole data in list order, including mails whose rows are out of view.
    // Use this one for what the list holds, and Row for what is drawn.
    std::vector<int64_t> Listed() {
        std::vector<int64_t> serials;
        for (UiBaseCellData* data : List().DataList()) serials.push_back(static_cast<UiMailBoxCellData*>(data)->MailBoxData.serial_code);
        return serials;
    }
    // Searches only the views in use, so null means that the mail has no row at the moment, not
    // that it has left the list. A view may have no data yet, hence the check before its serial is
    // read.
    UiMailBoxCellView* Row(int64_t serial) {
        for (engine::RecyclingCellView* view : List().ScrollRectEx()->ActiveCellViews()) {
            auto* row = static_cast<UiMailBoxCellView*>(view);
            if (row->MailBoxCellData() && row->MailBoxCellData()->MailBoxData.serial_code == serial) return row;
        }
        return nullptr;
    }
    /// The receipt reply for `serial` with `code` (1 OK).
    void Receive(int64_t serial, int32_t code = 1) {
        NetReceiveMail reply;
        reply.resultCode = code;
        reply.mailboxSerialCode = serial;
        List().OnReceiveMail(reply);
    }
    MainUiController* root = nullptr;
    UiMailBoxPopupWIndow* box = nullptr;
};

TEST_F(MailboxTest, TheListIsLatestFirstWithoutBrokenMailsAndReceiveAllHidden) {
    EXPECT_EQ(box->State(), UiMailBoxPopupWIndow::STATE_TYPE::EMPTY) << "a failed list shows nothing";
    // The count is taken before the refresh, so only the increase matters and reports made earlier
    // don't disturb the check.
    const size_t reported = LogManager::Instance().ReportedHashes().size();
    box->RefreshMailList({Mail(1, MAIL_TYPE::NORMAL), Mail(3, MAIL_TYPE::NORMAL),
                          Mail(2, MAIL_TYPE::NORMAL, "", REWARD_TYPE::ITEM, 999999, 1), Mail(4, MAIL_TYPE::NORMAL)});
    EXPECT_EQ(Listed(), (std::vector<int64_t>{4, 3, 1}));
    EXPECT_EQ(LogManager::Instance().ReportedHashes().size(), reported + 1) << "the broken mail is reported";
    EXPECT_EQ(box->State(), UiMailBoxPopupWIndow::STATE_TYPE::NORMAL);
    EXPECT_FALSE(box->ReceiveAllButton()->ActiveSelf());
    // The handler is called directly, since hiding the button alone would not prove that
    // receive-all does nothing.
    List().OnClickAllReceive();
    EXPECT_EQ(List().MailCount(), 3u) << "receive-all takes nothing";
}

TEST_F(MailboxTest, NullEntriesAreDroppedBeforeSorting) {
    // The list takes addresses, so the mails are named locals that live through the whole test.
    // The nulls have to go before the sort, which must look into each mail to find the later one.
    const NetMailboxData a = Mail(5, MAIL_TYPE::NORMAL), b = Mail(6, MAIL_TYPE::NORMAL);
    List().SetDataList({nullptr, &a, nullptr, &b});
    EXPECT_EQ(Listed(), (std::vector<int64_t>{6, 5}));
}

TEST_F(MailboxTest, ARowShowsItsMailAndAPlayersTextLiterally) {
    NetMailboxData mail = Mail(1, MAIL_TYPE::NORMAL, "<size=99>hi</size>", REWARD_TYPE::GOLD, 0, 500);
    // The default expiry would give a remaining time that depends on the clock; the year 2100
    // gives a fixed text.
    mail.expire_date = At(2100, 1, 1);
    box->RefreshMailList({mail});
    UiMailBoxCellView* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Title()->Text(), "일반");
    EXPECT_EQ(row->Message()->Text(), "<size=99>hi</size>");
    EXPECT_FALSE(row->Message()->SupportRichText()) << "another player's text never turns into markup";
    EXPECT_EQ(row->Expire()->Text(), "무제한");
    EXPECT_EQ(row->Rewards().size(), 1u);
}

TEST_F(MailboxTest, ReceivingOneMailGuardsTheRowsThenRemovesItAndShowsItsReward) {
    box->RefreshMailList({Mail(1, MAIL_TYPE::NORMAL, "first", REWARD_TYPE::GOLD, 0, 500), Mail(2, MAIL_TYPE::NORMAL)});
    UiMailReceivePopupWindow* popup = root->UiMailReceivePopupWindow();
    List().OnClickReceiveButton(Row(1));
    ASSERT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(popup->Message()->Text(), "first");
    EXPECT_EQ(popup->ItemSlots().size(), 1u);
    EXPECT_TRUE(List().IsPressedReceiveButton());
    List().OnClickReceiveButton(Row(2));
    EXPECT_EQ(popup->Message()->Text(), "first") << "a second row is ignored while the popup is open";
    popup->Quit();
    EXPECT_FALSE(List().IsPressedReceiveButton()) << "closing without receiving frees the rows";

    // Any mail would be removed by code 1; with 15 both the count and the list data must stay as
    // they were.
    Receive(1, 15);
    EXPECT_EQ(Listed(), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(List().MailCount(), 2u) << "a refused receipt keeps the mail";

    Receive(1);
    // The count drops right away, while the list data is checked only after a second of frames.
    EXPECT_EQ(List().MailCount(), 1u);
    EXPECT_EQ(root->UiRewardPopupWindow()->ItemSlots().size(), 1u) << "the reward waits in the reward popup";
    driver.RunFor(1.0f);
    EXPECT_EQ(Listed(), (std::vector<int64_t>{2}));
    EXPECT_EQ(box->State(), UiMailBoxPopupWIndow::STATE_TYPE::NORMAL);
    Receive(2);
    driver.RunFor(1.0f);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(box->State(), UiMailBoxPopupWIndow::STATE_TYPE::EMPTY) << "the last mail empties the box";
}

TEST_F(MailboxTest, AReplyRemovesItsOwnMailEvenWhenItsRowScrolledAway) {
    // Latest first puts mail 40 at the top and mail 3 at index 37. The test needs that row to be
    // out of view, which the ASSERT secures before anything is received.
    std::vector<NetMailboxData> mails;
    for (int64_t serial = 1; serial <= 40; ++serial) mails.push_back(Mail(serial, MAIL_TYPE::NORMAL));
    box->RefreshMailList(mails);
    ASSERT_EQ(Row(3), nullptr) << "mail 3 sits near the end, out of view";
    // The serials on screen are noted before the receipt. Each must still be listed exactly once
    // afterwards, which would fail if a visible row were removed in place of mail 3.
    std::vector<int64_t> shown;
    for (engine::RecyclingCellView* view : List().ScrollRectEx()->ActiveCellViews())
        shown.push_back(static_cast<UiMailBoxCellView*>(view)->MailBoxCellData()->MailBoxData.serial_code);
    Receive(3);
    driver.RunFor(1.0f);
    const std::vector<int64_t> listed = Listed();
    EXPECT_EQ(listed.size(), 39u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 3), 0);
    for (int64_t serial : shown) EXPECT_EQ(std::count(listed.begin(), listed.end(), serial), 1) << serial;
}

TEST_F(MailboxTest, ThreeSelectiveBoxesAreOfferedOneAfterAnother) {
    box->RefreshMailList({Mail(1, MAIL_TYPE::NORMAL, "", REWARD_TYPE::ITEM, 501, 3)});
    Receive(1);
    EXPECT_EQ(List().SelectableBoxQueue().size(), 2u) << "one offered, two waiting";
    UiMessagePopupWindow* message = UiMessagePopupWindow::Instance();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->TextMessage()->Text(), "받지않은 선택형 보상이 있습니다.\n 바로 선택하시겠습니까?");
    // Each call takes one waiting box, so two calls bring the queue from 2 to 0. The third call
    // checks that an empty queue is accepted.
    List().OpenSelctBoxWindow();
    List().OpenSelctBoxWindow();
    EXPECT_TRUE(List().SelectableBoxQueue().empty());
    List().OpenSelctBoxWindow();
    EXPECT_TRUE(List().SelectableBoxQueue().empty()) << "an empty queue offers nothing";
}

} // namespace
