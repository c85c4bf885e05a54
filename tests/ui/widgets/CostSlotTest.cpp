// The price slot with its one holdings source (64-bit), its template states, the resource amount and the timed
// notification line.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "records/NetBagData.h"
#include "player/extensions/ExtensionsText.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/widgets/UiCostSlot.h"

using namespace ui_test;

namespace {

// Builds a cost slot from its template and gives the player known holdings, so each test only has
// to call the slot and read its label and icon. The holdings are in place before a test body calls
// SetCost.
class CostSlotTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        root = Build("UiCostSlot");
        ASSERT_NE(root, nullptr);
        slot = root->GetComponent<UiCostSlot>();
        label = engine::FindNamedDescendant(*root, "lableCostText")->GetComponent<engine::Label>();
        icon = engine::FindNamedDescendant(*root, "imageCost")->GetComponent<engine::Image>();
        // 3,000,000,000 is above the signed 32-bit maximum of 2,147,483,647; squeezed into 32 bits
        // it would read as -1,294,967,296 and make every diamond price look unaffordable.
        Player().diamond = 3'000'000'000LL;
        Player().guild_coin = 40;
        Player().stat_point = 2;
        // The item stack (index 101, amount 4) and the token stack (index 500002, amount 9) are
        // what the ITEM and TOKEN price cases look up, so the indexes must match those cases.
        // Ownership moves into the UserManager lists, which leaves the local pointers empty
        // afterwards.
        auto ticket = std::make_unique<NetBagData>();
        ticket->type = static_cast<int32_t>(BAG_TYPE::ITEM);
        ticket->attr_idx = 101;
        ticket->amount = 4;
        UserManager::Instance().ItemDatas.push_back(std::move(ticket));
        auto token = std::make_unique<NetBagData>();
        token->type = static_cast<int32_t>(BAG_TYPE::TOKEN);
        token->attr_idx = 500002;
        token->amount = 9;
        UserManager::Instance().TokenDatas.push_back(std::move(token));
    }
    engine::SceneObject* root = nullptr;
    UiCostSlot* slot = nullptr;
    engine::Label* label = nullptr;
    engine::Image* icon = nullptr;
};

// One price and the exact label it must give, markup included. In these cases isDisplay true adds
// the holding in parentheses, while false leaves the price alone.
struct PriceCase {
    const char* name;
    Cost cost;
    bool isDisplay;
    std::string text;
};

class PriceTest : public CostSlotTest, public ::testing::WithParamInterface<PriceCase> {};

// A price equal to the holding is affordable: 4 against 4 and 9 against 9 stay uncoloured, while 5
// against 4 turns red. The icon must be active in every case, the zero price included.
TEST_P(PriceTest, ShownPriceAndHolding) {
    const PriceCase& c = GetParam();
    slot->SetCost(c.cost, c.isDisplay);
    EXPECT_EQ(label->Text(), c.text);
    EXPECT_TRUE(icon->Owner().ActiveSelf());
}

// Only the opening tag. Each case closes it straight after the price, so the holding that follows
// is expected outside the red.
const std::string kRed = "<color=red>";

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceTest,
    ::testing::Values(
        // Three billion diamonds: the holding is neither narrowed nor taken as negative.
        PriceCase{"AffordableWithHolding", Cost(REWARD_TYPE::DIAMOND, 250, 0), true, "250 (3000000000)"},
        PriceCase{"AffordableAlone", Cost(REWARD_TYPE::DIAMOND, 1500, 0), false, "1,500"},
        PriceCase{"UnaffordableIsRedWithTheHolding", Cost(REWARD_TYPE::ITEM, 5, 101), true,
                  kRed + "5</color> (4)"},
        PriceCase{"ItemStacksAreHeld", Cost(REWARD_TYPE::ITEM, 4, 101), true, "4 (4)"},
        PriceCase{"GuildCoinsShownAreTheCoinsJudged", Cost(REWARD_TYPE::GUILD_COIN, 30, 0), true, "30 (40)"},
        PriceCase{"StatPointsToo", Cost(REWARD_TYPE::STAT_POINT, 3, 0), true, kRed + "3</color> (2)"},
        PriceCase{"TokensShownAreTheTokensJudged", Cost(REWARD_TYPE::TOKEN, 9, 500002), true, "9 (9)"},
        // A free price is written, not left blank beside its icon.
        PriceCase{"AZeroPriceReadsZero", Cost(REWARD_TYPE::DIAMOND, 0, 0), false, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cost of type NONE with isDisplay true reads as the word for free and deactivates the icon's
// object. The second SetCost shows that this does not stick: a real price must reactivate the icon
// as well as set its sprite.
TEST_F(CostSlotTest, NoPriceIsFreeWithoutAnIcon) {
    slot->SetCost(Cost(REWARD_TYPE::NONE, 0, 0), true);
    EXPECT_EQ(label->Text(), "무료");
    EXPECT_FALSE(icon->Owner().ActiveSelf());
    slot->SetCost(Cost(REWARD_TYPE::DIAMOND, 10, 0), false);
    EXPECT_TRUE(icon->Owner().ActiveSelf()) << "a price brings the icon back";
    EXPECT_EQ(icon->Sprite(), "CommonIcon/diamond");
}

// The same NONE cost as for the free price, but with isDisplay false: the icon stays on with the
// diamond sprite and the label holds a placeholder. SetDisplay(false) leaves this slot's root
// active, unlike a slot whose template says DISABLE.
TEST_F(CostSlotTest, ATextSlotShowsTheDefaultCurrencyWhateverItIsTold) {
    slot->SetCost(Cost(REWARD_TYPE::NONE, 0, 0), false);
    slot->SetDisplay(false);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(icon->Owner().ActiveSelf());
    EXPECT_EQ(icon->Sprite(), "CommonIcon/diamond");
    EXPECT_EQ(label->Text(), "----");
}

// The template carries only the component and its slot type, with no label or icon nodes, so the
// test exercises SetDisplay alone and never sets a cost. Hiding comes first, so the second call
// has to bring the object back.
TEST_F(CostSlotTest, ADisableSlotIsShownOrHidden) {
    const engine::TemplateParseResult parsed = engine::ParseWindowTemplate(
        R"({"format":1,"name":"Price","components":[{"kind":"UiCostSlot","currentSlotType":"DISABLE"}]})", "Price");
    ASSERT_TRUE(parsed) << parsed.error;
    engine::SceneObject* other = engine::InstantiateTemplate(*parsed.value, nullptr);
    ASSERT_NE(other, nullptr);
    other->GetComponent<UiCostSlot>()->SetDisplay(false);
    EXPECT_FALSE(other->ActiveSelf());
    other->GetComponent<UiCostSlot>()->SetDisplay(true);
    EXPECT_TRUE(other->ActiveSelf());
}

TEST_F(CostSlotTest, ResourceSlotGroupsThousandsAndShowsZero) {
    engine::SceneObject* resource = Build("UiResourceSlot");
    ASSERT_NE(resource, nullptr);
    auto* slotOfHeader = resource->GetComponent<UiResourceSlot>();
    auto* amount = engine::FindNamedDescendant(*resource, "lbAmount")->GetComponent<engine::Label>();
    slotOfHeader->SetAmonut(0);
    EXPECT_EQ(amount->Text(), "0");
    // 11 digits do not fit in 32 bits, so the amount has to stay 64-bit all the way to the text.
    slotOfHeader->SetAmonut(12'345'678'901LL);
    EXPECT_EQ(amount->Text(), "12,345,678,901");
    // For a token the index selects the sprite: 500001 gives the mileage icon.
    slotOfHeader->SetResourceType(REWARD_TYPE::TOKEN, 500001);
    EXPECT_EQ(engine::FindNamedDescendant(*resource, "imageResource")->GetComponent<engine::Image>()->Sprite(),
              "CommonIcon/token_mileage");
}

// A second text restarts the wait and replaces the callback. The second SetInfo comes at 0.6 s;
// 0.9 s later, 1.5 s after the first text, nothing has run yet, and by 1.1 s after the second text
// only the second callback has. Two more seconds add no further call.
TEST_F(CostSlotTest, NotificationCallsBackASecondAfterItsLastText) {
    engine::SceneObject* line = Build("UiNotificationSlot");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->ActiveSelf()) << "hidden once when created";
    auto* notification = line->GetComponent<UiNotificationSlot>();
    notification->SetDisplay(true);
    std::vector<std::string> calls;
    notification->SetInfo("첫 번째", [&] { calls.push_back("first"); });
    driver.RunFor(0.6, 0.05);
    notification->SetInfo("두 번째", [&] { calls.push_back("second"); });
    driver.RunFor(0.9, 0.05);
    EXPECT_TRUE(calls.empty());
    driver.RunFor(0.2, 0.05);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    driver.RunFor(2, 0.05);
    EXPECT_EQ(calls.size(), 1u) << "the callback is dropped once it ran";
    EXPECT_EQ(engine::FindNamedDescendant(*line, "lbText")->GetComponent<engine::Label>()->Text(), "두 번째");
}

} // namespace
