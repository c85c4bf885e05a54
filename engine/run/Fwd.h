// Forward declarations of the run module.
#pragma once

namespace engine {
class RunContext;
} // namespace engine
