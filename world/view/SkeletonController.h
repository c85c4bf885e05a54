// SkeletonController: an entity's skeleton renderer: its animation state counted in world ticks, tints, alpha,
// visibility and cached bone and slot lookups.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonRenderer.h"
#include "world/math/Vector2Int.h"

namespace engine {
class AnimationState;
class Bone;
class Slot;
class Skeleton;
} // namespace engine
class Entity;

/// A scene component on a spawned character, projectile, area effect or effect object; the entity's
/// SpineComponent drives it once per world tick. It never rebuilds its mesh by itself: only the skeleton
/// animation system (or a tool driving it directly) does. Owns its animation state; the skeleton data is shared.
/// Time is counted in ticks: an animation of d seconds lasts round(d x 30) ticks at speed 1.
class SkeletonController : public engine::SkeletonRenderer {
public:
    /// The property block colour names of the two tints.
    static constexpr std::string_view ColorTintProperty = "_Color";
    static constexpr std::string_view BlackTintProperty = "_Black";

    SkeletonController();
    /// A holder gives the ticks back first.
    ~SkeletonController() override;

    /// Rebuilds the skeleton from its data (overwrite), a new animation state (the old one set back as new when it
    /// plays the same data), every counter back to its start:
    /// not playing, visible, alpha 1, speed 1. Cached bones and slots are dropped with the old skeleton.
    void Initialize();
    /// Empties the bone cache and clears track 0.
    void Clear();
    /// A new animation state (as Initialize makes it); the bone, slot and event caches emptied.
    void ResetSpineRenderer();

    /// Marks the controller playing and shows it. An empty name clears track 0; otherwise the animation of exactly
    /// that name, else of its lower-case form, is set on track 0 (none: track 0 is left as it was). The frame
    /// counter restarts either way. `time` is not used.
    void PlayAnimation(std::string_view name, bool loop, float time);
    /// Queues a non-empty name on track 0 after the current entry, with no delay.
    void AddAnimation(std::string_view name, bool loop);
    /// Not playing; track 0 cleared.
    void StopAnimation();
    bool IsPlayAnimation() const { return _isPlayAnimation; }
    /// Length of the animation on track 0 in ticks at the current speed: round(duration x 30 / speed); 0 when
    /// nothing is on track 0.
    int32_t GetAnimationFrame() const;
    /// GetAnimationFrame() minus the ticks advanced since PlayAnimation.
    int32_t GetRemainFrame() const;
    /// The ticks advanced reached round(duration x 30), speed not applied; true when nothing is on track 0.
    bool IsEndOfAnimation() const;
    /// The data's animation of that name; none for an empty name.
    const engine::Animation* FindAnimation(std::string_view name) const;
    /// round(duration x the world's tick rate); 0 for an empty or unknown name.
    int32_t FindAnimationFrame(std::string_view name) const;
    bool IsContainAnimation(std::string_view name) const;
    /// Name of the animation on track 0, or empty.
    std::string GetAnimationName() const;
    /// Loop flag of track 0; false when empty.
    bool IsLoop() const;
    /// The playback factor of the tick stepping.
    void SetAnimationSpeed(float speed) {
        GiveBackHeld();
        _animationSpeed = speed;
    }
    float GetAnimationSpeed() const { return _animationSpeed; }
    /// The animation state's own time scale.
    void SetAnimationTimeScale(float scale);
    /// Advances skeleton time and the animation state by `delta` seconds without posing.
    void SetAnimationTime(float delta);

    /// One tick: nothing unless visible and playing; otherwise the frame counter advances, and with `apply` the
    /// skeleton and the state advance by speed x delta, the state poses the skeleton and the bones are updated (the
    /// bones when first read: AnimationState::ApplyDeferred). Inline: the skeleton system steps every skeleton of
    /// the world with it every tick.
    void OnFrameMove(float delta, bool apply) {
        GiveBackHeld();
        if (!_isRender || !_isPlayAnimation) return;
        ++_animationFrame;
        if (!apply) return;
        engine::Skeleton* skeleton = GetSkeleton();
        if (!skeleton || !State()) return;
        const float scaled = _animationSpeed * delta;
        skeleton->Update(scaled);
        // Most skeletons are neither drawn nor have their bones read between two ticks (a headless world never
        // draws): the bones are posed when something reads them.
        State()->UpdateDeferred(scaled, *skeleton);
    }
    /// One tick with the time taken from the frame counter (frame / tick rate); `controlBone` may set bones by hand
    /// after the pose is applied and before the world transforms are updated. The counter advances also without
    /// `apply`.
    void OnFrameMoveWithContorlBone(bool apply, const std::function<void()>& controlBone);
    /// Ticks advanced since the last PlayAnimation.
    int32_t AnimationFrame() const {
        GiveBackHeld();
        return _animationFrame;
    }

    /// Lets `hold` take this controller's next ticks into `step` (`speed` the playback factor they are taken at),
    /// each as long as it is quiet: when the controller plays and shows and its animation state takes the hold
    /// (engine::AnimationState::Hold). False, and nothing held, otherwise.
    bool Hold(engine::PoseHold& hold, engine::QuietStep& step, float& speed);
    /// Lets go of a hold after `ticks` ticks taken in `step`: the frame counter and the mesh updates count them,
    /// and the state and the skeleton take their times back.
    void GiveBack(const engine::QuietStep& step, uint32_t ticks);
    /// Makes whoever holds this controller's ticks give them back.
    void LetGo() const { GiveBackHeld(); }

    /// Shows or hides the mesh.
    void Show();
    void Hide();
    /// Fades the whole skeleton; at 0 it is not rendered and stops advancing.
    void SetRendererAlpha(float alpha);
    float GetRendererAlpha() const { return _alpha; }
    float GetAlpha() const { return _alpha; }
    bool IsRender() const { return _isRender; }
    /// Sets the colour tint in the controller's property block without applying it.
    void SetColorTint(engine::Color color);
    /// Sets the black tint and applies the property block.
    void SetBlackTint(engine::Color color);
    /// Applies the property block to the mesh.
    void ApplyTint();
    /// The controller's own property block, as last set (applied or not); none before the first tint.
    const std::optional<engine::MaterialPropertyBlock>& MPB() const { return _mpb; }
    /// What draws the mesh: the controller itself.
    engine::SkeletonRenderer& MeshRenderer() { return *this; }

    /// From the cache, else from the skeleton (a find is cached under the name, a miss is not).
    engine::Bone* FindBone(std::string_view name);
    engine::Slot* FindSlot(std::string_view name);
    engine::Skeleton* Skeleton() const { return GetSkeleton(); }
    engine::AnimationState* AnimationState() const { return State(); }

    /// The world point of a bone of `entity`'s skeleton: its skeleton-space position through the entity's scene
    /// transform, in world units; (0, 0) without a transform and a render component (or a placed scene object).
    static Vector2Int GetBonePoint(const Entity& entity, const engine::Bone& bone);
    /// The same point in scene units.
    static engine::Vector2 GetBonePosition(const Entity& entity, const engine::Bone& bone);

protected:
    /// Left empty: the mesh is rebuilt by the skeleton animation system, once per tick.
    void OnAfterUpdate() override {}
    /// No frame hook does anything, so the scene's frame passes need not visit the controller at all.
    bool WantsFrameCalls() const override { return false; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using NameCache = std::unordered_map<std::string, T*, NameHash, std::equal_to<>>;

    const engine::Animation* CurrentAnimation() const;
    void NewAnimationState();
    /// The state's data's animation of exactly that name, from the ones found lately when it is among them; a
    /// fighter plays the same few names over and over, and the names are compared instead of hashed.
    std::shared_ptr<const engine::Animation> FindPlayable(std::string_view name);

    engine::AnimationState* State() const { return _hasState ? &_state : nullptr; }

    // What every tick reads sits together, the animation state's own first fields with it, so that a tick touches
    // one line of the controller.
    int32_t _animationFrame = 0;
    float _animationSpeed = 1;
    bool _isPlayAnimation = false;
    bool _isRender = true;
    /// Whether `_state` plays any data (it is null without skeleton data).
    bool _hasState = false;
    mutable engine::AnimationState _state{nullptr};
    float _currentAnimationTime = 0;
    float _alpha = 1;
    /// Animations of the state's data found by name lately (they belong to the state's data for as long as the
    /// state lives: a new state empties them), and where the next one found goes.
    static constexpr size_t RecentAnimationCount = 4;
    std::array<std::shared_ptr<const engine::Animation>, RecentAnimationCount> _recentAnimations;
    size_t _nextRecent = 0;
    NameCache<engine::Bone> _bones;
    NameCache<engine::Slot> _slots;
    std::optional<engine::MaterialPropertyBlock> _mpb;
};
