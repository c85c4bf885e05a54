// Forward declarations of the loop module.
#pragma once

namespace engine {
class Application;
class IClock;
class IFrameRenderer;
class SystemClock;
class Time;
} // namespace engine
