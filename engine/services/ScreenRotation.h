// ScreenRotation: the screen's orientation setting and which orientations automatic rotation may choose.
#pragma once

#include <cstdint>

namespace engine {

/// Values of the platform's screen orientation setting.
enum class ScreenOrientation : int32_t {
    PORTRAIT = 1,
    PORTRAIT_UPSIDE_DOWN = 2,
    LANDSCAPE_LEFT = 3,
    LANDSCAPE_RIGHT = 4,
    AUTO_ROTATION = 5,
};

/// Kept by the current Application; a desktop window does not rotate, so these are settings the platform layer
/// reads. Main thread only.
class ScreenRotation {
public:
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    /// Sets the four automatic-rotation permissions at once.
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);
};

} // namespace engine
