// CameraWorldDraw: finding the controller and handing its view to the world drawing.
#include "engine/render/CameraWorldDraw.h"

#include "engine/camera/CameraFollow2D.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

std::optional<WorldCamera> SceneCameraView(SceneRuntime& scenes) {
    const CameraFollow2D* camera = scenes.FindObjectOfType<CameraFollow2D>();
    if (!camera) return std::nullopt;
    return WorldCamera{camera->Position(), camera->HalfHeight()};
}

void AddCameraWorldDraw(SceneRuntime& scenes, const WorldSortingLayers& layers, int width, int height,
                        DrawList& list) {
    if (const std::optional<WorldCamera> view = SceneCameraView(scenes))
        AddWorldDraw(scenes, *view, layers, width, height, list);
}

} // namespace engine
