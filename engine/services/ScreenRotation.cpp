// The orientation settings of one run.
#include "engine/services/ScreenRotation.h"

#include "engine/loop/Application.h"

namespace engine {

namespace {
/// Kept by the Application.
struct Rotation {
    // By default rotation is automatic and may choose any orientation except upside-down portrait.
    ScreenOrientation orientation = ScreenOrientation::AUTO_ROTATION;
    bool portrait = true;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
};
Rotation& S() { return ApplicationStore<Rotation>(); }
} // namespace

ScreenOrientation ScreenRotation::Orientation() { return S().orientation; }
// Leaves the four permissions alone: after a change to LANDSCAPE_LEFT and back to AUTO_ROTATION
// they are as they were.
void ScreenRotation::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }
bool ScreenRotation::AutorotateToPortrait() { return S().portrait; }
bool ScreenRotation::AutorotateToPortraitUpsideDown() { return S().portraitUpsideDown; }
bool ScreenRotation::AutorotateToLandscapeLeft() { return S().landscapeLeft; }
bool ScreenRotation::AutorotateToLandscapeRight() { return S().landscapeRight; }

// Every flag is overwritten, so to change one, pass the current values of the others.
// SetAutorotate(false, false, true, true) leaves just the two landscape orientations allowed.
void ScreenRotation::SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) {
    Rotation& r = S();
    r.portrait = portrait;
    r.portraitUpsideDown = portraitUpsideDown;
    r.landscapeLeft = landscapeLeft;
    r.landscapeRight = landscapeRight;
}

} // namespace engine
