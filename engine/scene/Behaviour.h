// Behaviour: a component that runs routines; they stop with its object's deactivation or destruction.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    /// Runs the routine at once to its first wait. Refused (empty handle, warning) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
};

} // namespace engine
