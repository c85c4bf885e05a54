// HP and MP: the clamping rules of the maximum, damage, recovery and percentages; abilities by target.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "data/tables/TableKeyNotFound.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldTestSupport.h"
#include "world/battle/AbilityComponent.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"

namespace {

// Drives HP through tables of small operations, then checks gauge percentages, MP use and the
// index of abilities by target. In the table-driven test one HpComponent lives through a whole
// case, so each step starts from the HP and maximum the step before it left, and both are compared
// after each step. The ability tests share a fixture that builds a world, one entity and its
// ability component; they follow the guids AddAbility returns and the lists FindAbility hands out.
enum class Op { SetMax, Increase, Decrease, Damage, Recover, RecoverPercent, Set };

// One operation with its argument v, and the HP and maximum expected after it; hp and max are
// results, not inputs.
struct Step {
    Op op;
    int32_t v;
    int32_t hp;
    int32_t max;
};

// The starting hp and max are written straight into the component's fields. Going through SetMaxHp
// instead would also raise the HP, so a case could not begin at 300 of 1000.
struct GaugeCase {
    const char* name;
    int32_t hp;
    int32_t max;
    bool invincible;
    std::vector<Step> steps;
};

class HpRules : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(HpRules, EachStepLeavesHpAndMaximumAsTheRulesSay) {
    const GaugeCase& c = GetParam();
    HpComponent hp;
    hp.Hp = c.hp;
    hp.MaxHp = c.max;
    hp.SetInvincible(c.invincible);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        switch (s.op) {
            case Op::SetMax: hp.SetMaxHp(s.v); break;
            case Op::Increase: hp.IncreaseMaxHp(s.v); break;
            case Op::Decrease: hp.DecreaseMaxHp(s.v); break;
            case Op::Damage: hp.SetDamage(s.v); break;
            case Op::Recover: hp.RecoveryHp(0, s.v); break;
            case Op::RecoverPercent: hp.RecoveryHpForPercent(0, s.v); break;
            case Op::Set: hp.SetHp(s.v); break;
        }
        EXPECT_EQ(hp.Hp, s.hp) << c.name << " step " << i;
        EXPECT_EQ(hp.MaxHp, s.max) << c.name << " step " << i;
    }
}

constexpr int32_t kGaugeMax = std::numeric_limits<int32_t>::max();

// A rising maximum lifts HP by the same amount, and a falling one only caps it: 800 of 800 set to
// 1200 gives 1200, while 150 of 1100 decreased by 100 stays 150 of 1000. A negative decrease acts
// as an increase, so -100 then gives 250 of 1100. The percentage is taken from a whole hundredth
// of the maximum: 1099 / 100 truncates to 10, times 10 gives 100, where multiplying first would
// give 109.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpRules,
    ::testing::Values(
        GaugeCase{"SetMaxFillsByTheRise", 0, 0, false,
                  {{Op::SetMax, 1000, 1000, 1000}, {Op::SetMax, 800, 800, 800}, {Op::SetMax, 1200, 1200, 1200}}},
        GaugeCase{"IncreaseAndDecrease", 50, 1000, false,
                  {{Op::Increase, 100, 150, 1100}, {Op::Decrease, 100, 150, 1000}, {Op::Decrease, -100, 250, 1100}}},
        GaugeCase{"DamageStopsAtZero", 300, 1000, false, {{Op::Damage, 500, 0, 1000}}},
        GaugeCase{"InvincibleTakesNoDamage", 300, 1000, true, {{Op::Damage, 500, 300, 1000}}},
        GaugeCase{"RecoveryStopsAtTheMaximum", 900, 1000, false, {{Op::Recover, 500, 1000, 1000}}},
        GaugeCase{"PercentOfTruncatedHundredth", 0, 1099, false, {{Op::RecoverPercent, 10, 100, 1099}}},
        GaugeCase{"SetClamps", 10, 1000, false, {{Op::Set, 5000, 1000, 1000}, {Op::Set, -5, 0, 1000}}},
        // Sums and products that pass the 32-bit range stop at its end instead of wrapping.
        GaugeCase{"NoOverflow", kGaugeMax - 10, kGaugeMax - 10, false,
                  {{Op::Increase, 100, kGaugeMax, kGaugeMax}, {Op::Recover, kGaugeMax, kGaugeMax, kGaugeMax}, {Op::RecoverPercent, kGaugeMax, kGaugeMax, kGaugeMax}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HpRules, PercentIsZeroWithoutAMaximum) {
    HpComponent hp;
    // With both values 0 a plain division would give NaN, which equals nothing, so this comparison
    // also proves that the division is avoided.
    EXPECT_EQ(hp.HpPercent(), 0.0f);
    hp.SetMaxHp(400);
    // SetMaxHp(400) has already filled HP from 0 to 400, so this leaves 300 of 400.
    hp.SetDamage(100);
    EXPECT_FLOAT_EQ(hp.HpPercent(), 0.75f);
    MpComponent mp;
    mp.SetMaxMp(200);
    mp.UseMp(250);
    EXPECT_EQ(mp.Mp, 0) << "MP is used down to 0";
    mp.RecoveryMpForPercent(0, 50);
    EXPECT_EQ(mp.Mp, 100);
    EXPECT_FLOAT_EQ(mp.MpPercent(), 0.5f);
}

// The members are initialised in the order they are declared, and each uses the one before it, so
// contexts, entity and abilities must stay in this order.
class Abilities : public world_test::WorldTablesTest {
protected:
    WorldContexts contexts;
    Entity* entity = contexts.GetEntities().CreateEntity();
    AbilityComponent* abilities = entity->AddComponent<AbilityComponent>();
};

TEST_F(Abilities, EachAddIsFoundUnderEveryTargetOfItsRowUntilRemoved) {
    const uint32_t first = abilities->AddAbility(1, 1);
    const uint32_t second = abilities->AddAbility(1, 1);
    EXPECT_GE(first, EcsContexts::DEFAULT_ABILITY_GUID);
    EXPECT_NE(first, second);
    // These list pointers are kept while abilities are added and removed below, so the test also
    // relies on a list staying at its address as its contents change.
    const auto* on501 = abilities->FindAbility(ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::DAMAGE, 501);
    const auto* on502 = abilities->FindAbility(ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::DAMAGE, 502);
    ASSERT_TRUE(on501 && on502);
    EXPECT_EQ(on501->size(), 2u);
    EXPECT_EQ(on502->size(), 2u);
    EXPECT_EQ((*on501)[0]->ParamValue, 100);
    EXPECT_EQ(abilities->FindAbility(ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::KNOCKBACK, 501), nullptr);

    abilities->AddAbility(5, 3);
    const auto* knock = abilities->FindAbility(ABILITY_TARGET_TYPE::EFFECT, ABILITY_TYPE::KNOCKBACK, 501);
    ASSERT_TRUE(knock);
    EXPECT_EQ((*knock)[0]->ParamValue, 200) << "100 + 50 per level above 1";

    abilities->RemoveAbility(first);
    EXPECT_EQ(on501->size(), 1u);
    EXPECT_EQ((*on501)[0]->Guid, second);
    abilities->RemoveAbility(first); // gone already: nothing
    abilities->RemoveAbility(second);
    EXPECT_TRUE(on501->empty()) << "the list stays, empty";
    EXPECT_THROW(abilities->AddAbility(77, 1), TableKeyNotFound);
}

TEST_F(Abilities, AKindOutOfRangeFromTheTableIndexesNothing) {
    LogCapture log;
    // A row whose kind cannot be indexed is refused with guid 0 and a log entry, and nothing is
    // stored. An unknown row id, by contrast, throws.
    EXPECT_EQ(abilities->AddAbility(3, 1), 0u) << "target type 9";
    EXPECT_EQ(abilities->AddAbility(4, 1), 0u) << "ability type MAX";
    EXPECT_TRUE(log.Contains("out of range"));
    EXPECT_TRUE(abilities->GetAbilities().empty());
    EXPECT_EQ(abilities->FindAbility(static_cast<ABILITY_TARGET_TYPE>(9), ABILITY_TYPE::DAMAGE, 501), nullptr);
}

TEST_F(Abilities, GuidsRunOnAcrossWorldsThatShareTheDriversCounter) {
    // Both worlds get a pointer to this one counter, so the second world continues from the number
    // the first one reached instead of starting over.
    uint32_t counter = EcsContexts::DEFAULT_ABILITY_GUID;
    contexts.SetAbilityGuidCounter(&counter);
    const uint32_t a = abilities->AddAbility(1, 1);
    WorldContexts next;
    next.SetAbilityGuidCounter(&counter);
    Entity* e = next.GetEntities().CreateEntity();
    const uint32_t b = e->AddComponent<AbilityComponent>()->AddAbility(2, 1);
    EXPECT_EQ(b, a + 1);
    // A reused component starts without the abilities its last user left.
    e->RemoveComponent<AbilityComponent>();
    AbilityComponent* reused = next.GetEntities().CreateEntity()->AddComponent<AbilityComponent>();
    EXPECT_TRUE(reused->GetAbilities().empty());
    // The result is dereferenced without a null check: the list the previous user caused to exist
    // is still there, but has no entries.
    EXPECT_EQ(reused->FindAbility(ABILITY_TARGET_TYPE::PROJECTILE, ABILITY_TYPE::VISUAL_EFFECT, 601)->size(), 0u);
}

} // namespace
