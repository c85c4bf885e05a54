// Forward declarations of the testing module.
#pragma once

namespace engine::testing {
class ManualClock;
class ManualWallClock;
class TestDriver;
} // namespace engine::testing
