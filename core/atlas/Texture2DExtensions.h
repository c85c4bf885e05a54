// Texture2DExtensions: copying a rectangle out of a texture.
#pragma once

#include <optional>

#include "engine/assets/Texture2D.h"

/// Static.
class Texture2DExtensions {
public:
    Texture2DExtensions() = delete;

    /// A new 8-bit RGBA texture holding the part of the rectangle (`left`, `top`, `width`, `height`, in pixels; `top`
    /// counts rows in the source's own row order) that lies inside `source`; no value when nothing of it does.
    static std::optional<engine::Texture2D> CropTexture(const engine::Texture2D& source, int left, int top, int width,
                                                        int height);
};
