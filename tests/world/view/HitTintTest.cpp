// The hit reaction as the skeleton shows it: the colour and black tints applied tick by tick for each kind of hit,
// the shake offsets, and the tints given back when the reaction ends.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/support/BattleWorldSupport.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/HitComponent.h"
#include "world/battle/HitSystem.h"
#include "world/events/BattleEvents.h"
#include "world/view/RenderSystem.h"

namespace {

struct Rgb {
    int r, g, b;
};

/// The two tints a tick shows, in 0..255 (alpha is always 255).
struct TintPair {
    Rgb color;
    Rgb black;
};

struct TintCase {
    const char* name;
    DAMAGE_TYPE type;
    /// One entry per tick of the reaction, from the hit's own tick.
    std::vector<TintPair> ticks;
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

std::vector<TintPair> Repeat(std::initializer_list<std::pair<int, TintPair>> runs) {
    std::vector<TintPair> out;
    for (const auto& [count, pair] : runs)
        for (int i = 0; i < count; ++i) out.push_back(pair);
    return out;
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{126, 126, 126};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

class HitView : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        System<DamageSystem>();
        System<HitSystem>();
    }
    void Hit(const Entity& e, DAMAGE_TYPE type) {
        GameEventManager::Instance()
            .GetGameEvent<ActorDamageEvent>()
            .SetDamagedTarget(e.Guid())
            .SetAttackedTarget(0xFFFFFFFFu)
            .SetDamageValue(1)
            .SetDamageType(type)
            .Notify();
    }
    /// The tints the skeleton's mesh is drawn with now.
    static TintPair Shown(const SkeletonController& skeleton) {
        auto read = [&](std::string_view property) {
            const engine::Color c = skeleton.PropertyBlock().GetColor(property).value_or(engine::Color::Clear());
            EXPECT_FLOAT_EQ(c.a, 1.0f);
            return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                       static_cast<int>(std::lround(c.b * 255))};
        };
        return {read(SkeletonController::ColorTintProperty), read(SkeletonController::BlackTintProperty)};
    }
};

bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class HitTint : public HitView, public ::testing::WithParamInterface<TintCase> {};

TEST_P(HitTint, EachTickShowsItsKindsTintsAndTheEndGivesThemBack) {
    const TintCase& c = GetParam();
    Entity* actor = MakeActor({.states = false});
    SkeletonController* skeleton = SkeletonOf(*actor);
    Hit(*actor, c.type);
    for (size_t t = 0; t < c.ticks.size(); ++t) {
        Tick();
        const TintPair shown = Shown(*skeleton);
        EXPECT_TRUE(shown.color == c.ticks[t].color) << "colour tint at tick " << t;
        EXPECT_TRUE(shown.black == c.ticks[t].black) << "black tint at tick " << t;
    }
    Tick();
    ASSERT_FALSE(actor->HasComponent<HitComponent>());
    const TintPair after = Shown(*skeleton);
    EXPECT_TRUE(after.color == kWhite);
    EXPECT_TRUE(after.black == kBlack);
}

// The reaction plays 12 ticks (11 of shake and the one that asks for its end).
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTint,
    ::testing::Values(
        TintCase{"Normal", DAMAGE_TYPE::NORMAL, Repeat({{6, {kWhite, kGrey}}, {6, {{255, 198, 198}, kRed}}})},
        TintCase{"Critical", DAMAGE_TYPE::CRITICAL,
                 Repeat({{4, {{140, 0, 0}, kBlack}}, {4, {kWhite, kWhite}}, {4, {kRed, kRed}}})},
        TintCase{"Guard", DAMAGE_TYPE::GUARD, Repeat({{5, {kWhite, kGrey}}, {7, {kWhite, kWhite}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitView, AKindChangedMidStepAndANewReactionAreTintedAtOnce) {
    // A step lasts several ticks and is put on the skeleton once; whatever ends that step shows at the next tick.
    Entity* actor = MakeActor({.states = false});
    SkeletonController* skeleton = SkeletonOf(*actor);
    Hit(*actor, DAMAGE_TYPE::NORMAL);
    Ticks(2);
    EXPECT_TRUE(Shown(*skeleton).black == kGrey);
    Hit(*actor, DAMAGE_TYPE::CRITICAL);
    Tick();
    EXPECT_TRUE(Shown(*skeleton).color == (Rgb{140, 0, 0})) << "the critical hit's step for tick 2";
    Ticks(10);
    ASSERT_FALSE(actor->HasComponent<HitComponent>());
    Hit(*actor, DAMAGE_TYPE::NORMAL);
    Tick();
    EXPECT_TRUE(Shown(*skeleton).black == kGrey) << "the next reaction's first step, over the given-back tints";
    Hit(*actor, DAMAGE_TYPE::GUARD);
    Tick();
    EXPECT_TRUE(Shown(*skeleton).black == kGrey);
    Ticks(4);
    EXPECT_TRUE(Shown(*skeleton).black == kWhite) << "the guard's second step from tick 5";
}

TEST_F(HitView, TheShakeMovesTheDrawnObjectButNotThePivot) {
    System<RenderSystem>();
    Entity* actor = MakeActor({.x = 500, .states = false});
    Tick();
    Hit(*actor, DAMAGE_TYPE::NORMAL);
    Tick();
    const auto* render = actor->GetComponent<RenderComponent>();
    EXPECT_NEAR(render->ThisTransform->Position().x, 5.0f - 0.2542f, 1e-5f);
    EXPECT_NEAR(render->ThisTransform->Position().y, -0.15252f, 1e-5f);
    EXPECT_FLOAT_EQ(render->PivotPosition.x, 5.0f);
}

} // namespace
