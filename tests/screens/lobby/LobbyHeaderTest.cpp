// The lobby top bar and the resource header: which slots each flag gives and in what order, how amounts read, one
// label group per token and ticket, the title, and the disconnect mark that follows the connection.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/NetManager.h"
#include "tests/support/SampleContent.h"
#include "tests/support/LobbyTestSupport.h"
#include "screens/lobby/UiLobbyHeaderInfo.h"
#include "screens/lobby/UiLobbyResourceHeader.h"
#include "ui/widgets/UiCostSlot.h"

namespace {

using Slot = std::pair<REWARD_TYPE, int32_t>;

// Covers two bars that show the same holdings: the lobby's fixed top bar, read through label
// paths, and the resource header, whose slots are built from flags. Changes made through
// UserManager's methods refresh the bars by notice, while values written directly into the player
// or the lists need an explicit refresh, so each test chooses its way of changing an amount
// accordingly.
class LobbyHeaderTest : public lobby_test::LobbyTest {
protected:
    UiLobbyResourceHeader& Resources() { return *Lobby().GetResourceHeader(); }
    // Turns each slot back into its reward type and id, in display order. Plain currencies carry
    // the id 0.
    std::vector<Slot> Shown(UiLobbyResourceHeader& header) {
        std::vector<Slot> slots;
        for (UiResourceSlot* slot : header.SlotsInOrder()) slots.push_back(header.SlotKey(slot));
        return slots;
    }
    std::string LabelText(std::string_view path) {
        engine::SceneObject* node = Lobby().Owner().Find(path);
        // A wrong path gives a readable mismatch in the test output instead of a null dereference.
        return node ? node->GetComponent<engine::Label>()->Text() : "<missing>";
    }
    // Puts the token straight into the user's list, which takes ownership of it. This sends no
    // notice, so the bars keep their old text until something else refreshes them.
    void GiveToken(int32_t id, int32_t amount) {
        auto token = std::make_unique<NetBagData>();
        token->type = static_cast<int32_t>(BAG_TYPE::TOKEN);
        token->attr_idx = id;
        token->amount = amount;
        UserManager::Instance().TokenDatas.push_back(std::move(token));
    }
};

struct FlagCase {
    const char* name;
    RESOURCE_COIN_FLAG flag;
    std::vector<Slot> shown;
};

class ResourceHeaderFlags : public LobbyHeaderTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ResourceHeaderFlags, EachFlagGivesItsSlotTheLastAddedShownFirst) {
    UiLobbyResourceHeader& header = Resources();
    // A previous set of slots is replaced, never added to.
    header.SetResourceHeader(RESOURCE_COIN_FLAG::DIAMOND | RESOURCE_COIN_FLAG::GOLD);
    // The header already holds diamond and gold slots here. The case without flags therefore also
    // shows that the old slots are removed, not just that none are added.
    header.SetResourceHeader(GetParam().flag);
    EXPECT_EQ(Shown(header), GetParam().shown);
}

// Sets the ten lowest bits. Nine slots are expected from them, because the guild token flag gives
// no slot. A flag added above these bits would not be covered until this mask is widened.
constexpr auto ALL = static_cast<RESOURCE_COIN_FLAG>(0x3FF);
INSTANTIATE_TEST_SUITE_P(
    Flags, ResourceHeaderFlags,
    ::testing::Values(FlagCase{"none", RESOURCE_COIN_FLAG::NONE, {}},
                      FlagCase{"guild token alone", RESOURCE_COIN_FLAG::GUILD_TOKEN, {}},
                      FlagCase{"red gold and diamonds", RESOURCE_COIN_FLAG::RED_GOLD | RESOURCE_COIN_FLAG::DIAMOND,
                               {{REWARD_TYPE::DIAMOND, 0}, {REWARD_TYPE::RED_GOLD, 0}}},
                      FlagCase{"all",
                               ALL,
                               {{REWARD_TYPE::ITEM, 111},
                                {REWARD_TYPE::ITEM, 101},
                                {REWARD_TYPE::TOKEN, 500002},
                                {REWARD_TYPE::TOKEN, 500001},
                                {REWARD_TYPE::TOKEN, 500000},
                                {REWARD_TYPE::GOLD, 0},
                                {REWARD_TYPE::SKILL_POINT, 0},
                                {REWARD_TYPE::DIAMOND, 0},
                                {REWARD_TYPE::RED_GOLD, 0}}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in the names of parameterized
        // tests, so the spaces are replaced: "guild token alone" becomes guild_token_alone.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(LobbyHeaderTest, ASlotRefreshesOnlyItsOwnPairAndAMissingPairChangesNothing) {
    UiLobbyResourceHeader& header = Resources();
    header.SetResourceHeader(RESOURCE_COIN_FLAG::DIAMOND);
    // Written directly, so the slot keeps its old text until the matching UpdateResource call
    // below.
    Player().diamond = 1234567;
    // The header has no gold slot. The call must neither fail nor create one, which the size check
    // after it confirms.
    header.UpdateResource(REWARD_TYPE::GOLD, 0);
    header.UpdateResource(REWARD_TYPE::DIAMOND, 0);
    ASSERT_EQ(header.SlotsInOrder().size(), 1u);
    engine::SceneObject& slot = header.SlotsInOrder().front()->Owner();
    EXPECT_EQ(slot.Find("lbAmount")->GetComponent<engine::Label>()->Text(), "1,234,567");
}

TEST_F(LobbyHeaderTest, ABlankTitleHidesTheTitle) {
    UiLobbyResourceHeader& header = Resources();
    engine::SceneObject* title = header.Owner().Find("titleInstance");
    // A title of only a space and a tab counts as blank, just like an empty one.
    for (const auto& [text, shown] : std::vector<std::pair<std::string, bool>>{{"탐험", true}, {"", false}, {" \t", false}}) {
        header.SetTitle(text);
        EXPECT_EQ(title->ActiveSelf(), shown) << "\"" << text << "\"";
    }
    // Follows a blank title, so the label must take the new text after having been hidden.
    header.SetTitle("상점");
    EXPECT_EQ(title->Find("textTitle")->GetComponent<engine::Label>()->Text(), "상점");
}

TEST_F(LobbyHeaderTest, CurrenciesReadZeroWhileEmptyTokensAndTicketsReadBlank) {
    Lobby();
    Player().red_gold = 0;
    Player().diamond = 12345;
    UserManager::Instance().TokenDatas.clear();
    UserManager::Instance().ItemDatas.clear();
    UiLobbyHeaderInfo& header = *Lobby().GetHeaderInfo();
    // The amounts were changed without any notice, so the currencies and the item rows are both
    // refreshed by hand.
    header.Refresh();
    header.UpdateItems();
    EXPECT_EQ(LabelText("topBar/headerInfo/stateNormal/coinRowNormal/coinRedGold/coinRedGoldAmount"), "0");
    EXPECT_EQ(LabelText("topBar/headerInfo/stateNormal/coinRowNormal/coinDiamond/coinDiamondAmount"), "12,345");
    EXPECT_EQ(LabelText("topBar/headerInfo/resourceList/rowArenaToken/rowArenaTokenAmount"), "");
    EXPECT_EQ(LabelText("topBar/headerInfo/resourceList/rowTicketCostume/rowTicketCostumeAmount"), "");
}

TEST_F(LobbyHeaderTest, EachTokenShowsItsOwnAmount) {
    Lobby();
    GiveToken(500000, 3);
    GiveToken(500001, 1500);
    GiveToken(500002, 7);
    // A token change refreshes the bar through the player notices, as the rules do it.
    UserManager::Instance().ConsumeToken(500002, 2);
    EXPECT_EQ(LabelText("topBar/headerInfo/resourceList/rowFriendToken/rowFriendTokenAmount"), "3");
    EXPECT_EQ(LabelText("topBar/headerInfo/resourceList/rowMileageToken/rowMileageTokenAmount"), "1,500");
    EXPECT_EQ(LabelText("topBar/headerInfo/resourceList/rowArenaToken/rowArenaTokenAmount"), "5");
}

TEST_F(LobbyHeaderTest, ACurrencyChangeRefreshesBothBars) {
    UiLobbyResourceHeader& header = Resources();
    // The slot must exist before the change, because the test relies on the notice from AddRedGold
    // and calls no refresh itself.
    header.SetResourceHeader(RESOURCE_COIN_FLAG::RED_GOLD);
    UserManager::Instance().AddRedGold(2500);
    EXPECT_EQ(LabelText("topBar/headerInfo/stateNormal/coinRowNormal/coinRedGold/coinRedGoldAmount"), "2,500");
    EXPECT_EQ(header.SlotsInOrder().front()->Owner().Find("lbAmount")->GetComponent<engine::Label>()->Text(), "2,500");
}

TEST_F(LobbyHeaderTest, TheHeaderStateShowsExactlyItsObject) {
    UiLobbyHeaderInfo& header = *Lobby().GetHeaderInfo();
    engine::SceneObject* normal = header.Owner().Find("stateNormal");
    engine::SceneObject* skill = header.Owner().Find("stateSkill");
    // Switches both ways, so that each state is seen to hide the other's object as well as to show
    // its own.
    header.SetSkillState();
    EXPECT_FALSE(normal->ActiveSelf());
    EXPECT_TRUE(skill->ActiveSelf());
    header.SetNormalState();
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_FALSE(skill->ActiveSelf());
}

TEST_F(LobbyHeaderTest, TheDisconnectMarkFollowsTheConnectionEveryFrame) {
    UiLobbyHeaderInfo& header = *Lobby().GetHeaderInfo();
    header.SetNetworkDisconnectState(true);
    // This half has to run before the manager is created below: without one, a frame leaves the
    // mark alone.
    driver.Frame();
    EXPECT_TRUE(header.IsNetworkDisconnectShown()) << "without a connection manager the mark stays as set";
    NetManagerDef net;
    net.keyFile = test_support::SampleContent() / "keys/development.json";
    NetManager::CreateInstance(std::move(net));
    // A new manager starts out disconnected, with no attempt to connect. The last check depends on
    // that state, so the test stops here if it differs.
    ASSERT_EQ(NetManager::Instance().ConnectionState(), NetConnectionStep::Disconnected);
    // Hides the mark by hand; the next frame reads the connection state and shows it again.
    header.SetNetworkDisconnectState(false);
    driver.Frame();
    EXPECT_TRUE(header.IsNetworkDisconnectShown()) << "a lost connection overrides the earlier hide";
}

} // namespace
