// The costume layer model: effective looks, hide flags, dirty marks, outfit signatures and the base looks per job
// and gender.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/costume/CostumeDressing.h"
#include "data/costume/CostumeLayerHandler.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;
using Layer = COSTUME_LAYER_TYPE;

TEST(CostumeLayerHandler, AFreshHandlerShowsNothingAndIsDirty) {
    CostumeLayerHandler h;
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "");
    EXPECT_EQ(h.GenderType(), GENDER_TYPE::MAX);
    EXPECT_TRUE(h.IsDirty());
}

TEST(CostumeLayerHandler, CostumeOverEquipmentOverBaseAndHideFallsBack) {
    CostumeLayerHandler h;
    h.EquipCostume(Layer::BASE, Slot::HAIR, "base_female");
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "base_female");
    h.EquipCostume(Layer::COSTUME, Slot::HAIR, "c_hair_1");
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "c_hair_1");
    // Hiding skips only the COSTUME layer when a look is chosen. The cell keeps its name, so
    // clearing the flag brings c_hair_1 back without equipping it again.
    h.SetHideCostume(Slot::HAIR, true);
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "base_female");
    h.EquipCostume(Layer::EQUIPMENT, Slot::HAIR, "helmet_hair");
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "helmet_hair");
    h.SetHideCostume(Slot::HAIR, false);
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "c_hair_1");
    h.UnequipCostume(Layer::COSTUME, Slot::HAIR);
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "helmet_hair");
    // Reading one layer by name ignores the order of layers and returns the cell as stored.
    EXPECT_EQ(h.GetCostume(Layer::BASE, Slot::HAIR), "base_female");
}

TEST(CostumeLayerHandler, MaxSlotIsAlwaysEmptyAndOutOfRangeCellsAreIgnored) {
    CostumeLayerHandler h;
    // MAX and undefined numbers can arrive through casts; used as an index they would reach past
    // the cells, so such writes must be dropped.
    h.EquipCostume(Layer::COSTUME, Slot::MAX, "x");
    h.EquipCostume(Layer::MAX, Slot::HAIR, "x");
    h.EquipCostume(static_cast<Layer>(-1), static_cast<Slot>(99), "x");
    EXPECT_EQ(h.GetCostume(Slot::MAX), "");
    EXPECT_EQ(h.GetCostume(Slot::HAIR), "");
    EXPECT_FALSE(h.IsHide(static_cast<Slot>(-3)));
}

TEST(CostumeLayerHandler, DirtyMarksAndGenderDoesNot) {
    CostumeLayerHandler h;
    // A new handler is already dirty; Apply clears the flag so that the following checks show what
    // sets it.
    h.Apply();
    h.SetGender(GENDER_TYPE::FEMALE);
    EXPECT_FALSE(h.IsDirty());
    h.SetHideCostume(Slot::HEAD, true);
    EXPECT_TRUE(h.IsDirty());
    h.Apply();
    // The cell was already empty, yet unequipping marks the handler dirty: the mark follows the
    // call, not an actual change.
    h.UnequipCostume(Layer::BASE, Slot::BODY);
    EXPECT_TRUE(h.IsDirty());
    h.Apply();
    h.Init();
    EXPECT_FALSE(h.IsDirty()) << "Init empties the cells but leaves the flag";
    // Init leaves the gender alone as well, so a handler being reused must have it set again.
    EXPECT_EQ(h.GenderType(), GENDER_TYPE::FEMALE);
}

TEST(CostumeLayerHandler, OutfitSignatureTellsOutfitsApart) {
    CostumeLayerHandler a, b;
    a.EquipCostume(Layer::BASE, Slot::HAIR, "ab");
    b.EquipCostume(Layer::BASE, Slot::HAIR, "ab");
    EXPECT_EQ(a.OutfitSignature(), b.OutfitSignature());
    b.SetGender(GENDER_TYPE::MALE);
    // Gender is part of the signature although changing it does not mark the handler dirty; a
    // caller watching only the flag would miss the change.
    EXPECT_NE(a.OutfitSignature(), b.OutfitSignature());
    // A name cannot pass for two neighbouring names.
    CostumeLayerHandler c, d;
    // The name imitates a separator followed by another slot's entry. If names were simply joined,
    // this one cell could read like the two cells of the other handler.
    c.EquipCostume(Layer::BASE, Slot::BODY, "a|1:b");
    d.EquipCostume(Layer::BASE, Slot::BODY, "a");
    d.EquipCostume(Layer::BASE, Slot::ONE_HAND, "b");
    EXPECT_NE(c.OutfitSignature(), d.OutfitSignature());
}

struct BaseCase {
    const char* name;
    JOB_TYPE job;
    GENDER_TYPE gender;
    const char* oneHand;
    const char* subHand;
    const char* hair;
    const char* chest;
};
// GoogleTest finds this through the namespace of BaseCase and prints the name; without it a
// failing parameter would be shown as raw bytes.
void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }

class BaseLooks : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseLooks, AreWrittenPerJobAndGender) {
    const BaseCase& c = GetParam();
    CostumeLayerHandler h;
    // Clears the initial dirty flag, so that a dirty handler below can be put down to the later
    // calls.
    h.Apply();
    h.EquipCostume(Layer::BASE, Slot::CAPE, "kept");
    CostumeDressing::SetBaseLooks(h, c.gender, c.job);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_EQ(h.GenderType(), c.gender);
    EXPECT_EQ(h.GetCostume(Slot::BODY), "base");
    EXPECT_EQ(h.GetCostume(Slot::ONE_HAND), c.oneHand);
    EXPECT_EQ(h.GetCostume(Slot::SUB_HAND), c.subHand);
    EXPECT_EQ(h.GetCostume(Slot::HAIR), c.hair);
    // Hair and makeup share one look name per gender.
    EXPECT_EQ(h.GetCostume(Slot::MAKEUP), c.hair);
    EXPECT_EQ(h.GetCostume(Slot::CHEST), c.chest);
    EXPECT_EQ(h.GetCostume(Slot::CAPE), "kept") << "cells the call does not write keep their value";
}

// An unset gender receives the female looks, and a job of NONE leaves both hands empty while the
// remaining looks still follow the gender. The lambda turns each name into part of the test's
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Jobs, BaseLooks,
    ::testing::Values(BaseCase{"FemaleMage", JOB_TYPE::MAGE, GENDER_TYPE::FEMALE, "m_1hd_0", "orb_0", "base_female", "underwear_1"},
                      BaseCase{"MaleFighter", JOB_TYPE::FIGHTER, GENDER_TYPE::MALE, "w_1hd_0", "shield_0", "base_male", "underwear_0"},
                      BaseCase{"UnsetGenderHunter", JOB_TYPE::HUNTER, GENDER_TYPE::MAX, "h_1hd_0", "quiver_0", "base_female", "underwear_1"},
                      BaseCase{"NoJob", JOB_TYPE::NONE, GENDER_TYPE::MALE, "", "", "base_male", "underwear_0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
