// CameraProjection: world <-> screen mapping of a 2D camera, used by world-space canvases and HUDs.
#pragma once

#include "engine/base/Math.h"

namespace engine {

/// Maps world points to screen pixels (origin bottom-left, y up) and back.
class ICameraProjection {
public:
    virtual ~ICameraProjection() = default;
    virtual Vector2 WorldToScreenPoint(Vector3 world) const = 0;
    virtual Vector3 ScreenToWorldPoint(Vector2 screen) const = 0;
};

/// An orthographic camera looking down -z: `position` is the world point at the screen centre,
/// `orthographicSize` half the visible world height.
class OrthographicCamera final : public ICameraProjection {
public:
    Vector3 position;
    float orthographicSize = 5;
    /// Screen size used by the mapping; 0 takes ScreenSize.
    int screenWidth = 0;
    int screenHeight = 0;

    Vector2 WorldToScreenPoint(Vector3 world) const override;
    Vector3 ScreenToWorldPoint(Vector2 screen) const override;
    /// World units per screen pixel.
    float UnitsPerPixel() const;
};

} // namespace engine
