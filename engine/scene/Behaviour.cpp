// Routines started on a behaviour.
#include "engine/scene/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Hands routines to the current run's scheduler with this behaviour as their owner, the key
// StopAllRoutines later stops them by, while StopRoutine goes by the handle alone. Both need a
// current run.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Owner().ActiveInHierarchy()) {
        Log::Warning("routine not started: object '" + Owner().Name() + "' is inactive");
        return {};
    }
    return RoutineScheduler::Current().Start(this, std::move(routine), Owner().Name());
}

void Behaviour::StopRoutine(RoutineHandle handle) { RoutineScheduler::Current().Stop(handle); }

void Behaviour::StopAllRoutines() { RoutineScheduler::Current().StopAll(this); }

} // namespace engine
