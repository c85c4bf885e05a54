// Skill animation sequences: the time an entry of a sequence lasts on the preview's timeline.
#include <gtest/gtest.h>

#include "data/values/SkillAnimation.h"
#include "world/battle/SkillAnimationPlayer.h"

namespace {

TEST(SkillAnimationTimeline, AnEntryLastsItsStretchOfTheAnimationAtItsSpeed) {
    const struct {
        float duration;
        SkillAnimation entry;
        float seconds;
    } cases[] = {
        {2.0f, {"attack1", 2500, 7500, 20000}, 0.5f},  // half of a 2 s clip at double speed
        {1.5f, {"attack2", 0, 10000, 10000}, 1.5f},    // the whole clip at normal speed
        {1.0f, {"attack3", 0, 5000, 5000}, 1.0f},      // half of it at half speed
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SkillAnimationPlayer::EntryTime(c.duration, c.entry), c.seconds) << c.entry.AnimationName;
}

} // namespace
