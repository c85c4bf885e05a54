// Extensions for multi-frame tasks: starting one only on a component whose object is active.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace Extensions {

/// Starts `routine` on `mo` when `bCheckActive` is set and mo's object is active in the hierarchy, and returns its
/// handle; in every other case starts nothing and returns an empty handle (the routine never runs).
engine::RoutineHandle StartCoroutine(engine::Behaviour& mo, engine::Routine routine, bool bCheckActive);

} // namespace Extensions
