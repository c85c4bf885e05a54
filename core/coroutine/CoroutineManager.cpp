// CoroutineManager: named replacement walks the items in creation order; waits are cached per exact duration.
#include "core/coroutine/CoroutineManager.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"

namespace {
/// The waits handed out in the current run, kept by the Application (routines await them by reference).
struct WaitCache {
    // Keyed by the bits of the float, so two durations that differ in the last bit get separate
    // waits. Entries are only added here, so a returned reference lasts as long as the store.
    std::unordered_map<uint32_t, std::unique_ptr<engine::WaitSeconds>> waits;
};
} // namespace

const engine::WaitSeconds& CoroutineManager::Waitforseconds(float time) {
    auto& waits = engine::ApplicationStore<WaitCache>().waits;
    if (time == 0.0f) time = 0.0f; // -0 and +0 are one duration
    // An integer key also lets a NaN find its own entry again; compared as floats, NaN never
    // equals itself.
    auto& slot = waits[std::bit_cast<uint32_t>(time)];
    if (!slot) slot = std::make_unique<engine::WaitSeconds>(time);
    return *slot;
}

// Replacement runs before the search for an idle item, so the item just stopped counts as idle and
// can take the new routine itself.
void CoroutineManager::Play(std::string_view method, engine::Routine routine, bool isMulti) {
    if (method.empty()) engine::Log::Error("Not exist coroutine name");
    if (!isMulti) {
        for (auto& item : _coroutines) {
            if (item && item->IsPlay() && item->MethodName == method) {
                item->Stop();
                // One item at most is stopped. If two tasks "a" were started with isMulti, a plain
                // Play of "a" ends the earlier item's task and leaves the other playing.
                break;
            }
        }
    }
    for (auto& item : _coroutines) {
        if (item && !item->IsPlay()) {
            item->Play(std::string(method), std::move(routine));
            // The routine has been moved away, so neither a later item nor Create may receive it.
            return;
        }
    }
    Create(method, std::move(routine));
}

void CoroutineManager::Create(std::string_view method, engine::Routine routine) {
    engine::SceneObject* object = engine::SceneObject::Create("CoroutineItem", &Owner());
    auto* item = object->AddComponent<CoroutineItem>();
    // Listed before it plays, so Stop can find the item by name from its start.
    _coroutines.emplace_back(item);
    item->Play(std::string(method), std::move(routine));
}

void CoroutineManager::Stop(std::string_view method) {
    for (auto& item : _coroutines) {
        if (item && item->MethodName == method) item->Stop();
    }
}

engine::RoutineHandle CoroutineManager::StartCoroutine(std::function<void()> function, float time) {
    if (!Owner().ActiveInHierarchy()) return {};
    return StartRoutine(CallAfter(time, std::move(function)));
}

engine::RoutineHandle CoroutineManager::StartCoroutine(engine::Routine routine, std::function<void()> function) {
    if (!Owner().ActiveInHierarchy()) return {};
    return StartRoutine(CallWhenDone(std::move(routine), std::move(function)));
}

engine::RoutineHandle CoroutineManager::StartCoroutine(std::function<void()> function, std::function<bool()> condition) {
    if (!Owner().ActiveInHierarchy()) return {};
    return StartRoutine(CallWhen(std::move(condition), std::move(function)));
}

// The parameters are taken by value because they must live in the coroutine frame across the
// suspension; references to the caller's arguments could dangle by then.
engine::Routine CoroutineManager::CallAfter(float time, std::function<void()> function) {
    co_await Waitforseconds(time);
    if (function) function();
}

engine::Routine CoroutineManager::CallWhenDone(engine::Routine routine, std::function<void()> function) {
    co_await routine;
    // Calling an empty std::function would throw, so a missing callback just ends the task.
    if (function) function();
}

engine::Routine CoroutineManager::CallWhen(std::function<bool()> condition, std::function<void()> function) {
    while (condition && !condition()) co_await engine::NextFrame{};
    // An empty condition skips the loop, so the function is then called without waiting.
    if (function) function();
}
