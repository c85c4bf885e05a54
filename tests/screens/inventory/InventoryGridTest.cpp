// The docked inventories: stacking and marks, tabs and filter modes, the tap table (no host, host, locked entry),
// selection, docking in turn into several hosts, the grade filter panel and the grid's padding and recycling.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventorySortHandler.h"
#include "player/inventory/InventoryUtil.h"
#include "screens/inventory/UiInventoryDock.h"
#include "screens/inventory/UiInventoryGridCellController.h"
#include "screens/inventory/UiInventorySlots.h"
#include "screens/inventory/UiInventorySorter.h"
#include "screens/inventory/UiInventoryWindows.h"
#include "screens/inventory/UiItemInfoPopupWindow.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/widgets/UiCellGridGroup.h"

using namespace inventory_test;

namespace {

// Fills the store's bags, docks an inventory window into a host's panel and reads back what its
// grid holds. Entries are stacked, filtered and sorted into slot data, the grid pads that list to
// a screenful, and rows in view get slot views that can be tapped. The sort handler belongs to the
// host side and is shared with the window, so a test can set filters before or after docking.
// Direct changes to the bag or the selection reach the grid on the next rebuild, through Refresh,
// a tab click or a popup closing.
constexpr int32_t GRID_SWORD = 101001, GRID_BOW = 101002, GRID_HELMET = 101004, GRID_RING = 101006, SWORD_3 = 103001, HELMET_4 = 104004;
constexpr int32_t GRID_GOLD_BOX = 201, BLESS_SCROLL = 301, SLIME_CARD = 401;

class InventoryGridTest : public InventoryTest {
protected:
    // Docks into a new host, kept in the member so that tests can later undock or close it. An
    // empty `tap` means the host takes no taps, and a tapped slot then opens its detail popup. The
    // frame at the end gives the rows their views before a test taps one.
    UiInventoryEquipmentWindow* DockEquipment(UiInventoryBase::OnClickInvneoryDelegate tap = {}) {
        host = MakeHost();
        auto* inventory = UiUtil::SetDockEquipmentInventory(host.window, host.panel, &handler, std::move(tap));
        driver.Frame();
        return inventory;
    }
    /// The slots of the equipment inventory in grid order, as (table id, stacked count).
    std::vector<std::pair<int, int>> Shown(const UiInventoryBase& inventory) const {
        // Padding cells have no slot data and are skipped, so the size of the result is the number
        // of real slots, not of cells.
        std::vector<std::pair<int, int>> shown;
        const UiInventoryGridCellController* grid = inventory.Grid();
        for (int i = 0; i < grid->GetDataCount(); ++i)
            if (const InventorySlotData* slot = grid->SlotAt(i))
                shown.emplace_back(slot->Idx, UiInventoryGridCellController::GetSlotCount(*slot));
        return shown;
    }
    /// The view of grid cell `index` (first rows only).
    engine::SceneObject* SlotView(const UiInventoryBase& inventory, int index) const {
        // The row is index / cells per row and the place in it the remainder: with 5 cells to a
        // row, index 7 is place 2 of row 1. A row that has no view gives null.
        const UiInventoryGridCellController* grid = inventory.Grid();
        auto* row = dynamic_cast<UiCellGridGroup*>(grid->ActiveRow(index / grid->PerCellCount()));
        if (!row) return nullptr;
        engine::Transform* slot = row->SlotInstnaces[static_cast<size_t>(index % grid->PerCellCount())].Get();
        return slot ? &slot->Owner() : nullptr;
    }
    // Presses and releases at the same point, with a frame after each, so the click passes through
    // the UI system's own hit test. The cell must be in view; if it is not, the ASSERT ends this
    // helper but not the calling test.
    void Tap(const UiInventoryBase& inventory, int index) {
        engine::SceneObject* view = SlotView(inventory, index);
        ASSERT_NE(view, nullptr);
        // Slots of a row share their names, so the tap goes to the slot's screen point, as a finger would.
        const engine::Vector2 centre =
            engine::RectTransformUtility::ScreenRect(*view->GetComponent<engine::RectTransform>()).Center();
        engine::UiSystem& system = engine::UiSystem::Get();
        system.PointerPress(1, centre);
        driver.Frame();
        system.PointerRelease(1, centre);
        driver.Frame();
    }

    // Each test gets a fixture of its own, so filters set here do not reach the next test.
    InventorySortHandler handler;
    Host host;
};

// The bag entries to add and the slots they must end up in.
struct StackCase {
    const char* name;
    std::vector<std::array<int32_t, 4>> entries; // id, level, locked, option
    std::vector<std::pair<int, int>> shown;
};

// Joins the docking helpers with a test parameter, so every case runs on a fresh bag.
class StackingTest : public InventoryGridTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackingTest, PlainLevelZeroPiecesShareASlot) {
    for (const auto& e : GetParam().entries) Equipment(e[0], e[1], e[2], e[3]);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    ASSERT_NE(inventory, nullptr);
    // Both lists are sorted, because the grid's order is not what these cases check.
    auto shown = Shown(*inventory);
    auto expected = GetParam().shown;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

// Each later case changes one thing from the first: a level, an option, a lock, or an id that has
// no table row. In the locked case the locked sword comes first, so the plain one finds a slot it
// may not join. An entry without a table row gets no slot at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackingTest,
    ::testing::Values(StackCase{"TwoPlainSwordsStack", {{GRID_SWORD, 0, 0, 0}, {GRID_SWORD, 0, 0, 0}}, {{GRID_SWORD, 2}}},
                      StackCase{"AnEnhancedSwordSplits", {{GRID_SWORD, 0, 0, 0}, {GRID_SWORD, 1, 0, 0}}, {{GRID_SWORD, 1}, {GRID_SWORD, 1}}},
                      StackCase{"AnEnchantedSwordNeverStacks", {{GRID_SWORD, 0, 0, 0}, {GRID_SWORD, 0, 0, 7}}, {{GRID_SWORD, 1}, {GRID_SWORD, 1}}},
                      StackCase{"NothingStacksOntoALockedSlot", {{GRID_SWORD, 0, 1, 0}, {GRID_SWORD, 0, 0, 0}}, {{GRID_SWORD, 1}, {GRID_SWORD, 1}}},
                      StackCase{"AMissingRowIsLeftOut", {{GRID_SWORD, 0, 0, 0}, {999999, 0, 0, 0}}, {{GRID_SWORD, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryGridTest, EquippedAndNewEntriesGetSlotsOfTheirOwnAndATapClearsTheNewMark) {
    NetBagData& worn = Equipment(GRID_SWORD);
    NetBagData& fresh = Equipment(GRID_SWORD);
    // A plain sword, added last so that it can join the new one's slot. The worn sword keeps a
    // slot of its own, so three equal pieces make slots of 1 and 2.
    Equipment(GRID_SWORD);
    Store().SetEquip(worn, EQUIP_SLOT_TYPE::MAIN_HAND, 1);
    MarkNew(fresh);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    // Worn alone; the new one first in its slot, with the later plain one stacked behind it.
    auto shown = Shown(*inventory);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}, {GRID_SWORD, 2}}));
    const InventorySlotData* newSlot = nullptr;
    for (const InventorySlotData* slot : inventory->SlotDatas())
        if (slot->IsNew) newSlot = slot;
    ASSERT_NE(newSlot, nullptr);

    // The popup opens without a host; the tap forgets the entry's new mark, drawn until the next build.
    const int index = [&] {
        for (int i = 0; i < inventory->Grid()->GetDataCount(); ++i)
            if (inventory->Grid()->SlotAt(i) == newSlot) return i;
        return -1;
    }();
    ASSERT_GE(index, 0);
    Tap(*inventory, index);
    ASSERT_TRUE(root->UiLobbyEquipmentPopupWindow()->IsOpen(false));
    // The popup gets the new sword, not the plain one stacked behind it, because the new entry
    // leads its slot.
    EXPECT_EQ(root->UiLobbyEquipmentPopupWindow()->CurrentBagData(), &fresh);
    EXPECT_FALSE(Store().IsNewBagData(fresh));
    root->UiLobbyEquipmentPopupWindow()->Quit();
    // The mark was copied into the slot data when it was built, so forgetting it in the store
    // shows after a rebuild.
    inventory->Refresh();
    for (const InventorySlotData* slot : inventory->SlotDatas()) EXPECT_FALSE(slot->IsNew);
}

TEST_F(InventoryGridTest, TheTapTable) {
    // One kind of tap and its outcome. `confirm` matters just when the message box opens, and
    // `hostCalls` is counted after the box is answered.
    struct TapCase {
        const char* name;
        bool host;
        bool locked;
        bool confirm;
        int hostCalls;
        bool popupOpen;
        bool messageOpen;
    };
    // A lock matters to a host alone: without one, a locked sword opens its popup with no
    // question. With one, the question comes first and the host hears of the tap only after OK.
    const TapCase cases[] = {
        {"NoHostOpensTheDetailPopup", false, false, false, 0, true, false},
        {"NoHostLockedStillOpensThePopup", false, true, false, 0, true, false},
        {"HostGetsTheSlot", true, false, false, 1, false, false},
        {"LockedAsksFirstAndCancelLeavesTheHostAlone", true, true, false, 0, false, true},
        {"LockedConfirmedReachesTheHost", true, true, true, 1, false, true},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the last case's sword, so that grid index 0 is this case's one.
        Store().EquipmentDatas.clear();
        NetBagData& sword = Equipment(GRID_SWORD, 0, c.locked ? 1 : 0);
        int calls = 0;
        InventorySlotData* received = nullptr;
        // The delegate counts its calls and keeps the slot it was given, so the test can tell that
        // the host received the tapped slot itself.
        UiInventoryEquipmentWindow* inventory = DockEquipment(
            c.host ? UiInventoryBase::OnClickInvneoryDelegate([&](InventorySlotData* slot) { ++calls, received = slot; })
                   : UiInventoryBase::OnClickInvneoryDelegate{});
        Tap(*inventory, 0);
        UiMessagePopupWindow* message = UiMessagePopupWindow::Instance();
        // Noted before the box is answered, since answering it may close it. Instance may give
        // null, hence the first check.
        const bool messageOpen = message && message->IsOpen(false);
        EXPECT_EQ(messageOpen, c.messageOpen);
        if (messageOpen) {
            EXPECT_EQ(message->TextMessage()->Text(), "해당 아이템은 잠금되어있습니다.\n 정말로 진행하시겠습니까?");
            c.confirm ? message->OnClickOk() : message->OnClickCancel();
        }
        EXPECT_EQ(calls, c.hostCalls);
        if (c.hostCalls) {
            EXPECT_EQ(received, inventory->SlotDatas().front());
        }
        UiLobbyEquipmentPopupWindow* popup = root->UiLobbyEquipmentPopupWindow();
        EXPECT_EQ(popup->IsOpen(false), c.popupOpen);
        if (c.popupOpen) {
            EXPECT_EQ(popup->CurrentBagData(), &sword);
            popup->Quit();
        }
        // Undocks before closing the host. A host closes the inventory still docked in it, and the
        // next case docks the same single window again.
        host.panel->ClearAttachWindows();
        host.window->Quit();
    }
}

TEST_F(InventoryGridTest, TappedItemsOpenTheirPopupAndTheGridRebuildsWhenItCloses) {
    host = MakeHost();
    // Two entries of 3 and 2 with the same id share one slot that shows 5: items count their
    // amounts, where equipment counts its pieces.
    Add(BAG_TYPE::ITEM, GRID_GOLD_BOX, 0, 0, 0, 3);
    Add(BAG_TYPE::ITEM, GRID_GOLD_BOX, 0, 0, 0, 2);
    auto* inventory = UiUtil::SetDockUniteInventory(host.window, host.panel, &handler);
    driver.Frame();
    ASSERT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_GOLD_BOX, 5}})) << "item stacks sum their amounts";
    Tap(*inventory, 0);
    UiItemInfoPopupWindow* popup = UiItemInfoPopupWindow::Instance();
    ASSERT_TRUE(popup->IsOpen(false));
    EXPECT_EQ(popup->CachedBagData(), Store().ItemDatas.front().get()) << "the first entry of the stack";
    // Removes the entry of 2 while the popup is open. The popup still holds the first entry, which
    // stays, and no Refresh follows: closing the popup has to rebuild the grid for the 3 to show.
    Store().ItemDatas.pop_back();
    popup->Quit();
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_GOLD_BOX, 3}}));
}

TEST_F(InventoryGridTest, CategoryTabsAndFilterModes) {
    Equipment(GRID_SWORD);
    Equipment(GRID_BOW);
    Equipment(GRID_HELMET);
    Equipment(GRID_RING);
    // The fighter wears swords only: the bow is marked filtered under the equipable flag.
    handler.AddFilterOption(INVENTORY_FILTER_FLAG::EQUIPABLE);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    EXPECT_EQ(Shown(*inventory).size(), 4u) << "the default mode keeps filtered slots on the grid";
    // Four pieces fill indices 0 to 3, so index 3 is the last real slot.
    const InventorySlotData* last = inventory->Grid()->SlotAt(3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Idx, GRID_BOW) << "filtered slots sort last";
    ASSERT_NE(SlotView(*inventory, 3), nullptr);
    EXPECT_TRUE(SlotView(*inventory, 3)->GetComponent<UiInventoryBagSlot>()->FilteredMark()->ActiveSelf());

    // The weapon tab still lists the bow, as the default mode marks a filtered slot but does not
    // remove it.
    inventory->OnClickInventoryCategoryTab(static_cast<int>(EQUIP_CATEGORY_TYPE::WEAPON));
    auto weapons = Shown(*inventory);
    std::sort(weapons.begin(), weapons.end());
    EXPECT_EQ(weapons, (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}, {GRID_BOW, 1}}));
    inventory->OnClickInventoryCategoryTab(static_cast<int>(EQUIP_CATEGORY_TYPE::ACCESSORY));
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_RING, 1}}));

    // The new mode is followed by a tab click, which rebuilds the list with it. The same weapon
    // tab now shows the sword alone.
    handler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    inventory->OnClickInventoryCategoryTab(static_cast<int>(EQUIP_CATEGORY_TYPE::WEAPON));
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}})) << "FILTERED mode hides them";
}

TEST_F(InventoryGridTest, SelectingFromAStackAndGivingItBack) {
    NetBagData& first = Equipment(GRID_SWORD);
    Equipment(GRID_SWORD);
    Equipment(GRID_SWORD);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    ASSERT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_SWORD, 3}}));
    // Selects from the stack of three. After the rebuild the picked sword has a slot of its own
    // and two stay stacked.
    inventory->AddSelectSlot(inventory->SlotDatas().front());
    inventory->Refresh();
    auto shown = Shown(*inventory);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}, {GRID_SWORD, 2}}));
    EXPECT_TRUE(inventory->Grid()->SlotAt(0)->IsSelected) << "selected slots sort first among equals";
    // The selection holds the bag entry that led the stack, not the stack as a whole.
    EXPECT_EQ(inventory->SelectSlotDatas(), (std::vector<const NetBagData*>{&first}));

    // Giving back names the bag entry, while selecting took a slot. The rebuild then joins all
    // three again.
    inventory->RemoveSelectSlot(&first);
    inventory->Refresh();
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_SWORD, 3}}));
    EXPECT_TRUE(inventory->SelectSlotDatas().empty());
}

TEST_F(InventoryGridTest, MixableLookupsSkipLockedEquippedAndSelectedSlots) {
    Equipment(SWORD_3, 0, 1);
    NetBagData& worn = Equipment(HELMET_4);
    // The free sword has level 2 and the locked one level 0, so the level tells which of the two
    // was found.
    Equipment(SWORD_3, 2);
    Store().SetEquip(worn, EQUIP_SLOT_TYPE::HEAD, 1);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    const InventorySlotData* mixable = inventory->FindMixableGradeData(3);
    ASSERT_NE(mixable, nullptr);
    EXPECT_EQ(mixable->Level, 2) << "the locked one is passed over";
    // The plain lookup asks for the grade alone. The mixable one also needs a free piece, so for
    // grade 4, where the worn helmet is the sole piece, it finds nothing.
    EXPECT_NE(inventory->FindGradeData(3), nullptr);
    EXPECT_EQ(inventory->FindMixableGradeData(4), nullptr) << "the worn helmet is not free";
    EXPECT_EQ(inventory->FindGradeData(5), nullptr);
}

TEST_F(InventoryGridTest, OneWindowServesEveryHostInTurnAndLeavesCleanWhenUndocked) {
    Equipment(GRID_SWORD);
    Equipment(GRID_HELMET);
    int firstCalls = 0, secondCalls = 0;
    // Two hosts are needed at once here, so they are locals instead of the fixture's host.
    Host a = MakeHost();
    auto* inventory = UiUtil::SetDockEquipmentInventory(a.window, a.panel, &handler, [&](InventorySlotData*) { ++firstCalls; });
    driver.Frame();
    // Leaves the window on another tab on purpose; the second docking must put it back to ALL.
    inventory->OnClickInventoryCategoryTab(static_cast<int>(EQUIP_CATEGORY_TYPE::ARMOR));
    EXPECT_EQ(inventory->ParentWindow(), a.window);
    EXPECT_EQ(&inventory->Owner().GetTransform().Parent()->Owner(), &a.panel->Owner());

    // Undocking must drop all that ties the window to its host: the delegate, the slots and the
    // parent. A delegate left behind would send the next host's taps to this one.
    a.panel->ClearAttachWindows();
    EXPECT_FALSE(inventory->HasClickDelegate());
    EXPECT_EQ(inventory->Grid()->GetDataCount(), 0) << "detaching clears the grid";
    EXPECT_EQ(inventory->ParentWindow(), nullptr);

    // A second handler, so the check below can tell that docking replaced the first.
    InventorySortHandler other;
    Host b = MakeHost();
    EXPECT_EQ(UiUtil::SetDockEquipmentInventory(b.window, b.panel, &other, [&](InventorySlotData*) { ++secondCalls; }),
              inventory)
        << "the same single window";
    driver.Frame();
    EXPECT_EQ(inventory->CurrentCategory(), EQUIP_CATEGORY_TYPE::ALL) << "each docking starts on ALL";
    EXPECT_EQ(inventory->SortHandler(), &other);
    Tap(*inventory, 0);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);

    // The inventory is still docked here, unlike the first host's, so it has to close together
    // with the host.
    b.window->Quit();
    EXPECT_FALSE(inventory->IsOpen(false)) << "closing the host closes its inventory";
}

TEST_F(InventoryGridTest, TheBlessScrollTabShowsOnlyBlessScrolls) {
    // Four kinds of entry: the first view shows the sword alone and the scroll tab the scrolls
    // alone, so the box and the card appear in neither.
    Equipment(GRID_SWORD);
    Add(BAG_TYPE::ITEM, BLESS_SCROLL, 0, 0, 0, 2);
    Add(BAG_TYPE::ITEM, GRID_GOLD_BOX);
    Add(BAG_TYPE::ITEM, SLIME_CARD);
    host = MakeHost();
    auto* inventory = UiUtil::SetDockBlessScrollInventory(host.window, host.panel, &handler);
    driver.Frame();
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}}));
    inventory->SetBlessScrollTab();
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{BLESS_SCROLL, 2}}));
}

TEST_F(InventoryGridTest, TheUnitedAllTabShowsWhatAFilteredHostHidesElsewhere) {
    Equipment(GRID_SWORD);
    Equipment(GRID_BOW);
    Add(BAG_TYPE::COSTUME, 20101);
    // With these two settings the bow is hidden from a fighter on the equipment tab. The ALL tab
    // still lists sword, bow and costume, and the costume passes the equipable filter on its own
    // tab.
    handler.AddFilterOption(INVENTORY_FILTER_FLAG::EQUIPABLE);
    handler.SetFilterMode(INVENTORY_FILTER_MODE::FILTERED);
    host = MakeHost();
    auto* inventory = UiUtil::SetDockUniteInventory(host.window, host.panel, &handler);
    driver.Frame();
    EXPECT_EQ(inventory->CurrentCategory(), UNITE_CATEGORY_TYPE::ALL);
    EXPECT_EQ(Shown(*inventory).size(), 3u);
    inventory->OnClickInventoryCategoryTab(static_cast<int>(UNITE_CATEGORY_TYPE::EQUIPMENT));
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{GRID_SWORD, 1}}));
    inventory->OnClickInventoryCategoryTab(static_cast<int>(UNITE_CATEGORY_TYPE::COSTUME));
    EXPECT_EQ(Shown(*inventory), (std::vector<std::pair<int, int>>{{20101, 1}}));
}

TEST_F(InventoryGridTest, SkillSlotsShowLearnedLearnableAndLockedSkills) {
    // Fighter skills 10101..10104 need levels 1, 6, 11 and 16; the player is level 12 and knows 10101 at level 3.
    Player().level = 12;
    auto learned = std::make_unique<NetSkillData>();
    learned->attr_idx = 10101;
    learned->level = 3;
    Store().SkillDatas.push_back(std::move(learned));
    host = MakeHost();
    auto* inventory = UiUtil::SetDockSkillInventory(host.window, host.panel, &handler);
    driver.Frame();
    // What a skill's slot must show: a cover with the needed level, a mark for a skill that can be
    // learned, or the learned level. An empty `level` means the level group is hidden.
    struct SkillCase {
        int32_t id;
        bool cover;
        std::string coverText;
        bool learnable;
        std::string level;
    };
    // At level 12 the player knows 10101, could learn 10103 (level 11) and is short of 10104
    // (level 16), so each state is covered once.
    const SkillCase cases[] = {{10101, false, "", false, "레벨 3"}, {10103, false, "", true, ""}, {10104, true, "레벨 16", false, ""}};
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(c.id);
        const int index = inventory->Grid()->GetSlotDataIndex(static_cast<int>(INVENTORY_SLOT_TYPE::SKILL), c.id);
        ASSERT_GE(index, 0);
        engine::SceneObject* view = SlotView(*inventory, index);
        ASSERT_NE(view, nullptr);
        auto* slot = view->GetComponent<UiInventorySkillSlot>();
        EXPECT_EQ(slot->NotAcquireCover()->ActiveSelf(), c.cover);
        // The text is checked just where the cover shows; under a hidden cover it does not matter.
        if (c.cover) {
            EXPECT_EQ(slot->RequireLevelLabel()->Text(), c.coverText);
        }
        EXPECT_EQ(slot->AcquirableMark()->ActiveSelf(), c.learnable);
        EXPECT_EQ(slot->LevelGroup()->ActiveSelf(), !c.level.empty());
        if (!c.level.empty()) {
            EXPECT_EQ(slot->CountLabel()->Text(), c.level);
        }
    }
    // Padding cells carry no data, so a search for an unknown id has to step over them and still
    // end in -1.
    EXPECT_EQ(inventory->Grid()->GetSlotDataIndex(static_cast<int>(INVENTORY_SLOT_TYPE::SKILL), 424242), -1)
        << "also when the list ends with empty cells";
    EXPECT_NE(inventory->FindSkillSlot(10101), nullptr);
}

TEST_F(InventoryGridTest, AShortBagDrawsAScreenOfEmptyCellsAndALongOneOnlyItsVisibleRows) {
    Equipment(GRID_SWORD);
    Equipment(GRID_BOW);
    Equipment(GRID_HELMET);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    UiInventoryGridCellController* grid = inventory->Grid();
    const int perRow = grid->PerCellCount();
    ASSERT_GT(perRow, 1);
    const float viewHeight = grid->GetComponent<engine::RectTransform>()->RectSize().y;
    // Works out the whole rows that fit, dropping a partial one: a view 500 high with cells of 90
    // and spacing of 10 fits 5. The padding must use the same sum, or the next check fails.
    const int rowsThatFit = static_cast<int>(viewHeight / (grid->CellHeight() + grid->ScrollRectEx()->spacing));
    EXPECT_EQ(grid->GetDataCount(), perRow * rowsThatFit) << "padded with empty cells to a screenful";
    // Three pieces take indices 0 to 2, so index 3 is the first padding cell.
    EXPECT_EQ(grid->SlotAt(3), nullptr);

    // The option runs from 1 to 7 and is never 0, so none of these swords stack: 600 more slots
    // beside the first three make 603.
    for (int i = 0; i < 600; ++i) Equipment(GRID_SWORD, 0, 0, 1 + i % 7);
    inventory->Refresh();
    driver.Frame();
    EXPECT_EQ(grid->GetDataCount(), 603) << "a long bag gets no padding";
    const int spawned = grid->SpawnedSlotCount();
    EXPECT_GT(spawned, 0);
    // Allows three rows beyond those that fit, for rows cut by the edges. That stays far below
    // 603, so a grid that made a view for every slot would fail here.
    EXPECT_LE(spawned, perRow * (rowsThatFit + 3)) << "only the rows in view hold slot views";
}

TEST_F(InventoryGridTest, TheGradePanelWritesGradeBitsAndKeepsOtherFlags) {
    handler.AddFilterOption(INVENTORY_FILTER_FLAG::EQUIPABLE);
    UiInventoryEquipmentWindow* inventory = DockEquipment();
    UiInventorySorter* sorter = inventory->Sorter();
    ASSERT_NE(sorter, nullptr);
    int changes = 0;
    // Counts change events from here on, including any that opening the panel would raise.
    sorter->OnChangeFilter.AddListener([&] { ++changes; });
    sorter->OnClickButton();
    EXPECT_EQ(sorter->CurrentState(), UiInventorySorter::STATE_TYPE::EXPAND);
    EXPECT_EQ(changes, 0) << "opening writes the ticks without a change event";
    // Grade n sets bit n - 1, so grade 4 adds 8 and grade 5 adds 16 beside the EQUIPABLE bit of
    // 1024. Row 0 is the all row, ticked just while no grade is.
    sorter->OnSelectSort(4);
    sorter->OnSelectSort(5);
    EXPECT_FALSE(sorter->IsTicked(0));
    EXPECT_EQ(static_cast<int>(handler._currentFilterFlag), 1024 + 8 + 16);
    sorter->OnDeSelectSort(4);
    sorter->OnDeSelectSort(5);
    EXPECT_TRUE(sorter->IsTicked(0));
    // Ticks a grade again so that the reset has a bit to clear. With two ticks, two unticks, this
    // tick and the reset, the count reaches 6.
    sorter->OnSelectSort(2);
    sorter->OnSelectResetSort();
    EXPECT_EQ(static_cast<int>(handler._currentFilterFlag), 1024) << "the all row clears grade bits only";
    EXPECT_EQ(changes, 6) << "one change event per tap";
    // The first tap outside folds the panel; the second must not act as a toggle and open it
    // again.
    sorter->OnClickDimed();
    EXPECT_EQ(sorter->CurrentState(), UiInventorySorter::STATE_TYPE::NORMAL);
    sorter->OnClickDimed();
    EXPECT_EQ(sorter->CurrentState(), UiInventorySorter::STATE_TYPE::NORMAL) << "a folded panel stays folded";
}

TEST_F(InventoryGridTest, TheTemplatesBindEveryPart) {
    for (const char* name : {"UiInventoryEquipmentWindow", "UiInventoryCostumeWindow", "UiInventorySkillWindow",
                             "UiInventoryBlessScrollWindow", "UiInventoryUniteWindow", "UiInventoryPopupWindow",
                             "UiItemInfoPopupWindow", "UiLobbyEquipmentPopupWindow"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so an error is laid to the window being fetched and not to an
        // earlier one. The message reads errors.front() just when the check fails, that is, when
        // the list has an entry.
        errors.clear();
        ASSERT_NE(root->WindowByKey(name), nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

} // namespace
