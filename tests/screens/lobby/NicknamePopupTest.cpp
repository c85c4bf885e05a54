// The nickname popup: the name rule, the price after a first change, and the reply that stores or refuses it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "net/requests/NetChangePlayerName.h"
#include "screens/lobby/UiNickNameChangePopupWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "online/OnlineManager.h"

using namespace ui_test;

namespace {

// Checks the name rule by itself, then the popup around it. The rule is a static function, so its
// table needs no popup, while the popup tests load the main scene and take the popup from its root
// controller. Replies are built by hand and passed straight to OnChangePlayerName, so no test
// waits for a server. Results are read from the player record, the popup's widgets and the toast
// text.
struct NameCase {
    const char* name;
    const char* nickname;
    bool valid;
};

class NicknameRuleTest : public SharedUiTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NicknameRuleTest, Validation) {
    EXPECT_EQ(UiNickNameChangePopupWindow::IsValidNickName(GetParam().nickname), GetParam().valid);
}

// The limits are two and eight characters: eight letters pass and nine fail. Bytes are not what is
// counted, since "가" takes three in UTF-8 and is still too short. A single jamo spoils a name even
// beside whole syllables, as in "용사ㄱ".
INSTANTIATE_TEST_SUITE_P(
    Names, NicknameRuleTest,
    ::testing::Values(NameCase{"OneCharacter", "가", false}, NameCase{"TwoSyllables", "용사", true},
                      NameCase{"EightUnits", "abcdefgh", true}, NameCase{"NineUnits", "abcdefghi", false},
                      NameCase{"NineHangul", "가나다라마바사아자", false}, NameCase{"OnlyBlanks", "   ", false},
                      NameCase{"Empty", "", false}, NameCase{"WithAJamo", "용사ㄱ", false},
                      NameCase{"LoneVowelJamo", "ㅏㅏ", false}),
    [](const auto& info) { return std::string(info.param.name); });

class NicknamePopupTest : public SharedUiTest {
protected:
    // OnlineManager is created before the main scene is loaded. The fatal check at the end keeps a
    // test body from running with a null popup.
    void SetUp() override {
        SharedUiTest::SetUp();
        OnlineManager::CreateInstance();
        root = &LoadMainScene();
        popup = root->UiNickNameChangePopupWindow();
        ASSERT_NE(popup, nullptr);
    }
    // Gives the text of the toast on screen, or an empty string both when no toast exists and when
    // it is closed. An empty result therefore means that the player sees no message.
    std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        return toast && toast->IsOpen(false) ? engine::FindNamedDescendant(toast->Owner(), "textMessage")
                                                   ->GetComponent<engine::Label>()
                                                   ->Text()
                                             : "";
    }
    MainUiController* root = nullptr;
    UiNickNameChangePopupWindow* popup = nullptr;
};

TEST_F(NicknamePopupTest, APriceShowsOnlyAfterAFirstChange) {
    EXPECT_EQ(root->UiNickNameChangePopupWindow(), popup) << "one popup, reused";
    EXPECT_EQ(popup->Owner().Parent(), &root->PopupFixedSizeCanvas()->Owner());
    popup->Open();
    EXPECT_FALSE(popup->Diamond()->Owner().ActiveSelf());
    EXPECT_EQ(popup->Caption()->Text(), "변경");
    // Closed and opened again because the price is expected from the next opening, after the
    // change date has been set.
    popup->Quit();
    Player().last_name_change_date = DateTime(2023, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    popup->Open();
    EXPECT_TRUE(popup->Diamond()->Owner().ActiveSelf());
    // The price is right-aligned in eight places, so 250 has five spaces in front of it.
    EXPECT_EQ(popup->Caption()->Text(), "변경 (     250)");
}

TEST_F(NicknamePopupTest, AnInvalidNameIsRefusedWithAToastAndKeptInTheField) {
    popup->Open();
    popup->Input()->SetText("ㄱㄴ");
    popup->OnClickChangeName();
    EXPECT_EQ(Toast(), "올바르지 않은 닉네임입니다.");
    EXPECT_EQ(popup->Input()->Text(), "ㄱㄴ");
    EXPECT_TRUE(popup->IsOpen(false));
    // The refusal left the popup open, so the second name goes through the same one. No reply is
    // fed in, which means the field is emptied by the click itself.
    popup->Input()->SetText("새이름");
    popup->OnClickChangeName();
    EXPECT_EQ(popup->Input()->Text(), "") << "a sent name leaves the field empty";
}

TEST_F(NicknamePopupTest, AnAcceptedChangeStoresNameDiamondsAndTheDateInUtc) {
    Player().diamond = 1000;
    popup->Open();
    NetChangePlayerName reply;
    reply.resultCode = 1;
    reply.name = "새이름";
    reply.updatedDiamond = 750;
    // Read just before the handler runs. The stored date may differ from it by up to a second,
    // which covers the time the call takes.
    const DateTime before = TimeManager::Instance().UTCNow();
    popup->OnChangePlayerName(reply);
    EXPECT_EQ(Player().name, "새이름");
    EXPECT_EQ(Player().diamond, 750);
    EXPECT_EQ(Player().last_name_change_date.Kind(), DateTimeKind::Utc);
    EXPECT_LE(std::abs((Player().last_name_change_date - before).TotalSeconds()), 1.0);
    EXPECT_EQ(Toast(), "닉네임이 변경되었습니다.");
    EXPECT_FALSE(popup->IsOpen(false));
}

TEST_F(NicknamePopupTest, ARefusedChangeClosesSilentlyAndKeepsTheName) {
    Player().diamond = 1000;
    popup->Open();
    NetChangePlayerName reply;
    // Only the result code is set. Any code path that stored the reply's fields anyway would
    // change the name or the 1000 diamonds checked below.
    reply.resultCode = 3;
    popup->OnChangePlayerName(reply);
    EXPECT_EQ(Player().name, "모험가");
    EXPECT_EQ(Player().diamond, 1000);
    EXPECT_EQ(Toast(), "");
    EXPECT_FALSE(popup->IsOpen(false));
}

} // namespace
