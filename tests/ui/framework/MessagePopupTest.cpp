// The message box: buttons by type, default captions and the answer delivered after the box has closed.
#include <gtest/gtest.h>

#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Selectable.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/layout/ContentSizeFitterWithMax.h"
#include "ui/util/UiUtil.h"

using namespace ui_test;

namespace {

// ok and cancel are the captions handed to SetMessage, okShown and cancelShown the ones the labels
// must hold. The cancel label is compared even when its button is hidden. pressFirst picks the
// button to press, and with it the expected answer.
struct MessageCase {
    const char* name;
    MessageWindowType type;
    const char* ok;
    const char* cancel;
    bool pressFirst;
    bool twoShown;
    const char* okShown;
    const char* cancelShown;
};

class MessagePopupTest : public UiTest, public ::testing::WithParamInterface<MessageCase> {};

// The callback notes the answer together with the state of the box at that moment. "true:closed"
// therefore proves the value and the order, and comparing the whole list proves that it was called
// exactly once.
TEST_P(MessagePopupTest, AnswerArrivesAfterTheBoxClosed) {
    const MessageCase& c = GetParam();
    std::vector<std::string> seen;
    UiUtil::SetMessage("인벤토리가 가득 찼습니다.", "알림", [&](bool answer) {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        seen.push_back(std::string(answer ? "true" : "false") + (box->IsOpen(false) ? ":open" : ":closed"));
    }, c.type, c.ok, c.cancel);
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsOpen(false));
    EXPECT_EQ(box->TextMessage()->Text(), "인벤토리가 가득 찼습니다.");
    EXPECT_EQ(box->TextTitle()->Text(), "알림");
    EXPECT_EQ(box->ObjectTwoButton()->ActiveSelf(), c.twoShown);
    EXPECT_EQ(box->TextButtonOk()->Text(), c.okShown);
    EXPECT_EQ(box->TextButtonCancel()->Text(), c.cancelShown);
    // The buttons shown sit as a centred row: one alone in the middle, two side by side around it.
    driver.Frame();
    engine::testing::UiProbe probe(driver);
    // Full path of the button row from the canvas down; the box lies under the static canvas.
    const std::string row = "StaticCanvas/UiMessagePopupWindow/rootLayout/buttons/";
    // On a screen 1080 wide the middle is 540: a single button must sit there, while two at 400
    // and 680 pass because their average is 540. The 2 pixels of tolerance allow for rounding.
    const float middle = static_cast<float>(engine::ScreenSize::Width()) / 2;
    const float one = probe.ScreenCenter(row + "objectOneButton/buttonOne").x;
    if (c.twoShown) {
        const float two = probe.ScreenCenter(row + "objectTwoButton/buttonTwo").x;
        EXPECT_LT(one, middle);
        EXPECT_NEAR((one + two) / 2, middle, 2.0f);
    } else {
        EXPECT_NEAR(one, middle, 2.0f);
    }
    (c.pressFirst ? box->ButtonOne() : box->ButtonTwo())->OnClick().Invoke();
    // The first button answers true, the second false.
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(c.pressFirst ? "true" : "false") + ":closed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessagePopupTest,
    ::testing::Values(MessageCase{"OneButtonDefault", MessageWindowType::OneButton, "", "", true, false, "확인", "취소"},
                      MessageCase{"TwoButtonsDefaultCancel", MessageWindowType::TwoButton, "", "", false, true, "확인",
                                  "취소"},
                      MessageCase{"TwoButtonsOwnCaptions", MessageWindowType::TwoButton, "구매", "닫기", true, true,
                                  "구매", "닫기"}),
    [](const auto& info) { return std::string(info.param.name); });

class MessageBoxSlotTest : public UiTest {};

// The box holds one callback at a time. The second question overwrites the first before any press,
// so the press counts only for second. The third question is closed by Quit, which leaves first at
// 0.
TEST_F(MessageBoxSlotTest, SecondQuestionReplacesTheFirstCallbackAndOtherClosesCallNothing) {
    int first = 0, second = 0;
    UiUtil::SetMessage("a", "", [&](bool) { ++first; }, MessageWindowType::OneButton);
    UiUtil::SetMessage("b", "", [&](bool) { ++second; }, MessageWindowType::OneButton);
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    box->ButtonOne()->OnClick().Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    UiUtil::SetMessage("c", "", [&](bool) { ++first; }, MessageWindowType::OneButton);
    box->Quit();
    EXPECT_EQ(first, 0) << "closing otherwise than by a button answers nothing";
}

// Works because the box closes before it calls back. If it closed afterwards, it would shut the
// question just opened by the callback. The first press adds true and opens the second question,
// whose second button adds false.
TEST_F(MessageBoxSlotTest, CallbackMayAskTheNextQuestion) {
    std::vector<bool> answers;
    UiUtil::SetMessage("계속할까요?", "", [&](bool a) {
        answers.push_back(a);
        UiUtil::SetMessage("정말요?", "", [&](bool b) { answers.push_back(b); }, MessageWindowType::TwoButton);
    }, MessageWindowType::TwoButton);
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    box->ButtonOne()->OnClick().Invoke();
    EXPECT_TRUE(box->IsOpen(false));
    box->ButtonTwo()->OnClick().Invoke();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

// Creating the error window only prepares the shared box, with its title, a single button and the
// static flag; showing it is a separate step.
TEST_F(MessageBoxSlotTest, ErrorWindowIsFilledButNotOpened) {
    Registry().CreateErrorWindow("연결이 끊어졌습니다.", nullptr);
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    EXPECT_FALSE(box->IsOpen(false));
    EXPECT_EQ(box->TextTitle()->Text(), "ERROR");
    EXPECT_FALSE(box->ObjectTwoButton()->ActiveSelf());
    EXPECT_EQ(box->TextButtonOk()->Text(), "확인");
    EXPECT_TRUE(box->IsStaticWindow);
}

TEST_F(MessageBoxSlotTest, TheMessageMayGrowTo95PercentOfTheWindowAlsoAfterATurn) {
    UiUtil::SetMessage("a", "", nullptr, MessageWindowType::OneButton);
    UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
    engine::SceneObject* content = box->Owner().Find("rootLayout/layoutElement");
    ASSERT_NE(content, nullptr);
    auto* fitter = content->GetComponent<ContentSizeFitterWithMax>();
    ASSERT_NE(fitter, nullptr);
    // Measured anew on each call, since the window's size changes with the screen.
    const auto height = [&] { return box->Owner().GetComponent<engine::RectTransform>()->RectSize().y; };
    EXPECT_FLOAT_EQ(fitter->m_MaxHeight, 0.95f * height());
    const float portrait = height();
    engine::ScreenSize::Set(1920, 1080);
    driver.Frames(2);
    // Makes sure the turn really changed the height; otherwise the next check would pass with the
    // old limit. For a height of 1920 the limit is 1824.
    EXPECT_NE(height(), portrait);
    EXPECT_FLOAT_EQ(fitter->m_MaxHeight, 0.95f * height());
    // The screen size is global, so portrait is put back for the tests that follow.
    engine::ScreenSize::Set(1080, 1920);
}

} // namespace
