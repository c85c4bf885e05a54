// Sprite: checking the rectangle against its texture, and letting the texture go when destroyed.
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/assets/Texture2D.h"

namespace engine {

// Both factories refuse bad input by returning null, so the private constructor stores its
// arguments unchecked; WholeTexture goes through Create and its checks, and Destroy later drops
// the sprite's share of the texture.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Object(std::move(name)), _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    // The comparisons are negated so that NaN is refused too; a plain `<= 0` test would let it
    // through.
    if (!(pixelsPerUnit > 0) || !(rect.width > 0) || !(rect.height > 0)) return nullptr;
    // Edges may touch: x 48 with width 16 fits a texture 64 wide, x 49 does not.
    if (rect.x < 0 || rect.y < 0 || rect.xMax() > static_cast<float>(texture->Width()) ||
        rect.yMax() > static_cast<float>(texture->Height()))
        return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Sprite> Sprite::WholeTexture(std::string name, std::shared_ptr<const Texture2D> texture) {
    if (!texture) return nullptr;
    // The size is read here because the next line moves the texture away.
    const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(name), std::move(texture), whole, {0.5f, 0.5f});
}

void Sprite::Destroy() {
    _texture.reset();
    MarkDestroyed();
}

} // namespace engine
