// Inventory slots: which entries stack into one cell, counts, tradability and what reuse clears.
#include <gtest/gtest.h>

#include "core/pool/InstancePoolManager.h"
#include "engine/testing/TestDriver.h"
#include "records/NetBagData.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/MixPairData.h"

namespace {

// Covers how bag entries gather into inventory slots. A slot takes its first entry through
// SetNetBagData; Equals then tells whether another entry may join, and the add call follows only
// after a yes. Equipment, costume and item slots each apply their own joining rule and count. The
// later tests check that a slot or mix pair used again carries nothing over from its previous use.
NetBagData Entry(int id, int level = 0, int tradeable = 0, int amount = 1) {
    NetBagData e;
    e.attr_idx = id;
    e.level = level;
    e.tradeable = tradeable;
    e.amount = amount;
    return e;
}

TEST(InventorySlot, PlainEquipmentStacksEnchantedDoesNot) {
    NetBagData a = Entry(101004), b = Entry(101004), c = Entry(101004);
    // One option is enough to keep an entry apart, even when it is not in the first option field.
    c.option_idx_2 = 7;
    EquipmentInventorySlotData slot;
    slot.SetNetBagData(a);
    // AddEquipment comes after a positive Equals; the assert stops the test before an entry that
    // does not belong is added.
    ASSERT_TRUE(slot.Equals(b));
    slot.AddEquipment(b);
    EXPECT_EQ(slot.GetCount(), 2);
    EXPECT_FALSE(slot.Equals(c)) << "an entry with an option gets a slot of its own";

    EquipmentInventorySlotData enhanced;
    NetBagData level3 = Entry(101004, 3);
    enhanced.SetNetBagData(level3);
    // The slot is compared with the very entry it holds, so the refusal can only come from the
    // level and not from a difference between the two.
    EXPECT_FALSE(enhanced.Equals(level3)) << "enhanced equipment never stacks";

    EquipmentInventorySlotData locked;
    NetBagData l = Entry(101004);
    l.locked = 1;
    locked.SetNetBagData(l);
    EXPECT_TRUE(locked.IsLockedSlot());
    EXPECT_FALSE(locked.Equals(a));

    // The same entry b was accepted above; the equipped mark alone turns the answer around.
    slot.SetEquiped(true);
    EXPECT_FALSE(slot.Equals(b)) << "nothing joins an equipped slot";
}

TEST(InventorySlot, CostumesStackOnlyWithTheSameTradeability) {
    NetBagData kept = Entry(3001, 0, 0), tradable = Entry(3001, 0, 1);
    CostumeInventorySlotData slot;
    slot.SetNetBagData(kept);
    EXPECT_FALSE(slot.Equals(tradable));
    EXPECT_TRUE(slot.Equals(Entry(3001, 0, 0)));
    slot.SetSelect(true);
    EXPECT_FALSE(slot.Equals(Entry(3001, 0, 0))) << "nothing joins a selected slot";
}

TEST(InventorySlot, ItemStacksSumAmountsAndAcceptAnyLevel) {
    // The entries differ in level, 0 and 2, and still share a slot. The count is the sum of the
    // amounts, 3 + 5 = 8, not the number of entries.
    NetBagData three = Entry(201, 0, 0, 3), five = Entry(201, 2, 0, 5);
    ItemInventorySlotData slot;
    slot.SetNetBagData(three);
    ASSERT_TRUE(slot.Equals(five));
    slot.AddItem(five);
    EXPECT_EQ(slot.GetCount(), 8);
    NetBagData huge = Entry(201, 0, 0, 2147483647);
    // 8 + 2147483647 does not fit in an int; a wrapped sum would show a negative count.
    slot.AddItem(huge);
    EXPECT_EQ(slot.GetCount(), 2147483647) << "a sum beyond int saturates";
}

struct TradeCase {
    int tradeable;
    bool tradable;
};

class EquipmentTradeTest : public ::testing::TestWithParam<TradeCase> {};

TEST_P(EquipmentTradeTest, PositiveTradeableIsTradable) {
    NetBagData e = Entry(101004, 0, GetParam().tradeable);
    EquipmentInventorySlotData slot;
    slot.SetNetBagData(e);
    EXPECT_EQ(slot.IsTradable(), GetParam().tradable);
}

INSTANTIATE_TEST_SUITE_P(Values, EquipmentTradeTest,
                         ::testing::Values(TradeCase{0, false}, TradeCase{1, true}, TradeCase{2, true},
                                           TradeCase{3, true}, TradeCase{-1, false}));

TEST(InventorySlot, ReuseEmptiesEntriesAndResetsTypes) {
    engine::testing::TestDriver driver;
    InstancePoolManager& pool = InstancePoolManager::Instance();
    NetBagData e = Entry(201);
    auto* item = pool.AddInstance<ItemInventorySlotData>();
    item->SetNetBagData(e).SetItemType(ITEM_TYPE::RESOURCE_BOX);
    item->SetFitlered(true).SetNewMark(true).SetGrade(3).SetSelect(true);
    // The slot is cleared before it goes back to the pool, and the next one taken must look new:
    // no entries, index and grade 0, and the type back at MAX.
    item->ClearData();
    pool.RemoveInstance(item);
    auto* again = pool.AddInstance<ItemInventorySlotData>();
    EXPECT_EQ(again->ItemType, ITEM_TYPE::MAX);
    EXPECT_TRUE(again->ItemDatas.empty());
    EXPECT_EQ(again->Idx, 0);
    EXPECT_EQ(again->Grade, 0);
    EXPECT_FALSE(again->IsSelected);
    EXPECT_TRUE(again->IsFiltered) << "the builder sets the filter mark again";
    // The pool is a shared instance that outlives this test, so the slot is handed back.
    pool.RemoveInstance(again);

    EquipmentInventorySlotData equipment;
    equipment.SetNetBagData(e).SetEquipType(EQUIP_TYPE::HEAD);
    // Calls Reuse directly on a slot that never went through the pool, so the reset is checked
    // without it.
    equipment.Reuse();
    EXPECT_EQ(equipment.EquipType, EQUIP_TYPE::MAX);
    EXPECT_TRUE(equipment.EquipmentDatas.empty());
}

TEST(MixPair, KeepsEntriesAndComparesByIdentity) {
    // Both entries have equal fields and differ only in their address, so they can stand for two
    // separate pieces of the same costume.
    NetBagData a = Entry(3001), b = Entry(3001);
    MixPairData pair;
    EXPECT_TRUE(pair.IsEmpty());
    // A null target counts as an empty side: one entry is present, so the pair is neither empty
    // nor complete.
    pair.SetSourceSlot(&a).SetTargetSlot(nullptr).SetMixTargetGrade(2);
    EXPECT_EQ(pair.GetBagCount(), 1);
    EXPECT_FALSE(pair.IsComleteSlot());
    pair.SetTargetSlot(&b);
    EXPECT_TRUE(pair.IsComleteSlot());

    CostumeInventorySlotData slot;
    slot.SetNetBagData(b).SetGrade(2);
    EXPECT_TRUE(pair.IsEqual(slot));
    CostumeInventorySlotData empty;
    empty.SetGrade(2);
    // The grade matches, but a slot that holds no entry cannot belong to the pair.
    EXPECT_FALSE(pair.IsEqual(empty));
    pair.Reuse();
    EXPECT_TRUE(pair.IsEmpty());
    EXPECT_EQ(pair.MixTargetGrade, MixPairData::INVAILD_GRADE);
}

} // namespace
