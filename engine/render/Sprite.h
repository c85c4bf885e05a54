// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale, shared by whoever shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class Texture2D;

/// Shared through std::shared_ptr; the texture is shared with it. When the engine destroys a sprite (its assets
/// are unloaded), it lets its texture go and reports IsDestroyed(), so holders that cache it make it again.
class Sprite final : public Object {
public:
    /// What a sprite is drawn at when nothing else is asked for: 100 texture pixels to a scene unit.
    static constexpr float DefaultPixelsPerUnit = 100;

    /// A sprite over `rect` (pixels, origin at the texture's top-left) of `texture`, pivoted at `pivot` (0..1 of the
    /// rect, from its bottom-left); null when there is no texture, it is empty, the rect leaves it or has no area,
    /// or the scale is not positive.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect,
                                          Vector2 pivot, float pixelsPerUnit = DefaultPixelsPerUnit);
    /// Create over the whole texture with the pivot at its centre and the default scale.
    static std::shared_ptr<Sprite> WholeTexture(std::string name, std::shared_ptr<const Texture2D> texture);

    /// The texture; null once destroyed.
    const std::shared_ptr<const Texture2D>& Texture() const { return _texture; }
    const Rect& GetRect() const { return _rect; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// The size in scene units.
    Vector2 Bounds() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

    /// Releases the texture and marks the sprite destroyed (asset unloading).
    void Destroy();

private:
    Sprite(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
    std::shared_ptr<const Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

} // namespace engine
