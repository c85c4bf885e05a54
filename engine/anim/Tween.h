// Tweens: values moved over time on targets, with eases, delays, completion callbacks, waits and kill by target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"

namespace engine {

class Object;

/// A handle to a started tween; stays valid (and reports inactive) after the tween ends or is killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : _id(id) {}
    uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    /// Neither completed nor killed.
    bool IsActive() const;
    /// Stops it; with `complete` it first jumps to its end value and runs its completion callback.
    void Kill(bool complete = false) const;
    const TweenHandle& SetEase(Ease ease) const;
    /// Seconds before it starts moving; the start value is read when it starts.
    const TweenHandle& SetDelay(float seconds) const;
    /// Runs on real time (unaffected by the time scale and by pause).
    const TweenHandle& SetUnscaled(bool unscaled = true) const;
    /// Runs once when it reaches its end (not when killed without completing).
    const TweenHandle& OnComplete(std::function<void()> callback) const;
    /// Awaitable from a routine: resumes in the first frame after the tween is no longer active.
    WaitWhile WaitForCompletion() const;
    bool operator==(const TweenHandle&) const = default;

private:
    uint64_t _id = 0;
};

/// Starts and owns tweens. They advance once per frame after the after-updates, on a hidden runner object of
/// the current application. A tween whose target object is destroyed stops silently.
class Tweens {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                          const Object* target = nullptr);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                          float duration, const Object* target = nullptr);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration, const Object* target = nullptr);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                          const Object* target = nullptr);
    /// Kills every tween of `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
    /// Tweens neither completed nor killed.
    static int ActiveCount();
    /// Advances every tween (the runner calls this once per frame).
    static void Step(float scaledDelta, float unscaledDelta);
    /// Drops every tween without running callbacks.
    static void Clear();
};

} // namespace engine
