// ParallaxBg, Parallax and StageBg: the layer scroll with its wrap, and the texture offsets.
#include "world/view/ParallaxBg.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/assets/Texture2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Parallax::OnCreate() {
    _startPosition = 0;
    const auto* sprite = Owner().GetComponent<engine::SpriteRenderer>();
    _length = sprite ? sprite->BoundsWidth() : 0;
}

namespace {
/// Equal to the bit: -0 and +0 scroll to different bits, and a NaN is never the same input.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(engine::Vector3 a, engine::Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
} // namespace

bool Parallax::IsSettled(float x, const engine::Transform& transform) const {
    return _isSettled && Same(x, _settled.x) && Same(_parallaxSpeed, _settled.speed) &&
           Same(_startPosition, _settled.start) && Same(_length, _settled.length) &&
           transform.PlaceUnchangedSince(_settled.mark);
}

void Parallax::UpdateParallax(engine::Vector2 position) {
    const float x = position.x;
    engine::Transform& transform = Owner().GetTransform();
    if (IsSettled(x, transform)) return;
    const engine::Vector3 localBefore = transform.LocalPosition();
    const float startBefore = _startPosition;
    engine::Vector3 p = transform.Position();
    p.x = x * _parallaxSpeed + _startPosition;
    transform.SetPosition(p);
    const float t = x * (1 - _parallaxSpeed);
    if (t > _startPosition + _length)
        _startPosition += _length;
    else if (t < _startPosition - _length)
        _startPosition -= _length;
    // Only a call that changed nothing may stand for the next one: the round trip through the chain can move the
    // local position by a rounding step, and the wrap can step the start again.
    _isSettled = Same(localBefore, transform.LocalPosition()) && Same(startBefore, _startPosition);
    if (_isSettled) _settled = {x, _parallaxSpeed, _startPosition, _length, transform.PlaceMark()};
}

void ParallaxBg::SetParallax(BG_TYPE type, Parallax* layer) {
    const auto i = static_cast<size_t>(type);
    if (i < LayerCount) _parallaxs[i] = layer;
}

Parallax* ParallaxBg::FindParallax(BG_TYPE type) const {
    const auto i = static_cast<size_t>(type);
    return i < LayerCount ? _parallaxs[i].Get() : nullptr;
}

void ParallaxBg::UpdateParallax(engine::Vector2 position) {
    for (const auto& layer : _parallaxs)
        if (Parallax* p = layer.Get()) p->UpdateParallax(position);
}

void StageBg::SetSpriteRenderer(BG_TYPE type, engine::SpriteRenderer* renderer) {
    const auto i = static_cast<size_t>(type);
    if (i < ParallaxBg::LayerCount) _bgSpriteRenderers[i] = renderer;
}

engine::SpriteRenderer* StageBg::FindSpriteRenderer(BG_TYPE type) const {
    const auto i = static_cast<size_t>(type);
    return i < ParallaxBg::LayerCount ? _bgSpriteRenderers[i].Get() : nullptr;
}

void StageBg::SetOffsetX(BG_TYPE type, float offsetX) {
    const auto i = static_cast<size_t>(type);
    if (i < ParallaxBg::LayerCount) _offsetX[i] = offsetX;
}

int32_t StageBg::PixelSize(BG_TYPE type) const {
    const engine::SpriteRenderer* sprite = FindSpriteRenderer(type);
    if (!sprite || !sprite->texture || sprite->size.x <= 0) return 0;
    // Pixels per unit = texture width / shown width, so the product is the shown width in world units.
    const float value = 100.0f * sprite->size.x;
    return static_cast<int32_t>(std::nearbyint(value));
}

void StageBg::OnAfterUpdate() {
    for (size_t i = 0; i < ParallaxBg::LayerCount; ++i)
        if (engine::SpriteRenderer* sprite = _bgSpriteRenderers[i].Get()) sprite->uv.x = _offsetX[i];
}
