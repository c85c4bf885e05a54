// Forward declarations of the routine module.
#pragma once

namespace engine {
struct AsyncOperation;
class Routine;
class RoutineHandle;
class RoutineScheduler;
struct NextFrame;
class WaitSeconds;
class WaitRealSeconds;
struct WaitEndOfFrame;
struct WaitFixedStep;
} // namespace engine
