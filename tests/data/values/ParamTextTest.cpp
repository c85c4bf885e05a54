// Cell text forms of stats, level-scaled parameters, monster, costume and player parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/values/CostumeParam.h"
#include "data/values/MonsterParam.h"
#include "data/values/PlayerParam.h"
#include "data/values/SkillAnimation.h"
#include "data/values/Stat.h"
#include "data/values/StatParam.h"
#include "engine/base/Log.h"

namespace {

// Parses `text` into a value that starts as `start`; on failure the value must be unchanged and an error given.
template <class T>
void ExpectParse(const char* text, bool ok, const T& want, const T& start = T{}) {
    // Starting from the caller's value lets a failing case reveal a field that was written before
    // the error was found.
    T out = start;
    std::string error;
    // An assertion, since the branch below relies on the result matching ok. For failing cases
    // want is ignored.
    ASSERT_EQ(T::TryParse(text, out, &error), ok) << text << ": " << error;
    if (ok) {
        EXPECT_EQ(out, want) << text;
    } else {
        EXPECT_EQ(out, start) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Tokens after the second are ignored, as the 9 shows. A type may be given by number, and 7 is
// ATK. The failing cases start from DEF, so storing ATK before noticing the missing value would
// show.
TEST(StatText, Forms) {
    ExpectParse("[ATK,100]", true, Stat(STAT_TYPE::ATK, 100));
    ExpectParse("[HP_MAX,-5,9]", true, Stat(STAT_TYPE::HP_MAX, -5));
    ExpectParse("[7,3]", true, Stat(STAT_TYPE::ATK, 3));
    ExpectParse("[ATK]", false, Stat{}, Stat(STAT_TYPE::DEF, 1));
    ExpectParse("[atk,1]", false, Stat{}, Stat(STAT_TYPE::DEF, 1));
}

TEST(StatParamText, Forms) {
    // With the fourth token left out, the calculate type is MULTI.
    ExpectParse("[ATK,100,10500]", true, StatParam{STAT_TYPE::ATK, 100, 10500, CALCULATE_TYPE::MULTI});
    ExpectParse("[ATK,100,500,ADD]", true, StatParam{STAT_TYPE::ATK, 100, 500, CALCULATE_TYPE::ADD});
    // The fourth token may be a number, here 1 for ADD. The fifth is not looked at, so even junk
    // passes.
    ExpectParse("[ATK,100,500,1,junk]", true, StatParam{STAT_TYPE::ATK, 100, 500, CALCULATE_TYPE::ADD});
    // Differs from the failing cells in type, value and growth. In the SUM case three good tokens
    // precede the bad one, and still none of them may reach the output.
    const StatParam start{STAT_TYPE::DEF, 1, 2, CALCULATE_TYPE::ADD};
    ExpectParse("[ATK,100]", false, StatParam{}, start);
    ExpectParse("[ATK,100,500,SUM]", false, StatParam{}, start);
    ExpectParse("[ATK,100,5.5]", false, StatParam{}, start);
}

TEST(AbilityParamText, Forms) {
    ExpectParse("[KNOCKBACK,300,0]", true, AbilityParam{ABILITY_TYPE::KNOCKBACK, 300, 0, CALCULATE_TYPE::MULTI});
    ExpectParse("[DAMAGE,10,20,ADD]", true, AbilityParam{ABILITY_TYPE::DAMAGE, 10, 20, CALCULATE_TYPE::ADD});
    ExpectParse("[DAMAGE,10]", false, AbilityParam{});
    // ATK names a stat, not an ability, so the cell fails although it has enough tokens.
    ExpectParse("[ATK,10,20]", false, AbilityParam{});
}

TEST(EffectParamText, Forms) {
    // Growth may be left out here, unlike in the stat and ability forms, and is then 10000. Growth
    // counts in ten-thousandths, so MULTI multiplies by 1.0 per level and 15000 stays 15000 at
    // level 30.
    const EffectParam damage{EFFECT_PARAM_TYPE::DAMAGE, STAT_TYPE::NONE, 15000, 10000, CALCULATE_TYPE::MULTI};
    ExpectParse("[DAMAGE,15000]", true, damage);
    EXPECT_EQ(damage.LevelToValue(1), 15000);
    EXPECT_EQ(damage.LevelToValue(30), 15000);
    // STAT puts a stat name in second place, which moves value, growth and calculate type one
    // place to the right.
    ExpectParse("[STAT,ATK,300,500,ADD]", true, EffectParam{EFFECT_PARAM_TYPE::STAT, STAT_TYPE::ATK, 300, 500, CALCULATE_TYPE::ADD});
    ExpectParse("[STAT,DEF,40]", true, EffectParam{EFFECT_PARAM_TYPE::STAT, STAT_TYPE::DEF, 40, 10000, CALCULATE_TYPE::MULTI});
    // A growth written as 0 is kept and not replaced by the default of 10000.
    ExpectParse("[BUFF,2001,0,MULTI,x]", true, EffectParam{EFFECT_PARAM_TYPE::BUFF, STAT_TYPE::NONE, 2001, 0, CALCULATE_TYPE::MULTI});
    // The stat token exists only for STAT: elsewhere ATK is read as the value and fails.
    ExpectParse("[DAMAGE,ATK,300]", false, EffectParam{});
    // 300 stands where the stat belongs, which leaves no token for the value.
    ExpectParse("[STAT,300]", false, EffectParam{});
    ExpectParse("[STAT,ATK]", false, EffectParam{});
    ExpectParse("[DAMAGE]", false, EffectParam{});
}

// The third and fourth numbers are optional and default to 0, but one that is present must parse:
// x fails the cell instead of falling back to 0.
TEST(MonsterParamText, Forms) {
    ExpectParse("[1001,5]", true, MonsterParam{1001, 5, 0, 0});
    ExpectParse("[1001,5,2]", true, MonsterParam{1001, 5, 2, 0});
    ExpectParse("[1001,5,2,300,9]", true, MonsterParam{1001, 5, 2, 300});
    ExpectParse("[1001]", false, MonsterParam{});
    ExpectParse("[1001,5,x]", false, MonsterParam{});
}

TEST(CostumeParamText, Forms) {
    ExpectParse("[HAIR,hair_03]", true, CostumeParam{COSTUME_EQUIP_TYPE::HAIR, "hair_03"});
    // The type 0 is BODY, and white space is removed even inside the name, so "body 01" becomes
    // "body01".
    ExpectParse("[0,body 01]", true, CostumeParam{COSTUME_EQUIP_TYPE::BODY, "body01"});
    // Since 0 already means BODY, a default value holds MAX and cannot be taken for a body part.
    EXPECT_EQ(CostumeParam{}.CostumeEquipType, COSTUME_EQUIP_TYPE::MAX);
    ExpectParse("[HAIR]", false, CostumeParam{});
    ExpectParse("[WIG,hair_03]", false, CostumeParam{});
}

// All three numbers are required; leaving out the last fails instead of taking a default.
TEST(SkillAnimationText, Forms) {
    ExpectParse("[attack_01,0,10000,12000]", true, SkillAnimation{"attack_01", 0, 10000, 12000});
    ExpectParse("[attack_01,0,10000]", false, SkillAnimation{});
    ExpectParse("[attack_01,0,half,10000]", false, SkillAnimation{});
}

TEST(PlayerParamText, Forms) {
    ExpectParse("[7, 2]", true, PlayerParam(7, 2));
    ExpectParse("[7,2,9]", true, PlayerParam(7, 2));
    ExpectParse("[7]", false, PlayerParam{}, PlayerParam(1, 1));
}

// Another player's snapshot is outside text: a bad group costs that group, not the whole list.
TEST(PlayerParamList, SkipsAndLogsMalformedGroups) {
    std::vector<std::string> warnings;
    // The handler writes to a local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    const int hook = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Warning) warnings.emplace_back(text);
    });
    // Four groups go in. [7] lacks its second number and [205,x] has a bad one, so each costs one
    // warning; [101,3] and [205,1] remain in text order.
    const auto params = PlayerParam::ParseList("[101,3][7][205,x][ 205 , 1 ]");
    engine::Log::RemoveHandler(hook);

    EXPECT_EQ(params, (std::vector<PlayerParam>{{101, 3}, {205, 1}}));
    // The count must hold before the two warnings are indexed.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("[7]"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("[205,x]"), std::string::npos) << warnings[1];

    EXPECT_TRUE(PlayerParam::ParseList("").empty());
    EXPECT_EQ(PlayerParam::ParseList("[7, 2]"), (std::vector<PlayerParam>{{7, 2}}));
}

} // namespace
