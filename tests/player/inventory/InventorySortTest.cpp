// Inventory order and filters: weights, the explicit order key (a strict weak ordering), and the filter checks.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "data/tables/SkillTables.h"
#include "player/inventory/InventorySlotData.h"
#include "player/inventory/InventoryUtil.h"
#include "tests/support/ProgressFixture.h"

namespace {

using F = INVENTORY_FILTER_FLAG;
using G = INVENTORY_GRADE_FILTER;

/// Asserts that the sorter is a strict weak ordering over `all` and that Sort keeps equivalent slots in order.
void ExpectStrictWeakOrder(const InventorySortHandler& handler, const std::vector<InventorySlotData*>& all) {
    // Turns the three-way result into the yes-or-no form that the ordering rules are stated in: a
    // negative value means a comes before b.
    const auto less = [&](const InventorySlotData* a, const InventorySlotData* b) {
        return InventoryUtil::InventorySorter(handler, a, b) < 0;
    };
    // Checks every triple, so the cost grows with the cube of the list: 25 pointers already mean
    // 15625 combinations. Keep the lists short when adding cases.
    for (auto* a : all) {
        // A failed assert returns from this helper only. The calling test carries on with its next
        // round, so one broken rule can be reported several times.
        ASSERT_FALSE(less(a, a)) << "irreflexive";
        for (auto* b : all) {
            // Swapping the arguments must give the exact negative, not just the opposite sign. For
            // a slot compared with itself this forces the result to 0.
            ASSERT_EQ(InventoryUtil::InventorySorter(handler, a, b), -InventoryUtil::InventorySorter(handler, b, a));
            for (auto* c : all) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c)) << "transitive";
                }
                // Two slots are equivalent when neither comes before the other. That relation has
                // to carry over from a to c as well; otherwise the place of tied slots would
                // depend on which pairs the sort happens to compare.
                const bool abEq = !less(a, b) && !less(b, a), bcEq = !less(b, c) && !less(c, b);
                if (abEq && bcEq) {
                    ASSERT_TRUE(!less(a, c) && !less(c, a)) << "equivalence is transitive";
                }
            }
        }
    }
    // The sort is stable: equivalent slots keep the order they were listed in.
    std::vector<InventorySlotData*> sorted = all;
    // Sorts a copy, because the original list is needed below to look up where each slot stood
    // before.
    InventoryUtil::Sort(handler, sorted);
    for (size_t i = 1; i < sorted.size(); ++i) {
        ASSERT_FALSE(less(sorted[i], sorted[i - 1]));
        // The assert above has ruled out that the later slot belongs first, so if the earlier one
        // does not come first either, the two are tied.
        if (!less(sorted[i - 1], sorted[i])) {
            // Finds a slot by its pointer. This works because each pointer, the null one included,
            // appears at most once in the list.
            const auto at = [&](InventorySlotData* s) { return std::find(all.begin(), all.end(), s) - all.begin(); };
            ASSERT_LT(at(sorted[i - 1]), at(sorted[i]));
        }
    }
}

class InventorySortTest : public ProgressFixture {
protected:
    // The base fixture has to be set up before a player can be started on it. The filter tests
    // further down change this player's job and weapon.
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
    }
    // The caller owns the returned slot. The lists passed to Sort hold raw pointers, so the owner
    // must stay alive as long as the list is used.
    std::unique_ptr<EquipmentInventorySlotData> Equipment(int idx, EQUIP_TYPE type, int grade = 1, int level = 0) {
        auto slot = std::make_unique<EquipmentInventorySlotData>();
        slot->SetEquipType(type).SetIdx(idx).SetGrade(grade).SetLevel(level);
        return slot;
    }
    std::unique_ptr<ItemInventorySlotData> Item(int idx) {
        auto slot = std::make_unique<ItemInventorySlotData>();
        slot->SetIdx(idx);
        return slot;
    }
    // Each test gets a fresh fixture and with it a handler in its default state, so filters set in
    // one test do not reach the next.
    InventorySortHandler handler;
};

TEST_F(InventorySortTest, DefaultWeights) {
    EXPECT_EQ(static_cast<int>(handler._currentSortFlag), InventoryUtil::DefaultSortOption);
    auto slot = Equipment(101004, EQUIP_TYPE::HEAD, 4, 3);
    slot->SetEquiped(true);
    // The sum is 10000000 for not being filtered, 100000 for being equipped, 4 x 1000 for the
    // grade and 3 for the level. Since levels stay below 1000 here, a higher grade outweighs any
    // level.
    EXPECT_EQ(handler.GetBagWeight(slot.get(), false), 10104003);
    slot->SetFitlered(true);
    // Being filtered removes just the 10000000 term, which is larger than the rest together, so a
    // filtered slot drops behind the unfiltered ones.
    EXPECT_EQ(handler.GetBagWeight(slot.get(), false), 104003);
    EXPECT_EQ(handler.GetBagWeight(nullptr, false), 0);
    // The slot is still filtered and equipped. Ascending order turns around only the level, 5 - 3
    // = 2, and the grade, (6 - 4) x 1000 = 2000; the equipped term stays as it was.
    EXPECT_EQ(handler.GetBagWeight(slot.get(), true), 100000 + 2 + 2000) << "ascending: 5 - level, 6 - grade";

    SkillInventorySlotData skill;
    skill.SetRequireLevel(30).SetAcquired(true).SetEquiped(true);
    handler.SetSortType(static_cast<INVENTORY_SORT_FLAG>(236));
    // The last term, 70, matches 100 - 30 for the required level; the larger terms come from the
    // unfiltered, acquired and equipped states.
    EXPECT_EQ(handler.GetBagWeight(&skill, false), 10000000 + 1000000 + 100000 + 70);
}

TEST_F(InventorySortTest, EqualWeightsFollowTheCharacterSlotOrder) {
    auto ring = Equipment(101006, EQUIP_TYPE::RING);
    auto helmet = Equipment(101004, EQUIP_TYPE::HEAD);
    auto look = Equipment(1, EQUIP_TYPE::LOOK_HEAD);
    // The weights are equal, and the input runs opposite to the expected order. Ordering by higher
    // id would leave it exactly as it is, so the test passes only if the character slot order is
    // looked at before the id.
    std::vector<InventorySlotData*> list{ring.get(), helmet.get(), look.get()};
    InventoryUtil::Sort(handler, list);
    EXPECT_EQ(list, (std::vector<InventorySlotData*>{look.get(), helmet.get(), ring.get()}));
    EXPECT_LT(InventoryUtil::InventorySorter(handler, helmet.get(), ring.get()), 0);
    EXPECT_GT(InventoryUtil::InventorySorter(handler, nullptr, ring.get()), 0) << "null goes last";
}

TEST_F(InventorySortTest, OpenItemsComeFirstByItemTypeOrder) {
    auto selective = Item(501), resource = Item(201), card = Item(401), plain = Item(101);
    // Equipped, with a high grade and level, this piece has the largest weight in the list. It
    // still lands behind the unfiltered items, so the item rule is applied before weights are
    // compared.
    auto strong = Equipment(101004, EQUIP_TYPE::HEAD, 6, 5);
    strong->SetEquiped(true);
    // Has the same id as the first item in the expected order. Its filter mark alone moves it from
    // the front to the very end, behind the equipment.
    auto filteredItem = Item(501);
    filteredItem->SetFitlered(true);
    std::vector<InventorySlotData*> list{strong.get(), filteredItem.get(), plain.get(), card.get(), resource.get(),
                                         selective.get()};
    // The expected ids run 501, 201, 401, 101, which is neither rising nor falling, so the rank of
    // the item type decides and not the id.
    InventoryUtil::Sort(handler, list);
    EXPECT_EQ(list, (std::vector<InventorySlotData*>{selective.get(), resource.get(), card.get(), plain.get(),
                                                     strong.get(), filteredItem.get()}));
}

TEST_F(InventorySortTest, TieBreakHigherIdThenSelected) {
    // Type, grade and level are the same, so the weights and slot order tie and id 9 goes before
    // id 5. The third slot repeats id 9, which leaves the selected mark as the only thing that can
    // separate those two.
    auto low = Equipment(5, EQUIP_TYPE::HEAD), high = Equipment(9, EQUIP_TYPE::HEAD);
    auto same = Equipment(9, EQUIP_TYPE::HEAD);
    same->SetSelect(true);
    std::vector<InventorySlotData*> list{low.get(), high.get(), same.get()};
    InventoryUtil::Sort(handler, list);
    EXPECT_EQ(list, (std::vector<InventorySlotData*>{same.get(), high.get(), low.get()}));
}

// Random mixed lists: the comparison must be a strict weak ordering, or a sort may misplace or crash.
TEST_F(InventorySortTest, OrderIsAStrictWeakOrderingOverRandomSlots) {
    // The seed is fixed, so a failing round comes up again when the same build is run once more.
    std::mt19937 random(20240305);
    const int itemIds[] = {101, 201, 301, 401, 501, 999};
    const EQUIP_TYPE types[] = {EQUIP_TYPE::HEAD, EQUIP_TYPE::RING, EQUIP_TYPE::LOOK_HEAD, EQUIP_TYPE::CHEST,
                                EQUIP_TYPE::SWORD, EQUIP_TYPE::NECKLACE};
    // Gives a value from 0 to n - 1; n has to be positive, because it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<InventorySlotData>> owned;
        for (int i = 0; i < 24; ++i) {
            std::unique_ptr<InventorySlotData> slot;
            switch (pick(4)) {
            case 0: slot = Item(itemIds[pick(6)]); break;
            case 1: {
                // The ranges are kept tiny on purpose: three ids, two grades and two levels make
                // many slots tie, and ties are what the equivalence and stability checks need.
                auto e = Equipment(pick(3), types[pick(6)], 1 + pick(2), pick(2));
                e->SetEquiped(pick(4) == 0);
                slot = std::move(e);
                break;
            }
            case 2: {
                auto c = std::make_unique<CostumeInventorySlotData>();
                c->SetEquiped(pick(3) == 0);
                c->SetIdx(pick(3)).SetGrade(1 + pick(2));
                slot = std::move(c);
                break;
            }
            default: {
                auto s = std::make_unique<SkillInventorySlotData>();
                s->SetRequireLevel(pick(3)).SetAcquired(pick(2) == 0);
                s->SetIdx(pick(3));
                slot = std::move(s);
            }
            }
            // Filter marks are drawn at random instead of being worked out from the handler, so
            // filtered and unfiltered slots of each kind meet in one list.
            slot->SetFitlered(pick(3) == 0).SetNewMark(pick(4) == 0);
            slot->SetSelect(pick(5) == 0);
            owned.push_back(std::move(slot));
        }
        std::vector<InventorySlotData*> all;
        for (auto& s : owned) all.push_back(s.get());
        // One null pointer joins the list, so the rule that null goes last is held to the same
        // ordering checks as real slots.
        all.push_back(nullptr);
        ExpectStrictWeakOrder(handler, all);
    }
}

TEST_F(InventorySortTest, TheMarketSellMixUnderATradeableFilterIsAStrictWeakOrdering) {
    // The sell tab's united grid: items and equipment, filtered by tradeability as the handler decides.
    std::mt19937 random(8122);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    InventorySortHandler market;
    market.AddFilterOption(F::TRADEABLE);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<InventorySlotData>> owned;
        for (int i = 0; i < 30; ++i) {
            if (pick(2) == 0) {
                auto item = Item(std::vector<int>{101, 201, 301, 401, 501}[static_cast<size_t>(pick(5))]);
                item->SetTradable(pick(2) == 0);
                owned.push_back(std::move(item));
            } else {
                auto e = Equipment(101001 + pick(8), EQUIP_TYPE::HEAD, 1 + pick(3), pick(3));
                // Values 0 to 2 cover both outcomes: 0 is not tradable, while 1 and 2 are.
                e->Tradeable = pick(3);
                e->SetEquiped(pick(5) == 0);
                owned.push_back(std::move(e));
            }
            // Has to come after the tradeable values are set, because the filter reads them;
            // marked earlier, a slot would be judged by its default state.
            owned.back()->SetFitlered(InventoryUtil::IsFiltered(market, *owned.back()));
            owned.back()->SetNewMark(pick(4) == 0);
        }
        std::vector<InventorySlotData*> all;
        for (auto& slot : owned) all.push_back(slot.get());
        ExpectStrictWeakOrder(market, all);
    }
}

TEST_F(InventorySortTest, GradeFilterEdits) {
    handler.AddGradeFilter(G::GRADE_2);
    // Adding is a bitwise or: grade 2 is already set and stays set, and grade 3 joins it.
    handler.AddGradeFilter(G::GRADE_2 | G::GRADE_3);
    EXPECT_EQ(handler._currentGradeFlag, G::GRADE_2 | G::GRADE_3);
    handler.SetGradeFilter(G::GRADE_2);
    // Removal acts only when all the given bits are set. Grade 3 is not, so grade 2 survives as
    // well, although it was named.
    handler.RemoveGradeFiilter(G::GRADE_2 | G::GRADE_3);
    EXPECT_EQ(handler._currentGradeFlag, G::GRADE_2) << "not all bits set: nothing removed";
    handler.SetReverseGradeFilter(G::GRADE_3);
    // The reverse filter sets every grade except the given one: six grade bits make 63, and taking
    // away the bit of value 4 for grade 3 leaves 59.
    EXPECT_EQ(static_cast<int>(handler._currentGradeFlag), 59);
}

struct FilterCase {
    const char* name;
    int32_t flags;
    int32_t gradeFilter;
    int grade;
    int level;
    bool locked;
    bool mixable;
    bool filtered;
};

class EquipmentFilterTest : public InventorySortTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(EquipmentFilterTest, Marks) {
    const FilterCase& c = GetParam();
    // The two settings work together: the flags pick what is shown, and the grade filter can then
    // hide a grade the flags allow. With no flags set, the grade filter has no effect.
    handler.SetFilterOption(static_cast<F>(c.flags));
    handler.SetGradeFilter(static_cast<G>(c.gradeFilter));
    auto slot = Equipment(101004, EQUIP_TYPE::HEAD, c.grade, c.level);
    slot->IsLock = c.locked;
    slot->SetMixable(c.mixable);
    EXPECT_EQ(InventoryUtil::IsFiltered(handler, *slot), c.filtered) << c.name;
}

// The flag values are sums of bits. 63488 is the five bits from 2048 to 32768, one for each level
// from 0 to 4; 129024 adds 65536, and level 9 is still hidden. 320 is 256 + 64. An id list that is
// switched on but empty lets nothing through.
INSTANTIATE_TEST_SUITE_P(
    Flags, EquipmentFilterTest,
    ::testing::Values(FilterCase{"grade filter without flags", 0, 16, 5, 0, false, true, false},
                      FilterCase{"grade 5 flag shows grade 5", 16, 0, 5, 0, false, true, false},
                      FilterCase{"grade 5 flag hides grade 4", 16, 0, 4, 0, false, true, true},
                      FilterCase{"grade filter hides grade 5 too", 16, 16, 5, 0, false, true, true},
                      FilterCase{"enhance 0-4 keeps level 0", 63488, 0, 1, 0, false, true, false},
                      FilterCase{"enhance 0-4 hides level 5", 63488, 0, 1, 5, false, true, true},
                      FilterCase{"enhance hides level 9", 129024, 0, 1, 9, false, true, true},
                      FilterCase{"mix list hides locked", 320, 0, 1, 0, true, true, true},
                      FilterCase{"mix list hides unmixable", 320, 0, 1, 0, false, false, true},
                      FilterCase{"mix list keeps plain", 320, 0, 1, 0, false, true, false},
                      FilterCase{"empty id list hides all", 131072, 0, 1, 0, false, true, true},
                      FilterCase{"tradeable hides untradable", 128, 0, 1, 0, false, true, true},
                      FilterCase{"enchanced filters nothing", 512, 0, 1, 0, false, true, false}));

TEST_F(InventorySortTest, IdAndEquipableChecks) {
    handler.SetFilterOption(F::IDX);
    handler.AddFilterId(101004);
    auto helmet = Equipment(101004, EQUIP_TYPE::HEAD);
    auto sword = Equipment(101001, EQUIP_TYPE::SWORD);
    EXPECT_FALSE(InventoryUtil::IsFiltered(handler, *helmet));
    EXPECT_TRUE(InventoryUtil::IsFiltered(handler, *sword));

    // The job is changed on the live player, since the equipable check compares the item's
    // required job with the player's current one.
    UserManager::Instance().PlayerData->job = static_cast<int>(JOB_TYPE::MAGE);
    handler.SetFilterOption(F::EQUIPABLE);
    EXPECT_TRUE(InventoryUtil::IsFiltered(handler, *sword)) << "a fighter's sword";
    EXPECT_FALSE(InventoryUtil::IsFiltered(handler, *helmet)) << "no required job";

    SkillInventorySlotData twoHand;
    // For a skill slot the weapon requirement travels in the job grade field, so the enum is
    // stored there as a plain number.
    twoHand.SetJobGrade(static_cast<int>(SKILL_EQUIP_TYPE::TWOHAND));
    twoHand.SetIdx(TableManager::Instance().SkillTableData()->Infos.front().idx);
    UserManager::Instance().WeaponType = WEAPON_EQUIP_TYPE::ONE_HAND;
    EXPECT_TRUE(InventoryUtil::IsFiltered(handler, twoHand));
    // The slot itself is untouched between the two checks. The answer changes with the player's
    // weapon type alone, so filter marks have to be worked out again after a weapon change.
    UserManager::Instance().WeaponType = WEAPON_EQUIP_TYPE::TWO_HAND;
    EXPECT_FALSE(InventoryUtil::IsFiltered(handler, twoHand));
}

} // namespace
