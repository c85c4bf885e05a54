// PlaceHold: whoever keeps, for a while, the latest position given to a scene transform in a place of its own.
#pragma once

#include "engine/base/Math.h"

namespace engine {

/// A pass that places many objects every tick may keep each one's latest position beside what it reads densely,
/// so that a placement touches neither the transform, its handle's life block nor the object's children. While
/// it holds a transform, the transform points here, and every read of its position, chain, marks or parent (and
/// every change of the transform, its parent or its chain) takes the position back first: the transform then
/// stands exactly as the placements would have left it.
class PlaceHold {
public:
    /// The latest position held; after this the hold no longer holds the transform.
    virtual Vector3 LetGo() = 0;

protected:
    ~PlaceHold() = default;
};

} // namespace engine
