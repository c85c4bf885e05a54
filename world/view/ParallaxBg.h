// ParallaxBg, Parallax and StageBg: the scene components of a background template: its layers, how each layer
// scrolls behind a moving target, and the layers' texture offsets.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

/// One layer. A layer of speed s moves s·dx when the target moves dx (1: fixed on screen, 0: part of the world);
/// when the movement it did not follow runs a whole sprite length past its start, the start jumps by that length,
/// so a sprite that repeats after its length scrolls without end.
class Parallax : public engine::Component {
public:
    float _parallaxSpeed = 0;
    float _startPosition = 0;
    float _length = 0;

    /// Start 0; the length is the width of the object's sprite renderer.
    void OnCreate() override;
    void UpdateParallax(engine::Vector2 position);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    /// What a call that left the layer as it found it was given. The same call on the same layer, with the fields
    /// and the transform chain as they were, leaves it as it is again, so it is skipped: a target standing still
    /// costs no transform walks (the stage calls this once per listed entity, with the same target each time).
    struct Settled {
        float x = 0;
        float speed = 0;
        float start = 0;
        float length = 0;
        uint32_t mark = 0;
    };
    bool IsSettled(float x, const engine::Transform& transform) const;

    Settled _settled;
    bool _isSettled = false;
};

/// The layers of a background by BG_TYPE; a layer may be missing.
class ParallaxBg : public engine::Component {
public:
    enum class BG_TYPE : int32_t { TERRAIN_TILE = 0, TERRAIN = 1, NEAR = 2, MIDDLE = 3, FAR = 4, MAX = 5 };
    static constexpr size_t LayerCount = static_cast<size_t>(BG_TYPE::MAX);

    void SetParallax(BG_TYPE type, Parallax* layer);
    Parallax* FindParallax(BG_TYPE type) const;
    /// Every present layer, in array order.
    void UpdateParallax(engine::Vector2 position);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    std::array<engine::Ref<Parallax>, LayerCount> _parallaxs{};
};

/// The layers' sprite renderers by BG_TYPE, their sizes in pixels and their texture offsets, applied after every
/// frame's updates (they stay 0 unless set).
class StageBg : public engine::Component {
public:
    using BG_TYPE = ParallaxBg::BG_TYPE;

    void SetSpriteRenderer(BG_TYPE type, engine::SpriteRenderer* renderer);
    engine::SpriteRenderer* FindSpriteRenderer(BG_TYPE type) const;
    void SetOffsetX(BG_TYPE type, float offsetX);
    /// 100 / pixels per unit x the texture's width, rounded half to even: the layer's width in world units.
    int32_t PixelSize(BG_TYPE type) const;

protected:
    void OnAfterUpdate() override;

private:
    std::array<engine::Ref<engine::SpriteRenderer>, ParallaxBg::LayerCount> _bgSpriteRenderers{};
    std::array<float, ParallaxBg::LayerCount> _offsetX{};
};
