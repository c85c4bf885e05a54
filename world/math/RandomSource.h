// IRandomSource: the general-purpose random source of the world rules, injectable and seedable.
#pragma once

#include <cstdint>
#include <random>

/// Uniform integers for the rolls that are not meant to repeat (hits and criticals, idle-field spawns, reward
/// icons, animation choices, guest wandering). The world driver owns one; tests give a seeded one so that a
/// battle replays exactly.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
};

/// A 32-bit Mersenne twister with our own range mapping, so a seed gives the same numbers on every platform
/// and standard library.
class SeededRandomSource final : public IRandomSource {
public:
    explicit SeededRandomSource(uint32_t seed) : _engine(seed) {}
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;

private:
    std::mt19937 _engine;
};
