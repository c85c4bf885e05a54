// GaugeRules: the clamping rules HP and MP share (a current value between 0 and a maximum).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

/// Sums and products are formed in 64 bits and kept within 32 bits, so no rule overflows.
namespace GaugeRules {

inline int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
/// value = v clamped to 0 .. max.
inline void Set(int32_t& value, int32_t max, int32_t v) { value = std::max(0, std::min(v, max)); }
/// A larger maximum raises the value by the rise; then max = v and the value is clamped to it.
inline void SetMax(int32_t& value, int32_t& max, int32_t v) {
    if (v > max) value = Clamp32(int64_t{value} + (int64_t{v} - max));
    max = v;
    value = std::min(value, v);
}
/// A positive v raises the value by v; max += v; the value is clamped to max.
inline void IncreaseMax(int32_t& value, int32_t& max, int32_t v) {
    if (v > 0) value = Clamp32(int64_t{value} + v);
    max = Clamp32(int64_t{max} + v);
    value = std::min(value, max);
}
/// A negative v raises the value by -v; max -= v; the value is clamped to max.
inline void DecreaseMax(int32_t& value, int32_t& max, int32_t v) {
    if (v < 0) value = Clamp32(int64_t{value} - v);
    max = Clamp32(int64_t{max} - v);
    value = std::min(value, max);
}
/// value = max(0, value - v).
inline void Lower(int32_t& value, int32_t v) { value = Clamp32(std::max<int64_t>(0, int64_t{value} - v)); }
/// value = min(max, value + v); a negative v lowers it without a floor.
inline void Recover(int32_t& value, int32_t max, int32_t v) {
    value = Clamp32(std::min<int64_t>(max, int64_t{value} + v));
}
/// value = min(max, value + p x (max / 100)), the division truncating first (p in whole percent).
inline void RecoverForPercent(int32_t& value, int32_t max, int32_t p) {
    value = Clamp32(std::min<int64_t>(max, int64_t{value} + int64_t{p} * (max / 100)));
}
/// value / max when value >= 0 and max > 0, else 0.
inline float Percent(int32_t value, int32_t max) {
    return value >= 0 && max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

} // namespace GaugeRules
