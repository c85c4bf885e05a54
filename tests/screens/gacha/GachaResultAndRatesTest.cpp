// The draw result window (one card per drawn entry, the turns, the buttons by state, the intro and header chosen
// by grade and price, the retry) and the rates popup (its lines and their four-digit fractions).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "screens/gacha/UiGachaRatePopupWindow.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "tests/screens/gacha/GachaTestSupport.h"

namespace gacha_test {
namespace {

using State = UiGachaResultWindow::STATE_TYPE;

// Shared steps for the result window: build the drawn entries, show them as the result of a given
// gacha, and run frames until the retry is offered.
class GachaResultTest : public GachaTest {
protected:
    // Opens the gacha window first, so the result lies over a tab as it does after a real draw.
    // `entries` supplies the cards, while `gachaIdx` says which draw they came from and so decides
    // between single and multiple.
    UiGachaResultWindow& Show(const std::vector<NetBagData>& entries, int32_t gachaIdx) {
        gacha->Open();
        gacha->SetGachaResult(entries, gachaIdx);
        return *gacha->GachaResultWindow();
    }
    static std::vector<NetBagData> Equipment(std::vector<int32_t> ids) {
        std::vector<NetBagData> entries;
        // The serial comes from the list's size before the push, so three ids get 900, 901 and 902
        // and equal ids still make distinct entries.
        for (int32_t id : ids) entries.push_back(Drawn(static_cast<int64_t>(900 + entries.size()), BAG_TYPE::EQUIPMENT, id));
        return entries;
    }
    /// Frames of 1/30 s until the window offers the retry, at most `seconds`.
    bool RunUntilRetry(UiGachaResultWindow& window, float seconds) {
        return driver.RunUntil([&] { return window.CurrentState() == State::RETRY_GACHA; },
                               static_cast<int>(seconds * 60));
    }
};

// `entries` is what the reply contains and `cards` what the window must show. `multiple` is kept
// apart from both because it depends on the gacha: ShortReply has 4 cards and is still a multiple
// draw.
struct CardCase {
    const char* name;
    int32_t gachaIdx;
    size_t entries;
    size_t cards;
    bool multiple;
};

class ResultCards : public GachaResultTest, public ::testing::WithParamInterface<CardCase> {};

// Takes the window through its three states in order: open all, skip, then retry. Each state shows
// its own button, and the way back stays hidden until the last card is turned, so the player
// cannot leave in the middle of the reveal.
TEST_P(ResultCards, OneCardPerEntryAndTheBackButtonOnlyOnceAllAreTurned) {
    const CardCase& c = GetParam();
    // Parentheses are needed: they ask for that many copies of one id, whereas braces would mean a
    // list of two values.
    std::vector<int32_t> ids(c.entries, 101001);
    UiGachaResultWindow& window = Show(Equipment(ids), c.gachaIdx);
    EXPECT_EQ(window.IsMultiple(), c.multiple);
    EXPECT_EQ(window.ShownCards().size(), c.cards);
    EXPECT_EQ(window.CurrentState(), State::OPEN_ALL_CARD);
    EXPECT_FALSE(window.BackButton()->ActiveSelf());
    for (UiGachaCard* card : window.ShownCards()) EXPECT_FALSE(card->IsFaceUp());
    window.OnClickOpenAllCard();
    EXPECT_EQ(window.CurrentState(), State::SKIP_OPEN_CARD);
    EXPECT_TRUE(window.SkipButton()->Owner().ActiveSelf());
    EXPECT_FALSE(window.OpenAllButton()->Owner().ActiveSelf());
    // The limit grows with the row because open all turns the cards one after another. It comes to
    // 3.5 for one card and 18.5 for eleven.
    ASSERT_TRUE(RunUntilRetry(window, 1.5f * static_cast<float>(c.cards) + 2));
    for (UiGachaCard* card : window.ShownCards()) EXPECT_TRUE(card->IsFaceUp());
    EXPECT_TRUE(window.RetryButton()->Owner().ActiveSelf());
    EXPECT_TRUE(window.BackButton()->ActiveSelf());
}

// Gacha 5 is a single draw, 6 a draw of eleven; a reply short of cards leaves the rest of the row hidden.
INSTANTIATE_TEST_SUITE_P(Draws, ResultCards,
                         ::testing::Values(CardCase{"Single", 5, 1, 1, false}, CardCase{"Eleven", 6, 11, 11, true},
                                           CardCase{"ShortReply", 6, 4, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window has to notice by itself that the last card is turned, since open all is not used
// here. Pressing it afterwards must not send the state back to skipping.
TEST_F(GachaResultTest, TappingEachCardReachesTheRetryWithoutOpenAll) {
    UiGachaResultWindow& window = Show(Equipment({101001, 102001, 103001}), 6);
    for (UiGachaCard* card : window.ShownCards()) card->OnClickGachaButton();
    ASSERT_TRUE(RunUntilRetry(window, 2));
    window.OnClickOpenAllCard();
    EXPECT_EQ(window.CurrentState(), State::RETRY_GACHA) << "open all does nothing once every card is turned";
}

// The two ids lie on either side of the grade where shaking begins. Both cards are tapped
// together, so any difference in progress comes from the grade and not from the order of the taps.
TEST_F(GachaResultTest, AHighGradeCardShakesBeforeItTurnsAndALowOneTurnsAtOnce) {
    UiGachaResultWindow& window = Show(Equipment({103001, 104001}), 6);
    std::vector<UiGachaCard*> cards = window.ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    cards[0]->OnClickGachaButton();
    cards[1]->OnClickGachaButton();
    // 0.8 s falls inside the high-grade card's 1-s shake, so that card cannot have started its
    // turn yet.
    driver.RunFor(0.8);  // the grade-3 card has passed its edge, the grade-4 card still shakes
    EXPECT_TRUE(cards[0]->IsFaceUp());
    EXPECT_FALSE(cards[1]->IsFaceUp());
    EXPECT_NE(cards[1]->Owner().GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0})) << "it shakes";
    ASSERT_TRUE(RunUntilRetry(window, 3));
    EXPECT_TRUE(cards[1]->IsFaceUp());
    // The shake moves the card away from its place, so it must end at exactly zero, or the card
    // would stay out of line in the row.
    EXPECT_EQ(cards[1]->Owner().GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));
}

// Skip is pressed twice, and the second press must neither restart the sequence nor disturb the
// card already moving.
TEST_F(GachaResultTest, SkipTurnsTheRestQuicklyOnceAndLetsTheTurningCardFinish) {
    UiGachaResultWindow& window = Show(Equipment({104001, 101001, 101002, 101003}), 6);
    window.OnClickOpenAllCard();
    // A short run puts the first card, a high-grade one, into its shake before skip is pressed.
    // That is the situation in which skipping must let a card finish.
    driver.RunFor(0.1);
    window.OnClickSkipOpenAllCard();
    window.OnClickSkipOpenAllCard();
    // The first card finishes its 1-s shake and 1-s turn; the other three take 0.5 s each after it.
    ASSERT_TRUE(RunUntilRetry(window, 4.5f));
    for (UiGachaCard* card : window.ShownCards()) EXPECT_TRUE(card->IsFaceUp());
}

struct IntroCase {
    ITEM_GRADE_TYPE grade;
    const char* animation;
};

// Needs no scene, unlike the other result tests, because IntroAnimation is static and works from
// the grade alone.
class IntroByGrade : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroByGrade, TheBestGradePicksTheIntro) {
    EXPECT_EQ(UiGachaResultWindow::IntroAnimation(GetParam().grade), GetParam().animation);
}

INSTANTIATE_TEST_SUITE_P(Grades, IntroByGrade,
                         ::testing::Values(IntroCase{ITEM_GRADE_TYPE::EPIC, "idle0"}, IntroCase{ITEM_GRADE_TYPE::LEGENDARY, "idle1"},
                                           IntroCase{ITEM_GRADE_TYPE::MYTHIC, "idle2"}));

// The best grade starts at EPIC as a floor, so a lone low card still has an intro. In the second
// draw the best card stands in the middle, which shows that the whole list is searched and not
// just its first or last entry.
TEST_F(GachaResultTest, TheIntroStartsFromEpicAndRisesWithTheBestCard) {
    EXPECT_EQ(Show(Equipment({101001}), 5).MaxGrade(), ITEM_GRADE_TYPE::EPIC);
    UiGachaResultWindow& window = *gacha->GachaResultWindow();
    // Closes the first result before the next is handed over, so the second grade is found afresh
    // in the same window object.
    window.Quit();
    gacha->SetGachaResult(Equipment({101001, 105001, 103001}), 6);
    EXPECT_EQ(window.MaxGrade(), ITEM_GRADE_TYPE::LEGENDARY);
    EXPECT_EQ(window.PlayingIntro(), "idle1");
    EXPECT_TRUE(window.IntroLayer()->ActiveSelf());
    // The intro layer covers the cards, so it has to take itself down without any input; 1.5 s is
    // the time it is given.
    driver.RunFor(1.5);
    EXPECT_FALSE(window.IntroLayer()->ActiveSelf());
}

// `flags` is the header's expected numeric value, and an empty one means that this price has no
// header. `id` tells items and tokens apart and is 0 for the other types.
struct HeaderCase {
    REWARD_TYPE type;
    int32_t id;
    std::optional<int32_t> flags;
};

class ResultHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ResultHeader, ThePriceChoosesTheHeader) {
    const auto flag = UiGachaResultWindow::HeaderFlag(Cost(GetParam().type, 1, GetParam().id));
    // Presence is compared first and stops the test on a mismatch, so the value below is never
    // read from an empty expectation.
    ASSERT_EQ(flag.has_value(), GetParam().flags.has_value());
    if (flag) {
        EXPECT_EQ(static_cast<int32_t>(*flag), *GetParam().flags);
    }
}

// The type alone does not settle the header. Items 101 and 111 give different values and item 601
// gives none, while the three token ids give three values of their own.
INSTANTIATE_TEST_SUITE_P(Prices, ResultHeader,
                         ::testing::Values(HeaderCase{REWARD_TYPE::RED_GOLD, 0, 65}, HeaderCase{REWARD_TYPE::GOLD, 0, 576},
                                           HeaderCase{REWARD_TYPE::DIAMOND, 0, 66}, HeaderCase{REWARD_TYPE::ITEM, 101, 320},
                                           HeaderCase{REWARD_TYPE::ITEM, 111, 192}, HeaderCase{REWARD_TYPE::ITEM, 601, std::nullopt},
                                           HeaderCase{REWARD_TYPE::TOKEN, 500000, 96}, HeaderCase{REWARD_TYPE::TOKEN, 500001, 64},
                                           HeaderCase{REWARD_TYPE::TOKEN, 500002, 80},
                                           HeaderCase{REWARD_TYPE::SKILL_POINT, 0, std::nullopt}));

// No ticket is held, so gacha 1 cannot be paid, but 500 diamonds cover the 100 that gacha 2 costs.
// The window therefore switches its own draw index to 2, and the request sent after OK must carry
// that index.
TEST_F(GachaResultTest, ARetryOfAnUnpayableTicketDrawOffersTheDiamondVariantOnce) {
    Player().diamond = 500;
    UiGachaResultWindow& window = Show({Drawn(1, BAG_TYPE::COSTUME, 20101)}, 1);
    // The single card is turned first, because the retry state is reached only after the last card
    // is face up.
    window.ShownCards()[0]->OnClickGachaButton();
    ASSERT_TRUE(RunUntilRetry(window, 3));
    ui_test::SentRequests<NetGacha> sent;
    window.OnClickRetryGacha();
    EXPECT_EQ(Message(), "알림|다이아 100 를 소모하여 뽑기를 진행합니다.");
    EXPECT_EQ(window.GachaIdx(), 2) << "the variant becomes the draw before the confirmation";
    PressOk();
    window.OnClickRetryGacha();
    EXPECT_EQ(Message(), "") << "one retry per result";
    EXPECT_EQ(sent.Bodies(driver), std::vector<std::string>{R"(gacha {"gacha_idx":2,"free":0})"});
}

// With no diamonds the retry reports the shortfall together with the amount, 100, whereas the
// banner's message names just the currency.
TEST_F(GachaResultTest, ARetryWithNothingPayableNamesTheShownPrice) {
    Player().diamond = 0;
    UiGachaResultWindow& window = Show({Drawn(1, BAG_TYPE::COSTUME, 20101)}, 2);
    ui_test::SentRequests<NetGacha> sent;
    window.OnClickRetryGacha();
    EXPECT_EQ(Message(), "알림|다이아 100가 부족합니다.");
    EXPECT_TRUE(sent.Bodies(driver).empty());
}

// With no cards there is no last turn to trigger the retry state. The window has to reach it
// within a single frame, or the player would be stuck without a back button.
TEST_F(GachaResultTest, AnEmptyReplyLeavesNothingToTurnAndTheWayBackOpen) {
    UiGachaResultWindow& window = Show({}, 2);
    EXPECT_TRUE(window.ShownCards().empty());
    driver.Frame();
    EXPECT_EQ(window.CurrentState(), State::RETRY_GACHA);
    EXPECT_TRUE(window.BackButton()->ActiveSelf());
}

// ---- rates ----

struct RateCase {
    // The share in units of 1/10,000 of a percent, so 1000000 stands for 100 %.
    int32_t share;
    const char* text;
};

class RateText : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateText, TheFractionKeepsFourDigits) { EXPECT_EQ(UiGachaRateSlot::ToRateText(GetParam().share), GetParam().text); }

// 10050 splits into 10050 / 10000 = 1 and a remainder of 50, which must be padded to 0050; without
// the zeros it would read as 1.50. The share of 5 tests the same padding with a whole part of
// zero.
INSTANTIATE_TEST_SUITE_P(Shares, RateText,
                         ::testing::Values(RateCase{10050, "1.0050 %"}, RateCase{120500, "12.0500 %"},
                                           RateCase{50000, "5.0000 %"}, RateCase{5, "0.0005 %"}, RateCase{0, "0.0000 %"},
                                           RateCase{1000000, "100.0000 %"}));

// Opens the popup for two groups in turn. Group 2 gives six lines and group 1 five, so lines left
// over from the first opening would show up in the second count.
TEST_F(GachaTest, TheRatesListTheGradesWithAShareHighestFirstAndAreRebuiltPerBanner) {
    UiGachaRatePopupWindow* rates = UiGachaRatePopupWindow::Instance();
    ASSERT_NE(rates, nullptr);
    rates->SetRewardGroup(2);
    rates->Open();
    ASSERT_EQ(rates->SlotInstances().size(), 6u);
    UiGachaRateSlot* legendary = rates->SlotInstances()[1].Get();
    // The pick-up share is part of the total, not an extra beside it: of the 1.9950 % shown,
    // 0.5000 % is pick-up, which leaves 1.4950 % as the base.
    EXPECT_EQ(Text(legendary->PercentText()), "확률\n1.9950 %") << "base and pick-up shares together";
    EXPECT_EQ(Text(legendary->PickUpPercentText()), "픽업확률\n0.5000 %");
    EXPECT_EQ(Text(rates->SlotInstances()[0]->PickUpPercentText()), "") << "no pick-up share, no pick-up text";
    rates->Quit();
    rates->SetRewardGroup(1);
    rates->Open();
    EXPECT_EQ(rates->SlotInstances().size(), 5u) << "group 1 has no mythic share";
    EXPECT_EQ(Text(rates->SlotInstances()[0]->PercentText()), "확률\n1.2345 %");
}

// The popup is a shared instance, so the button has to hand over its banner's group before opening
// it. Five lines match group 1; group 2 would give six.
TEST_F(GachaTest, TheRatesButtonOpensItsBannersGroup) {
    gacha->Open();
    gacha->GachaCostumeWindow()->FindSlot(1)->OnClickPecerent();
    UiGachaRatePopupWindow* rates = UiGachaRatePopupWindow::Instance();
    EXPECT_TRUE(rates->IsOpen(false));
    EXPECT_EQ(rates->SlotInstances().size(), 5u);
}

} // namespace
} // namespace gacha_test
