// CoroutineManager: the scene-spanning task runner: shared waits, named tasks on reusable items, delayed calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/coroutine/CoroutineItem.h"
#include "core/singleton/MonoSingleton.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

/// Tasks started here (StartRoutine, Play, StartCoroutine) survive scene loads. Main thread only.
class CoroutineManager : public MonoSingleton<CoroutineManager> {
public:
    /// One shared wait for the next fixed step.
    static inline const engine::WaitFixedStep Waitforfixedupdate{};
    /// One shared wait for the end of the current frame.
    static inline const engine::WaitEndOfFrame Waitforendofframe{};
    /// The one shared timed wait of exactly `time` seconds (scaled), made on first request and kept for the run.
    static const engine::WaitSeconds& Waitforseconds(float time);

    /// Runs `routine` as the named task `method`: unless `isMulti`, the first playing task of that name is
    /// stopped first; the task runs on the first idle item (a new one when all are playing).
    void Play(std::string_view method, engine::Routine routine, bool isMulti = false);
    /// A new item under the manager's object, running `routine` as `method`.
    void Create(std::string_view method, engine::Routine routine);
    /// Stops every item whose task has this name, playing or not.
    void Stop(std::string_view method);

    /// Calls `function` once after Waitforseconds(time). Nothing when the manager's object is inactive.
    engine::RoutineHandle StartCoroutine(std::function<void()> function, float time);
    /// Runs `routine` on the manager, then calls `function`. Nothing when the manager's object is inactive.
    engine::RoutineHandle StartCoroutine(engine::Routine routine, std::function<void()> function);
    /// Tests `condition` now and then once per frame; the first time it holds, calls `function` once.
    /// Nothing when the manager's object is inactive. (A content-unlock condition is passed as
    /// `[&checker] { return checker.IsCondition(); }`.)
    engine::RoutineHandle StartCoroutine(std::function<void()> function, std::function<bool()> condition);

    /// The items in creation order (never removed).
    const std::vector<engine::Ref<CoroutineItem>>& Items() const { return _coroutines; }

private:
    static engine::Routine CallAfter(float time, std::function<void()> function);
    static engine::Routine CallWhenDone(engine::Routine routine, std::function<void()> function);
    static engine::Routine CallWhen(std::function<bool()> condition, std::function<void()> function);

    std::vector<engine::Ref<CoroutineItem>> _coroutines;
};
