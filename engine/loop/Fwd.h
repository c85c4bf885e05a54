// Forward declarations of the loop module.
#pragma once

namespace engine {
class Application;
class IClock;
class SystemClock;
class Time;
} // namespace engine
