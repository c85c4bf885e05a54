// Forward declarations of the spawn-pool module.
#pragma once

#include <memory>

namespace engine {
class SpawnTemplate;
class SpawnPool;
using SpawnTemplatePtr = std::shared_ptr<const SpawnTemplate>;
} // namespace engine
