// SkillAnimation: one step of a skill's animation sequence (skill animation table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A skeleton animation, the stretch of it that plays (1/10000 of its length) and the playback speed
/// (1/10000; 10000 is normal). A step lasts (length / (SpeedRatio / 10000)) x (End - Start) / 10000.
struct SkillAnimation {
    std::string AnimationName;
    int32_t StartPercentRatio = 0;
    int32_t EndPercentRatio = 0;
    int32_t SpeedRatio = 0;

    /// Reads [name,start,end,speed]; all four required, later tokens ignored. On failure returns false, leaves
    /// `out` unchanged and sets `error` when given.
    static bool TryParse(std::string_view text, SkillAnimation& out, std::string* error = nullptr);

    bool operator==(const SkillAnimation&) const = default;
};
