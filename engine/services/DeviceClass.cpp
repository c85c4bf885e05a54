// The device-class rule.
#include "engine/services/DeviceClass.h"

#include <cmath>

namespace engine::DeviceClass {

// Tells tablets from smaller screens by physical diagonal, using a fallback density when the
// reported one is zero, negative or not finite.
float EffectiveDpi(float reportedDpi) {
    return reportedDpi > 0 && std::isfinite(reportedDpi) ? reportedDpi : FallbackDpi;
}

float DiagonalInches(int width, int height, float reportedDpi) {
    const float dpi = EffectiveDpi(reportedDpi);
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    // At 200 dpi, 600 by 800 pixels is 3 by 4 inches, giving 5.
    return std::sqrt(w * w + h * h);
}

bool IsTablet(int width, int height, float reportedDpi) {
    return DiagonalInches(width, height, reportedDpi) >= TabletDiagonalInches;
}

} // namespace engine::DeviceClass
