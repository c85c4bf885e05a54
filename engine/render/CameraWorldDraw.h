// CameraWorldDraw: the world drawing through the scene's camera-follow controller, as a renderer's world source.
#pragma once

#include <optional>

#include "engine/render/WorldDraw.h"

namespace engine {

/// The view of the scene's camera-follow controller: its position at the screen's centre, its half-height;
/// nothing when the scenes hold no active controller (title screens, the lobby before a world is built).
std::optional<WorldCamera> SceneCameraView(SceneRuntime& scenes);

/// AddWorldDraw through SceneCameraView; adds nothing without a camera, so screens without a world draw only UI.
void AddCameraWorldDraw(SceneRuntime& scenes, const WorldSortingLayers& layers, int width, int height,
                        DrawList& list);

} // namespace engine
