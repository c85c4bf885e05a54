// The stat console of the level-up popup: the add buttons by remaining points and next costs, save as one
// EnhanceStat record with the points spent and the record fields raised, revert without a record, and a reset
// dropping unsaved additions and their preview.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "screens/lobby/UiLobbyLevelUpRewardPopupWindow.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "screens/lobby/UiStatConsole.h"
#include "ui/framework/MainUiController.h"

using namespace inventory_test;

namespace {

using M = MAIN_STAT_TYPE;

// Runs the console on the player's stat fields. Additions are held by the console as a preview,
// OnClickSaveStat moves them into the fields and reports them, and a revert or reset throws them
// away. Each test therefore sets the player's points first, then fetches the console, presses its
// buttons and compares labels, fields and records.
class StatConsoleTest : public InventoryTest {
protected:
    // Returns the console inside the level-up popup without opening that popup, so the node is
    // activated by hand. ResetConsole makes it read the player afresh: fields must be set before
    // this call, and calling it again drops additions not yet saved. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    UiStatConsole& Console() {
        UiLobbyLevelUpRewardPopupWindow* popup = root->UiLobbyLevelUpRewardPopupWindow();
        EXPECT_NE(popup, nullptr);
        engine::SceneObject* node = popup->Owner().Find("panel/statConsole");
        EXPECT_NE(node, nullptr);
        node->SetActive(true);
        auto* console = node->GetComponent<UiStatConsole>();
        console->ResetConsole();
        return *console;
    }
    // std::stoi stops at the first character that is not a digit and throws if there is none, so
    // this works only for labels that show a plain number without grouping commas.
    int32_t Shown(UiStatConsole& console, M stat) { return std::stoi(console.StatLabel(stat)->Text()); }
};

TEST_F(StatConsoleTest, TheAddButtonsFollowTheRemainingPointsAndTheNextCost) {
    struct Case {
        const char* name;
        int32_t points, str;
        bool strAdd, dexAdd;
    };
    // The 50th point of a stat and later cost 2; earlier ones 1.
    for (const Case& c : {Case{"NoPointsNothingToAdd", 0, 0, false, false}, Case{"OnePointBuysACheapStat", 1, 0, true, true},
                          Case{"OnePointDoesNotBuyTheFiftiethStr", 1, 49, false, true},
                          Case{"TwoPointsDo", 2, 49, true, true}}) {
        SCOPED_TRACE(c.name);
        Player().stat_point = c.points;
        Player().stat_str = c.str;
        UiStatConsole& console = Console();
        EXPECT_EQ(console.AddButton(M::STR)->Interactable(), c.strAdd);
        EXPECT_EQ(console.AddButton(M::DEX)->Interactable(), c.dexAdd);
        // Nothing has been added yet, so there is nothing to save or to take back, however many
        // points remain.
        EXPECT_FALSE(console.SaveButton()->Interactable());
        EXPECT_FALSE(console.RevertButton()->Interactable());
    }
}

TEST_F(StatConsoleTest, SavingSpendsThePointsRaisesTheFieldsAndSendsOneRecord) {
    Player().stat_point = 10;
    UiStatConsole& console = Console();
    // Later values are compared with this reading and not with stat_str, because the label shows
    // the player's resulting stat, which need not equal the points put into it.
    const int32_t str = Shown(console, M::STR);
    for (int i = 0; i < 3; ++i) console.OnClickAddStat(M::STR);
    for (int i = 0; i < 2; ++i) console.OnClickAddStat(M::CON);
    EXPECT_EQ(Shown(console, M::STR), str + 3) << "previewed on the player's stats";
    // Five additions at cost 1 leave 5 of the 10 points. The player's own stat_point is checked
    // only after the save.
    EXPECT_EQ(console.RemainStatPoint(), 5);
    EXPECT_TRUE(console.SaveButton()->Interactable());
    EXPECT_TRUE(RecordKinds().empty()) << "nothing before the save";
    console.OnClickSaveStat();
    EXPECT_EQ(Player().stat_point, 5);
    EXPECT_EQ(Player().stat_str, 3);
    EXPECT_EQ(Player().stat_con, 2);
    EXPECT_EQ(RecordKinds(), (std::vector<RECORD_TYPE>{RECORD_TYPE::ENHANCE_STAT}));
    // The console has to forget its additions once they are in the fields. If it kept them, the
    // label would count the three STR points twice and show str + 6.
    EXPECT_EQ(console.UsedStatPoint(), 0);
    EXPECT_EQ(Shown(console, M::STR), str + 3) << "the saved points, not a preview, count now";
}

TEST_F(StatConsoleTest, RevertAndResetDropUnsavedAdditionsWithoutARecord) {
    Player().stat_point = 4;
    UiStatConsole& console = Console();
    const int32_t dex = Shown(console, M::DEX);
    console.OnClickAddStat(M::DEX);
    console.OnClickAddStat(M::DEX);
    EXPECT_EQ(Shown(console, M::DEX), dex + 2);
    console.OnClickRevertStat();
    EXPECT_EQ(Shown(console, M::DEX), dex);
    EXPECT_EQ(console.RemainStatPoint(), 4);
    console.OnClickAddStat(M::DEX);
    // One addition is pending here, without a revert, so the reset itself has to drop it.
    console.ResetConsole();
    EXPECT_EQ(Shown(console, M::DEX), dex) << "a reopened host starts without the preview";
    EXPECT_EQ(console.AddedStat(M::DEX), 0);
    EXPECT_TRUE(RecordKinds().empty());
    // The additions were only ever a preview, so the player's field was never written.
    EXPECT_EQ(Player().stat_dex, 0);
}

/// The screen rectangle of a node.
engine::Rect ScreenBox(const engine::SceneObject& node) {
    // The cast to a reference throws std::bad_cast if the node has a transform without a
    // rectangle, so only UI nodes may be passed.
    return engine::RectTransformUtility::ScreenRect(dynamic_cast<const engine::RectTransform&>(node.GetTransform()));
}

bool Overlap(engine::Rect a, engine::Rect b) {
    // The comparisons are strict, so boxes that merely touch do not overlap: spans 0 to 10 and 10
    // to 20 are clear of each other.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(engine::Rect inner, engine::Rect outer) {
    // Shared edges count as inside, so a box that exactly fills the outer one passes.
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

TEST_F(StatConsoleTest, TheRecommendMarkerSitsInsideItsRowClearOfTheTitleAndTheOtherRows) {
    root->UiLobbyLevelUpRewardPopupWindow()->Open();
    UiLobbyProfilePopupWindow& profile = *root->UiLobbyProfilePopupWindow();
    profile.Open();
    profile.SetGroupWindowTab(UiLobbyProfilePopupWindow::TAB_TYPE::STAT);
    struct Host {
        const char* name;
        UiStatConsole* console;
    };
    // The same console type is used by two windows with layouts of their own, so both are checked.
    // The profile's console is fetched after its stat tab has been selected.
    const Host hosts[] = {{"level-up popup", &Console()}, {"profile stat tab", profile.UiProfileStatWindow()->StatConsole()}};
    const std::pair<STAT_TYPE, const char*> stats[] = {{STAT_TYPE::STR, "statSTR"}, {STAT_TYPE::DEX, "statDEX"},
                                                       {STAT_TYPE::INT, "statINT"}, {STAT_TYPE::CON, "statCON"},
                                                       {STAT_TYPE::AGI, "statAGI"}, {STAT_TYPE::WIS, "statWIS"}};
    for (const Host& host : hosts) {
        SCOPED_TRACE(host.name);
        ASSERT_NE(host.console, nullptr);
        engine::SceneObject& console = host.console->Owner();
        engine::SceneObject* marker = engine::FindNamedDescendant(console, "recommand");
        ASSERT_NE(marker, nullptr);
        for (const auto& [stat, rowName] : stats) {
            SCOPED_TRACE(rowName);
            Store().PlayerMainStat = stat;
            // The main stat must be set before the reset, which is what moves the marker to the
            // matching row. The frame after it runs before any rectangle is read.
            host.console->ResetConsole();
            driver.Frame();
            engine::SceneObject* row = engine::FindNamedDescendant(console, rowName);
            // The marker is a single node that is moved below the recommended stat's row, not one
            // marker per row. The rectangle checks make sense only once this holds, so a failure
            // ends the test.
            ASSERT_EQ(marker->Parent(), row);
            const engine::Rect box = ScreenBox(*marker);
            EXPECT_TRUE(Inside(box, ScreenBox(*row))) << "on its own row";
            EXPECT_FALSE(Overlap(box, ScreenBox(*engine::FindNamedDescendant(console, "textStatConsole"))))
                << "clear of the title";
            // The marker is compared with the five rows it does not belong to, which catches one
            // that sticks out into a neighbour.
            for (const auto& [other, otherName] : stats)
                if (other != stat) {
                    EXPECT_FALSE(Overlap(box, ScreenBox(*engine::FindNamedDescendant(console, otherName)))) << otherName;
                }
        }
    }
}

} // namespace
