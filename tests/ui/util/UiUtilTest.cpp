// UiUtil's pure routines: the experience ratio of a level and the inventory docking orders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/UiBaseDockWindow.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/util/UiUtil.h"
#include "ui/util/UiUtilDock.h"

// Pins down two routines of the shared UI code: the fill of the experience bar, computed from
// plain numbers, and the order of steps when an inventory window is docked. The docking test
// passes in a window that logs each call it receives and compares the whole log with the expected
// one, so a missing, repeated or swapped step fails. The type declared here is needed only as a
// pointer in the tap handler, so it is never defined.
class InventorySlotData;

using namespace ui_test;

namespace {

// ---- experience ratio ----

struct ExpCase {
    const char* name;
    int32_t level;
    int64_t exp;
    // The total experience at which this level ends, counted from the very beginning like exp and
    // previousEnd, not from the start of the level.
    int64_t levelEnd;
    int64_t previousEnd;
    float rate;
};

class ExpRateTest : public ::testing::TestWithParam<ExpCase> {};

TEST_P(ExpRateTest, ProgressWithinTheLevel) {
    const ExpCase& c = GetParam();
    EXPECT_FLOAT_EQ(UiUtil::ExpRate(c.level, c.exp, c.levelEnd, c.previousEnd), c.rate);
}

// Above level one the ratio is the part gained within the level: (300 - 100) / (500 - 100) = 0.5.
// Level one divides by its own end, 25 / 100 = 0.25. An empty span gives 0 instead of dividing by
// zero, and results outside the range are clamped: (2000 - 500) / (1400 - 500) is above 1 and
// gives 1, while 100 lies before the start at 500 and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpRateTest,
    ::testing::Values(ExpCase{"LevelOneDividesByItsOwnEnd", 1, 25, 100, 0, 0.25f},
                      ExpCase{"AtThePreviousEndTheBarIsEmpty", 2, 100, 500, 100, 0.0f},
                      ExpCase{"HalfwayThroughLevelTwo", 2, 300, 500, 100, 0.5f},
                      ExpCase{"BeyondTwoToTheThirtyOneIsNotWrapped", 40, 3'000'000'000LL, 4'000'000'000LL,
                              2'000'000'000LL, 0.5f},
                      ExpCase{"EqualRowsGiveZeroNotInfinity", 7, 14'000, 14'000, 14'000, 0.0f},
                      ExpCase{"AnEmptyLevelOneRowGivesZero", 1, 10, 0, 0, 0.0f},
                      ExpCase{"MoreThanTheLevelHoldsIsFull", 3, 2'000, 1'400, 500, 1.0f},
                      ExpCase{"LessThanTheLevelStartIsEmpty", 3, 100, 1'400, 500, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- docking ----

/// The tap handler the inventory kinds take.
using ClickDelegate = std::function<void(InventorySlotData*)>;

/// An inventory-like window that records the docking calls in order.
class RecordingInventory : public UiBaseDockWindow {
public:
    std::vector<std::string> calls;
    // A null handler is logged differently, so losing the handler on the way shows up in the
    // comparison.
    void SetSortHandler(int* handler) { calls.push_back(handler ? "sort" : "sort(null)"); }
    void SetAddClickDelegate(const ClickDelegate&) { calls.push_back("delegate"); }
    void InitializeInventory() { calls.push_back("initialize"); }
    // Logged after the base call returns, so a step that the base triggered from inside would
    // appear before "open".
    void Open() override {
        UiBaseDockWindow::Open();
        calls.push_back("open");
    }
    void OnAttach() override {
        UiBaseDockWindow::OnAttach();
        calls.push_back("attach");
    }
};

struct DockCase {
    const char* name;
    DockOrder order;
    bool withPanel;
    bool withDelegate;
    std::vector<std::string> calls;
};

class DockOrderTest : public UiTest, public ::testing::WithParamInterface<DockCase> {};

TEST_P(DockOrderTest, StepsInTheKindsOrder) {
    const DockCase& c = GetParam();
    engine::SceneObject* host = engine::SceneObject::Create("Host");
    auto* hostWindow = host->AddComponent<TestScreenWindow>();
    // Created in every case, but handed to DockInventory only when the case asks for a panel.
    auto* panel = engine::SceneObject::Create("Panel", host)->AddComponent<UiDockPannel>();
    auto* window = engine::SceneObject::Create("Inventory")->AddComponent<RecordingInventory>();
    window->UIKey = "RecordingInventory";
    int handler = 0;
    // Stays empty unless the case wants a delegate; an empty one must lead to no
    // SetAddClickDelegate call.
    ClickDelegate delegate;
    if (c.withDelegate) delegate = [](InventorySlotData*) {};
    EXPECT_EQ(DockInventory(window, hostWindow, c.withPanel ? panel : nullptr, &handler, delegate, c.order), window);
    EXPECT_EQ(window->calls, c.calls);
    if (c.withPanel) {
        EXPECT_EQ(window->ParentWindow(), hostWindow);
    }
}

// OPEN_FIRST opens the window twice before attaching and sets the delegate before initializing;
// INITIALIZE_FIRST opens once and initializes before the delegate. Without a panel the docking
// stops after the sort handler, even though a delegate was given.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DockOrderTest,
    ::testing::Values(
        DockCase{"EquipmentSkillBlessOpenFirst", DockOrder::OPEN_FIRST, true, true,
                 {"sort", "open", "open", "attach", "delegate", "initialize"}},
        DockCase{"CostumeUniteInitializeFirst", DockOrder::INITIALIZE_FIRST, true, true,
                 {"sort", "open", "attach", "initialize", "delegate"}},
        DockCase{"WithoutADelegateNoneIsAdded", DockOrder::INITIALIZE_FIRST, true, false,
                 {"sort", "open", "attach", "initialize"}},
        DockCase{"WithoutAPanelOnlyTheSortHandler", DockOrder::OPEN_FIRST, false, true, {"sort"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
