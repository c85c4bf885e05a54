// Starting a multi-frame task only where it can run.
#include "core/extensions/ExtensionsRoutine.h"

#include <utility>

#include "engine/scene/SceneObject.h"

namespace Extensions {

engine::RoutineHandle StartCoroutine(engine::Behaviour& mo, engine::Routine routine, bool bCheckActive) {
    // An inactive object would refuse the task with a warning; asking first keeps that quiet.
    if (!bCheckActive || !mo.Owner().ActiveInHierarchy()) return {};
    return mo.StartRoutine(std::move(routine));
}

} // namespace Extensions
