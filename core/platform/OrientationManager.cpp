// Orientation, device class and the rotation lock.
#include "core/platform/OrientationManager.h"

#include "engine/ui/ScreenSize.h"

// Answers landscape or portrait and phone or tablet from the current screen size and dpi, and
// raises an event when either answer differs from the stored one. OnCreate stores the starting
// answers; OnAfterUpdate compares them with fresh ones. The rotation lock is a separate state that
// ChangeOrientationState toggles, and a turn it causes reaches the listeners through that same
// comparison.
bool OrientationManager::IsLandscape() { return engine::ScreenSize::Width() > engine::ScreenSize::Height(); }
bool OrientationManager::IsPortrait() { return engine::ScreenSize::Height() >= engine::ScreenSize::Width(); }

bool OrientationManager::IsTabletScreen(int width, int height, float dpi) {
    return engine::DeviceClass::IsTablet(width, height, dpi);
}

bool OrientationManager::IsPhone() { return !IsTablet(); }
bool OrientationManager::IsTablet() {
    return IsTabletScreen(engine::ScreenSize::Width(), engine::ScreenSize::Height(), engine::ScreenSize::Dpi());
}

engine::ScreenOrientation OrientationManager::GetOrientation() {
    return IsLandscape() ? engine::ScreenOrientation::LANDSCAPE_LEFT : engine::ScreenOrientation::PORTRAIT;
}

void OrientationManager::OnCreate() {
    // Stored here so that the first OnAfterUpdate raises nothing unless the screen has changed
    // since.
    _currentOrientation = GetOrientation();
    _isPhone = IsPhone();
    _state = ORIENTATION_STATE::AUTO;
}

void OrientationManager::OnAfterUpdate() {
    const engine::ScreenOrientation now = GetOrientation();
    const bool phone = IsPhone();
    if (now == _currentOrientation && phone == _isPhone) return;
    _events.Raise();
    _currentOrientation = now;
    _isPhone = phone;
}

void OrientationManager::ChangeOrientationState() {
    using engine::ScreenOrientation;
    using engine::ScreenRotation;
    switch (_state) {
    case ORIENTATION_STATE::AUTO:
        if (IsLandscape()) {
            _state = ORIENTATION_STATE::LANDSCAPE_LOCK;
            // The landscape lock keeps autorotation on with the first flag off, whereas the
            // portrait lock sets one fixed orientation. Leaving either lock turns that flag on
            // again.
            ScreenRotation::SetAutorotate(false, false, true, true);
            ScreenRotation::SetOrientation(ScreenOrientation::AUTO_ROTATION);
        } else {
            _state = ORIENTATION_STATE::PORTRAIT_LOCK;
            ScreenRotation::SetOrientation(ScreenOrientation::PORTRAIT);
        }
        break;
    case ORIENTATION_STATE::PORTRAIT_LOCK:
    case ORIENTATION_STATE::LANDSCAPE_LOCK:
        _state = ORIENTATION_STATE::AUTO;
        ScreenRotation::SetAutorotate(true, false, true, true);
        ScreenRotation::SetOrientation(ScreenOrientation::AUTO_ROTATION);
        break;
    default: break;
    }
}
