// SkeletonController: an entity's skeleton renderer: its animation state counted in world ticks, and its tints.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/anim/SkeletonRenderer.h"

namespace engine {
class AnimationState;
class Skeleton;
} // namespace engine

/// A scene component on a spawned character; the entity's SpineComponent drives it once per world tick.
class SkeletonController : public engine::SkeletonRenderer {
public:
    /// Rebuilds the skeleton from its data with a new animation state; every counter back to its start.
    void Initialize();
    /// Plays the animation of that name (or of its lower-case form) on track 0; the frame counter restarts.
    void PlayAnimation(std::string_view name, bool loop, float time);
    /// Length of the animation on track 0 in ticks at the current speed; 0 when nothing plays.
    int32_t GetAnimationFrame() const;
    /// The playback factor of the tick stepping.
    void SetAnimationSpeed(float speed);
    /// Sets the colour tint without applying it.
    void SetColorTint(engine::Color color);
    /// Sets the black tint and applies the tints.
    void SetBlackTint(engine::Color color);
    /// Applies the tints to the mesh.
    void ApplyTint();
    /// One tick: the frame counter advances, and with `apply` the skeleton and the state advance by speed x delta
    /// and pose the skeleton.
    void OnFrameMove(float delta, bool apply);
    engine::Skeleton* Skeleton() const { return GetSkeleton(); }
    /// The controller's own animation state.
    engine::AnimationState* AnimationState() const;
    // PENDING: the animation state, tick counting, alpha and visibility, and the bone and slot caches.
};
