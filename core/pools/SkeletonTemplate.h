// SkeletonTemplate: spawn templates made from skeleton assets: an object carrying one skeleton renderer whose data
// every copy shares.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/SkeletonFwd.h"
#include "engine/pool/Fwd.h"

namespace engine {
class SceneObject;
class SkeletonRenderer;
} // namespace engine

/// Adds the skeleton renderer component to a new copy. The world installs its own renderer class once per run
/// (Application); without one a copy gets a plain engine SkeletonRenderer.
using SkeletonRendererMaker = std::function<engine::SkeletonRenderer*(engine::SceneObject& object)>;

/// Installs the run's maker (an empty one restores the plain renderer).
void SetSkeletonRendererMaker(SkeletonRendererMaker maker);

/// Copies are objects named `name` with one skeleton renderer over `data` in its setup pose; all copies share the
/// data, so a change of its setup is seen by every one. Null for null data.
engine::SpawnTemplatePtr SkeletonSpawnTemplate(std::string name, engine::SkeletonDataPtr data);
