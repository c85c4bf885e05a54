// SpriteRenderer: a scene component that shows one texture as a quad in the world (backgrounds, tiles, effects).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Texture2D;

/// Data only: the world drawing reads it. The quad is `size` scene units, placed by the object's transform with
/// `pivot` (0..1 of the size) at the object's position; `tiles` copies side by side (centred on the first) make a
/// strip that repeats after one quad's width, so a scrolling layer can wrap around by that width.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Texture2D> texture;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    Color color;
    /// Texture coordinates shown (0..1, top-left origin); the offset scrolls the texture inside the quad.
    Rect uv{0, 0, 1, 1};
    int tiles = 1;

    void SetSorting(std::string layer, int order) {
        _sortingLayer = std::move(layer);
        _sortingOrder = order;
    }
    const std::string& SortingLayer() const { return _sortingLayer; }
    int SortingOrder() const { return _sortingOrder; }
    /// The width after which what it shows repeats, in scene units (one quad).
    float BoundsWidth() const { return size.x; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::string _sortingLayer{"Default"};
    int _sortingOrder = 0;
};

} // namespace engine
