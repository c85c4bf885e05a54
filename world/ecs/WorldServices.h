// WorldServices: what a world's rules read from the driver that runs them: the random source, clocks and paths.
#pragma once

#include "world/math/PathData.h"

namespace engine {
class IClock;
}
class IRandomSource;

/// Given to a world's contexts by the world driver; the rules ask it at the moment they need a value, so a world
/// never reads a clock or a random source of its own. Main thread only.
class WorldServices {
public:
    virtual ~WorldServices() = default;
    /// The general random source of the world rules.
    virtual IRandomSource& Random() = 0;
    /// The same when a driver runs, else null (nothing is made for asking).
    virtual IRandomSource* FindRandom() = 0;
    /// The wall-clock spans of the render pass.
    virtual engine::IClock& RenderClock() = 0;
    /// The time skeleton animations advance by.
    virtual engine::IClock& AnimationClock() = 0;
    /// The path of a kind, or nullptr for a kind out of range.
    virtual const PathData* FindPathData(PATH_TYPE pathType) = 0;
};
