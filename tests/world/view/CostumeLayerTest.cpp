// Bag entries on a costume layer handler: two-hand and one-hand weapons, costumes, rows without a slot, missing rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/costume/CostumeLayerHandler.h"
#include "tests/support/CostumeWorldSupport.h"
#include "world/view/CostumeUtil.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;
using Layer = COSTUME_LAYER_TYPE;
using costume_world::Bag;

/// Equipping needs the sample tables (and so a running Application).
class CostumeEquipRules : public costume_world::CostumeWorldTest {};

// Equipping a weapon clears what it conflicts with, and the base looks removed by the staff are
// not remembered. After the sword comes off, the one-hand slot is therefore empty and not back to
// its base look.
TEST_F(CostumeEquipRules, TwoHandWeaponClearsTheBaseHandsAndOneHandClearsTheTwoHand) {
    CostumeLayerHandler h;
    // A named variable because the span below only points at the entry and does not own it.
    const NetBagData staff = Bag(BAG_TYPE::EQUIPMENT, 101003);
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>(&staff, 1), GENDER_TYPE::FEMALE, JOB_TYPE::MAGE);
    EXPECT_EQ(h.GetCostume(Layer::BASE, Slot::ONE_HAND), "");
    EXPECT_EQ(h.GetCostume(Layer::BASE, Slot::SUB_HAND), "");
    // Without a layer the call gives the look that wins over all layers, here nothing.
    EXPECT_EQ(h.GetCostume(Slot::ONE_HAND), "");
    EXPECT_EQ(h.GetCostume(Slot::TWO_HAND), "staff_1");

    CostumeUtil::Equip(h, Bag(BAG_TYPE::EQUIPMENT, 101001));
    EXPECT_EQ(h.GetCostume(Layer::EQUIPMENT, Slot::TWO_HAND), "");
    EXPECT_EQ(h.GetCostume(Slot::ONE_HAND), "sword_1");
    EXPECT_EQ(h.GetCostume(Slot::SUB_HAND), "") << "base looks cleared by the staff stay cleared";

    CostumeUtil::Unequip(h, Bag(BAG_TYPE::EQUIPMENT, 101001));
    EXPECT_EQ(h.GetCostume(Slot::ONE_HAND), "");
}

TEST_F(CostumeEquipRules, CostumesGoOnTheCostumeLayerAndRowsWithoutASlotChangeNothing) {
    CostumeLayerHandler h;
    CostumeUtil::SetCostumeLayerHandler(h, std::span<const NetBagData>{}, GENDER_TYPE::MALE, JOB_TYPE::FIGHTER);
    CostumeUtil::Equip(h, Bag(BAG_TYPE::COSTUME, 20101));
    EXPECT_EQ(h.GetCostume(Layer::COSTUME, Slot::HAIR), "c_hair_1");
    CostumeUtil::Hide(h, Slot::HAIR, true);
    // Hiding skips the costume layer's hair and lets the base look through; the costume itself
    // stays on the handler.
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "base_male");
    CostumeUtil::Hide(h, Slot::HAIR, false);

    // Taken after the hair is shown again. The signature stands for the whole outfit, so one
    // comparison covers the slots together.
    const std::string before = h.OutfitSignature();
    CostumeUtil::Equip(h, Bag(BAG_TYPE::EQUIPMENT, 101006)); // a ring
    CostumeUtil::Equip(h, Bag(BAG_TYPE::ITEM, 101001));      // not equipment at all
    EXPECT_EQ(h.OutfitSignature(), before);

    CostumeUtil::Unequip(h, Bag(BAG_TYPE::COSTUME, 20101));
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "base_male");
}

// Entries are handled in order and nothing is rolled back: the helmet before the missing row stays
// on, and the armour after it is never reached. A caller that catches the error holds a partly
// filled handler.
TEST_F(CostumeEquipRules, AMissingRowEndsTheCallAndKeepsWhatWasWritten) {
    CostumeLayerHandler h;
    const std::vector<NetBagData> entries{Bag(BAG_TYPE::EQUIPMENT, 101004), Bag(BAG_TYPE::EQUIPMENT, 999999),
                                          Bag(BAG_TYPE::EQUIPMENT, 101005)};
    EXPECT_ANY_THROW(CostumeUtil::SetCostumeLayerHandler(h, entries, GENDER_TYPE::MALE, JOB_TYPE::FIGHTER));
    EXPECT_EQ(h.GetCostume(Slot::HEAD), "helmet_1");
    EXPECT_EQ(h.GetCostume(Layer::EQUIPMENT, Slot::CHEST), "");
}

} // namespace
