// SpawnUiTemplate: copies of a row template (a UI template by name) from a window's own spawn pool.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
class SpawnPool;
class Transform;
} // namespace engine

/// A copy of the UI template `name` from `pool`, the last child of `parent` at local position 0 and scale 1;
/// null (logged) when the template is missing.
engine::SceneObject* SpawnUiTemplate(engine::SpawnPool& pool, std::string_view name, engine::Transform& parent);
