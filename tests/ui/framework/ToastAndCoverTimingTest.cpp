// Timings of the toast, the notice banner, the loading band and the network cover, stepped on a manual clock.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiNoticePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/util/UiUtil.h"

using namespace ui_test;

namespace {

// Timed windows are stepped on the fixture's driver in slices of 10 ms, and their scale, alpha and
// anchors are read between the runs. The checks sit a little before and after each expected
// change, so they bracket a phase instead of hitting its exact end. The windows are single
// instances reached through Instance() or UiUtil, so a second call during a running sequence
// restarts the same window, and several tests rely on that.
constexpr double kStep = 0.01;

class TimingTest : public UiTest {
protected:
    void Run(double seconds) { driver.RunFor(seconds, kStep); }
};

// The duration is what the caller asks for and hold is the time the toast should stay at full
// size. Zero and negative durations both fall back to 0.5 s.
struct ToastCase {
    const char* name;
    float duration;
    float hold;
};

class ToastHoldTest : public TimingTest, public ::testing::WithParamInterface<ToastCase> {};

TEST_P(ToastHoldTest, GrowsHoldsFadesAndCloses) {
    const float hold = GetParam().hold;
    UiUtil::SetSimpleMessage("골드가 부족합니다.", GetParam().duration);
    UiSimpleMessagePopupWindow* toast = UiSimpleMessagePopupWindow::Instance();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsOpen(false));
    EXPECT_EQ(toast->TextMessage()->Text(), "골드가 부족합니다.");
    EXPECT_FLOAT_EQ(toast->RectMessageGroup()->LocalScale().x, 0.0f);
    Run(0.25);
    EXPECT_FLOAT_EQ(toast->RectMessageGroup()->LocalScale().x, 1.0f);
    // Counted from the start, the checks fall at hold + 0.15, + 0.35 and + 0.65 s. For a hold of
    // 0.5 that is 0.65 s (full), 0.85 s (fading) and 1.15 s (closed).
    Run(hold - 0.1);
    EXPECT_FLOAT_EQ(toast->CanvasMessageGroup()->Alpha(), 1.0f) << "still holding";
    Run(0.2);
    EXPECT_LT(toast->CanvasMessageGroup()->Alpha(), 1.0f) << "fading";
    EXPECT_TRUE(toast->IsOpen(false));
    Run(0.3);
    EXPECT_FALSE(toast->IsOpen(false));
}

INSTANTIATE_TEST_SUITE_P(Holds, ToastHoldTest,
                         ::testing::Values(ToastCase{"Default", 0, 0.5f}, ToastCase{"Negative", -1, 0.5f},
                                           ToastCase{"Given", 1.5f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingTest, DurationIsNotKeptForTheNextToast) {
    UiUtil::SetSimpleMessage("a", 1.5f);
    // Both calls reach the same toast object, so a duration left over from the first would show up
    // as 1.5.
    UiUtil::SetSimpleMessage("b");
    EXPECT_FLOAT_EQ(UiSimpleMessagePopupWindow::Instance()->Duration(), 0.5f);
}

TEST_F(TimingTest, SecondToastRestartsTheSequenceWithItsText) {
    UiUtil::SetSimpleMessage("first");
    Run(0.1);
    UiUtil::SetSimpleMessage("second");
    UiSimpleMessagePopupWindow* toast = UiSimpleMessagePopupWindow::Instance();
    EXPECT_EQ(toast->TextMessage()->Text(), "second");
    EXPECT_FLOAT_EQ(toast->RectMessageGroup()->LocalScale().x, 0.0f) << "scale-in starts again";
    // This is 1.05 s after the first toast began, by which time its own sequence would have closed
    // the window. The second one ends between 0.95 and 1.05 s after its own start.
    Run(0.95);
    EXPECT_TRUE(toast->IsOpen(false)) << "the first sequence's end does not close the second";
    Run(0.1);
    EXPECT_FALSE(toast->IsOpen(false));
}

TEST_F(TimingTest, NoticeHoldsThreePointTwoSecondsAndANewOneRestarts) {
    UiNoticePopupWindow* notice = UiNoticePopupWindow::Instance();
    ASSERT_NE(notice, nullptr);
    notice->SetMessage("공지", "서버 점검이 예정되어 있습니다.");
    EXPECT_TRUE(notice->IsOpen(false));
    Run(3.3);
    EXPECT_LT(notice->CanvasMessageGroup()->Alpha(), 1.0f);
    // The new message arrives in the middle of the fade, so the alpha has to be back at 1 at once
    // and the hold counted anew: still full after 3.1 s, closed after 3.6 s.
    notice->SetMessage("공지", "점검이 연기되었습니다.");
    EXPECT_FLOAT_EQ(notice->CanvasMessageGroup()->Alpha(), 1.0f);
    EXPECT_EQ(notice->LbNoticeContent()->Text(), "점검이 연기되었습니다.");
    Run(3.1);
    EXPECT_FLOAT_EQ(notice->CanvasMessageGroup()->Alpha(), 1.0f);
    Run(0.5);
    EXPECT_FALSE(notice->IsOpen(false));
}

TEST_F(TimingTest, LoadingBandSlidesInHoldsThenSlidesOut) {
    UiLoadingPopupWindow* loading = UiLoadingPopupWindow::Instance();
    ASSERT_NE(loading, nullptr);
    engine::RectTransform* band = loading->RectLoading();
    loading->BeginLoading();
    loading->Open();
    // Anchors are fractions of the parent, so a left edge at 2 puts the band wholly off the right
    // side. Covering means -1 to 2, and leaving brings the right edge to -1.
    EXPECT_EQ(band->AnchorMin(), (engine::Vector2{2, 0}));
    Run(1.0);
    // The end is requested at 1.0 s, in the middle of the slide-in, and has to wait for it. The
    // band is still moving at 1.45 s and in place at 1.55 s.
    loading->EndLoading();
    Run(0.45);
    EXPECT_GT(band->AnchorMin().x, -1.0f) << "the slide-in finishes first";
    Run(0.1);
    EXPECT_EQ(band->AnchorMin(), (engine::Vector2{-1, 0}));
    EXPECT_EQ(band->AnchorMax(), (engine::Vector2{2, 1}));
    Run(0.15);
    EXPECT_EQ(band->AnchorMax(), (engine::Vector2{2, 1})) << "full screen for 0.2 s";
    Run(1.7);
    EXPECT_NEAR(band->AnchorMax().x, -1.0f, 1e-4);
    EXPECT_TRUE(loading->IsOpen(false)) << "never quit";
}

TEST_F(TimingTest, SecondEndLoadingJumpsBackToFullScreen) {
    UiLoadingPopupWindow* loading = UiLoadingPopupWindow::Instance();
    engine::RectTransform* band = loading->RectLoading();
    loading->EndLoading();
    EXPECT_EQ(band->AnchorMin(), (engine::Vector2{-1, 0})) << "without a slide-in the band covers at once";
    // Long enough to be inside the slide-out, so that the second EndLoading() has a moved band to
    // put back. After its own hold of 0.2 s the band moves again, which the last run of 0.3 s
    // shows.
    Run(0.9);
    EXPECT_LT(band->AnchorMax().x, 2.0f);
    loading->EndLoading();
    EXPECT_EQ(band->AnchorMax(), (engine::Vector2{2, 1}));
    Run(0.3);
    EXPECT_LT(band->AnchorMax().x, 2.0f);
}

TEST_F(TimingTest, NetworkCoverKeepsNoCountAndDrawsAboveStaticPopups) {
    UiUtil::SetNetworkLoading(true);
    UiUtil::SetSimpleMessage("x");
    // The toast was opened after the cover, so this repeated call has to bring the cover back to
    // the last place among the canvas children.
    UiUtil::SetNetworkLoading(true);
    UiNetworkLoadingWindow* cover = UiNetworkLoadingWindow::Instance();
    engine::SceneObject* canvas = &UiUtil::GetUiStaticCanvas()->Owner();
    EXPECT_EQ(canvas->Child(canvas->ChildCount() - 1), &cover->Owner());
    // One false undoes both earlier calls with true, since the requests are not counted.
    UiUtil::SetNetworkLoading(false);
    EXPECT_FALSE(cover->IsOpen(false));
}

} // namespace
