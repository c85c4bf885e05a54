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

/// Process-wide; a desktop window does not rotate, so these are settings the platform layer reads. Main thread only.
class ScreenRotation {
public:
    static ScreenOrientation Orientation() { return orientation_; }
    static void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    static bool AutorotateToPortrait() { return portrait_; }
    static bool AutorotateToPortraitUpsideDown() { return portraitUpsideDown_; }
    static bool AutorotateToLandscapeLeft() { return landscapeLeft_; }
    static bool AutorotateToLandscapeRight() { return landscapeRight_; }
    /// Sets the four automatic-rotation permissions at once.
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) {
        portrait_ = portrait;
        portraitUpsideDown_ = portraitUpsideDown;
        landscapeLeft_ = landscapeLeft;
        landscapeRight_ = landscapeRight;
    }

private:
    static inline ScreenOrientation orientation_ = ScreenOrientation::AUTO_ROTATION;
    static inline bool portrait_ = true;
    static inline bool portraitUpsideDown_ = false;
    static inline bool landscapeLeft_ = true;
    static inline bool landscapeRight_ = true;
};

} // namespace engine
