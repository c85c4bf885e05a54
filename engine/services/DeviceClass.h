// DeviceClass: phone or tablet, told by the screen's diagonal in inches.
#pragma once

namespace engine::DeviceClass {

/// Diagonal in inches from which a screen counts as a tablet.
inline constexpr float TabletDiagonalInches = 6.5f;
/// Density used when the platform reports none (0, negative or not a number): the density the UI toolkit
/// assumes for an unknown screen, so an unknown density never makes an infinitely large "tablet".
inline constexpr float FallbackDpi = 96.0f;

/// The reported density, or FallbackDpi when it is unusable.
float EffectiveDpi(float reportedDpi);
/// sqrt((width / d)^2 + (height / d)^2) in single precision, d the effective density.
float DiagonalInches(int width, int height, float reportedDpi);
/// A diagonal of TabletDiagonalInches or more.
bool IsTablet(int width, int height, float reportedDpi);

} // namespace engine::DeviceClass
