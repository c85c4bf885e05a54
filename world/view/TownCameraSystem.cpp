// TownCameraSystem: the boundaries and the town's screen modes.
#include "world/view/TownCameraSystem.h"

#include "engine/camera/CameraFollow2D.h"
#include "engine/ui/ScreenSize.h"

// Adapts the camera held by the base system to the town: horizontal limits go on at initialisation
// and off at clearing, and the landscape-left and portrait orientations each pick their own zoom
// and follow offset. Each method does without the camera when there is none.
void TownCameraSystem::Initialize(EcsContexts& contexts) {
    StageCameraSystem::Initialize(contexts);
    if (engine::CameraFollow2D* camera = _camera.Get()) {
        auto& b = camera->GetBoundaries();
        b.enabled = true;
        b.useLeft = b.useRight = true;
        b.useTop = b.useBottom = false;
        b.left = LeftBoundary;
        b.right = RightBoundary;
    }
}

void TownCameraSystem::Clear() {
    StageCameraSystem::Clear();
    if (engine::CameraFollow2D* camera = _camera.Get()) camera->GetBoundaries().enabled = false;
}

void TownCameraSystem::SetScreenMode(engine::ScreenOrientation orientation) {
    engine::CameraFollow2D* camera = _camera.Get();
    if (!camera) return;
    // A zero height keeps the aspect set before, so nothing divides by zero. The casts keep the
    // fraction: 1080 by 1920 gives 0.5625, not 0.
    if (engine::ScreenSize::Height() > 0)
        camera->SetAspect(static_cast<float>(engine::ScreenSize::Width()) / static_cast<float>(engine::ScreenSize::Height()));
    if (orientation == engine::ScreenOrientation::LANDSCAPE_LEFT) {
        camera->UpdateSize(6);
        camera->SetFollowOffset(0, 0.4f);
    } else if (orientation == engine::ScreenOrientation::PORTRAIT) {
        camera->UpdateSize(11);
        camera->SetFollowOffset(0, 0);
    }
}
