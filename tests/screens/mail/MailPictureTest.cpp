// The mailbox drawn offscreen in portrait and landscape with mails of several kinds, and the receive popup of
// one of them. The PNGs go to <build>/evidence/mail/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/time/TimeManager.h"
#include "engine/ui/RectTransform.h"
#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "tests/support/ScreenshotSupport.h"
#include "ui/framework/MainUiController.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Draws the mailbox and its receive popup once per screen orientation and checks that the panel in
// each picture has content. SetUp opens the mailbox and fills it with five mails built by Mail, so
// the list needs no server. Each test then saves its picture through Draw and passes the file,
// with the panel's rectangle, to ExpectPanelWithContent.
NetMailboxData Mail(int64_t serial, MAIL_TYPE type, std::string message, REWARD_TYPE reward, int32_t idx, int32_t amount,
                    int expireDays) {
    const DateTime now = TimeManager::Instance().UTCNow();
    NetMailboxData mail;
    mail.serial_code = serial;
    mail.mail_type = static_cast<int32_t>(type);
    mail.message = std::move(message);
    mail.reward_type = static_cast<int32_t>(reward);
    mail.reward_idx = idx;
    mail.reward_amount = amount;
    // Each mail is as many hours old as its serial, so mail 1 is one hour old and mail 5 five
    // hours, and the rows show different ages.
    mail.reg_date = now - TimeSpan::FromSeconds(3600.0 * static_cast<double>(serial));
    mail.received_date = mail.reg_date;
    // A negative day count selects the year 2100, which the mailbox shows as having no limit.
    // Otherwise the days become seconds: 7 gives 604800.
    mail.expire_date = expireDays < 0 ? DateTime(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc)
                                      : now + TimeSpan::FromSeconds(86400.0 * expireDays);
    return mail;
}

class MailPictureTest : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "mail";
        fs::create_directories(folder);
        box = root->UiMailBoxPopupWIndow();
        box->Open();
        // These frames let the window's own list request fail first, so that its empty state does
        // not replace the mails set below.
        driver.Frames(3);
        box->RefreshMailList({
            Mail(1, MAIL_TYPE::NORMAL, "이벤트 참여 감사 선물입니다.", REWARD_TYPE::GOLD, 0, 5000, 7),
            Mail(2, MAIL_TYPE::COUPON_REWARD, "", REWARD_TYPE::DIAMOND, 0, 100, 3),
            Mail(3, MAIL_TYPE::INVITE_GUILD, R"({"guildId": 5, "guildName": "새벽별", "guildMark": 2})",
                 REWARD_TYPE::NONE, 0, 0, 1),
            Mail(4, MAIL_TYPE::ARENA_DAILY_REWARD, "", REWARD_TYPE::TOKEN, 500002, 100, -1),
            Mail(5, MAIL_TYPE::ADMIN, "점검 보상입니다.", REWARD_TYPE::ITEM, 501, 1, 14),
        });
    }
    UiMailBoxPopupWIndow* box = nullptr;
};

TEST_P(MailPictureTest, TheMailboxWithSeveralKinds) {
    const fs::path file = Draw("mailbox");
    ExpectPanelWithContent(file, *box->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

TEST_P(MailPictureTest, TheReceivePopupOfAMailWithAReward) {
    UiMailReceivePopupWindow* popup = root->UiMailReceivePopupWindow();
    // The popup gets its mail directly, before it opens, so this picture does not depend on a row
    // being clicked.
    popup->SetMailData(Mail(1, MAIL_TYPE::NORMAL, "이벤트 참여 감사 선물입니다.", REWARD_TYPE::GOLD, 0, 5000, 7));
    popup->Open();
    const fs::path file = Draw("mail_receive_popup");
    ExpectPanelWithContent(file, *popup->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

// The orientation's name becomes the suffix of each test name, which tells apart the results of
// the same test.
INSTANTIATE_TEST_SUITE_P(Screens, MailPictureTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
