// The set-complete notice on a stepped clock: each notice grows in, holds and fades out in 1.2 s with the window
// shown; notices wait while one plays or while paused; a notice cut off by a pause plays again first; pairs the
// tables do not know are dropped; and collecting the costume that reaches a bonus is what raises it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/collection/UiCollectionNotifyWindow.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "tests/screens/collection/CollectionTestSupport.h"

namespace collection_test {
namespace {

using Notice = UiCollectionNotifyWindow::Notice;

// Drives the notice window through its queue: a pair of group and piece count is appended, plays
// at once if nothing is playing or paused, and otherwise waits its turn. Time moves only through
// the driver, so the checks can stop inside a notice or just past its end. Shown gives the state
// at one moment, and Watch turns a stretch of time into the sequence of messages. Later tests
// reach the same queue from outside, by collecting costumes and by opening a draw result over a
// running notice.
class CollectionNotice : public CollectionTest {
protected:
    void SetUp() override {
        CollectionTest::SetUp();
        notice = UiCollectionNotifyWindow::Instance();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointer without checking it.
        ASSERT_NE(notice, nullptr);
    }
    // An empty string means the window is closed, which is why the expected sequences from Watch
    // end with one.
    std::string Shown() const { return notice->IsOpen(false) ? notice->TextMessage()->Text() : ""; }
    /// What the player sees over `seconds`, sampled every 0.1 s: the message shown, once per change.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        for (double t = 0; t < seconds; t += 0.1) {
            // The sample is taken before the clock moves, so the state at the moment of the call
            // is included. Equal neighbours are merged: the same message played twice in a row
            // would appear once.
            const std::string now = Shown();
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            driver.RunFor(0.1);
        }
        return seen;
    }

    UiCollectionNotifyWindow* notice = nullptr;
};

TEST_F(CollectionNotice, IsCreatedHiddenAndPlayableAndShowsTheNoticeItPlays) {
    EXPECT_FALSE(notice->IsOpen(false));
    EXPECT_TRUE(notice->IsPlayable());
    notice->AppendCompleteCollection(1, 2);
    EXPECT_TRUE(notice->IsOpen(false)) << "never played unseen";
    EXPECT_EQ(notice->TextMessage()->Text(), "일반 의상 수집 2 피스 완성!");
    EXPECT_EQ(notice->TextStatus()->Text(), "공격력 +10\n");
    // Grows in from ten times its size, holds, then fades out.
    EXPECT_GT(notice->MessageGroup()->LocalScale().x, 1.5f);
    driver.RunFor(0.5);
    EXPECT_FLOAT_EQ(notice->MessageGroup()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(notice->MessageCanvas()->Alpha(), 1.f);
    // The total is now 1.05 s, inside the fade. The next 0.2 s brings it to 1.25 s, just past the
    // end at 1.2 s.
    driver.RunFor(0.55);
    EXPECT_LT(notice->MessageCanvas()->Alpha(), 1.f);
    driver.RunFor(0.2);
    EXPECT_FALSE(notice->IsOpen(false)) << "1.2 s, then the empty queue closes it";
    EXPECT_TRUE(notice->IsPlayable()) << "closing for an empty queue is no pause";
    notice->AppendCompleteCollection(6, 3);
    EXPECT_EQ(Shown(), "머리 모음 3 피스 완성!");
}

TEST_F(CollectionNotice, ANoticeAppendedWhilePausedPlaysOnResumeForItsFullTime) {
    notice->SetPause();
    notice->AppendCompleteCollection(1, 4);
    EXPECT_FALSE(notice->IsOpen(false));
    EXPECT_EQ(notice->QueuedCount(), 1u);
    // Longer than a whole notice, to show that time spent paused is not taken from the waiting
    // one.
    driver.RunFor(2);
    notice->SetResume();
    EXPECT_EQ(Shown(), "일반 의상 수집 4 피스 완성!");
    // 1.1 s after the resume it must still be playing; the further 0.15 s makes 1.25 s and ends
    // it.
    driver.RunFor(1.1);
    EXPECT_TRUE(notice->IsPlaying());
    driver.RunFor(0.15);
    EXPECT_FALSE(notice->IsOpen(false));
}

TEST_F(CollectionNotice, NoticesAppendedDuringOnePlayInTheirTurn) {
    notice->AppendCompleteCollection(1, 2);
    notice->AppendCompleteCollection(6, 3);
    notice->AppendCompleteCollection(1, 4);
    // Three were appended but the first started at once and left the queue, so two are waiting.
    EXPECT_EQ(notice->QueuedCount(), 2u);
    // Three notices take 3.6 s, so 4.0 s also catches the closing. No empty entry may appear
    // between them, since the window stays open from one to the next.
    EXPECT_EQ(Watch(4.0), (std::vector<std::string>{"일반 의상 수집 2 피스 완성!", "머리 모음 3 피스 완성!",
                                                    "일반 의상 수집 4 피스 완성!", ""}));
}

TEST_F(CollectionNotice, APauseMidNoticeStopsItHidesTheWindowAndItPlaysFirstOnResume) {
    notice->AppendCompleteCollection(1, 2);
    driver.RunFor(0.5);
    notice->AppendCompleteCollection(6, 3);
    notice->SetPause();
    EXPECT_FALSE(notice->IsOpen(false));
    EXPECT_FALSE(notice->IsPlaying());
    // The interrupted pair goes back to the front, ahead of the one that was already waiting;
    // adding it at the end would change the order.
    EXPECT_EQ(notice->Queue(), (std::deque<Notice>{{1, 2}, {6, 3}}));
    driver.RunFor(2);
    EXPECT_FALSE(notice->IsOpen(false)) << "the stopped appearance does not come back on its own";
    notice->SetResume();
    // Two full notices need 2.4 s, which leaves 0.2 s to see the window closed.
    EXPECT_EQ(Watch(2.6), (std::vector<std::string>{"일반 의상 수집 2 피스 완성!", "머리 모음 3 피스 완성!", ""}));
}

struct DropCase {
    const char* name;
    int32_t group;
    int32_t pieces;
};

// The base fixture takes no parameter, so the parameter interface is added beside it; this keeps
// the helpers and allows TEST_P.
class CollectionNoticeDrop : public CollectionNotice, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CollectionNoticeDrop, APairTheTablesDoNotKnowShowsNothingAndHoldsNothingUp) {
    const DropCase& c = GetParam();
    notice->AppendCompleteCollection(c.group, c.pieces);
    EXPECT_FALSE(notice->IsOpen(false));
    EXPECT_FALSE(notice->IsPlaying());
    notice->SetPause();
    // While paused, the unknown pair ends up ahead of the good one. No time passes after the
    // resume, so the good one has to start within that same call.
    notice->AppendCompleteCollection(c.group, c.pieces);
    notice->AppendCompleteCollection(1, 2);
    notice->SetResume();
    EXPECT_EQ(Shown(), "일반 의상 수집 2 피스 완성!") << "the good pair behind it plays at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectionNoticeDrop,
                         ::testing::Values(DropCase{"NoBonusAtThatCount", 1, 3}, DropCase{"NoSuchGroup", 99, 2},
                                           DropCase{"TheHeadsAtTwoOfThree", 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionNotice, ABonusWithoutStatsShowsAnEmptyStatText) {
    // Calls the display step directly, because it takes a name, a count and a stat list and needs
    // no table entry for them.
    notice->SetSetStatus("빈 세트", 2, {});
    EXPECT_EQ(Shown(), "빈 세트 2 피스 완성!");
    EXPECT_EQ(notice->TextStatus()->Text(), "");
}

TEST_F(CollectionNotice, CollectingTheCostumeThatReachesABonusRaisesIt) {
    Store().AddCollectionData(20102);
    EXPECT_FALSE(notice->IsOpen(false)) << "one piece reaches no bonus";
    Store().AddCollectionData(20101);
    EXPECT_EQ(Shown(), "일반 의상 수집 2 피스 완성!");
    // The first notice is still playing here as the clock has not moved, so a second one would
    // have to show up in the queue. The same holds for the repeated costume below.
    EXPECT_EQ(notice->QueuedCount(), 0u) << "the heads group is at one of three";
    Store().AddCollectionData(20101);
    EXPECT_EQ(notice->QueuedCount(), 0u) << "a costume collected twice counts once";
}

TEST_F(CollectionNotice, ANoticeCutOffByADrawsResultPlaysWhenTheResultCloses) {
    // The draw's reply adds the costume (its notice starts), then the result window opens over it.
    Store().AddCollectionData(20101);
    Store().AddCollectionData(20102);
    ASSERT_EQ(Shown(), "일반 의상 수집 2 피스 완성!");
    driver.RunFor(0.3);
    NetBagData drawn;
    drawn.serial_code = 9500;
    drawn.type = static_cast<int32_t>(BAG_TYPE::COSTUME);
    drawn.attr_idx = 20102;
    drawn.amount = 1;
    UiTownGachaWindow* gacha = root->UiTownGachaWindow();
    gacha->SetGachaResult({drawn}, 1);
    UiGachaResultWindow* result = gacha->GachaResultWindow();
    ASSERT_TRUE(result->IsOpen(false));
    EXPECT_FALSE(notice->IsOpen(false)) << "paused under the result";
    // Longer than the notice itself, so it would be over by now if it had kept running under the
    // result window.
    driver.RunFor(2);
    result->Quit();
    EXPECT_EQ(Watch(1.5), (std::vector<std::string>{"일반 의상 수집 2 피스 완성!", ""})) << "played whole after the result";
}

} // namespace
} // namespace collection_test
