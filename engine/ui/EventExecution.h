// Event delivery helpers: find the handler of an interface on an object or above, and call it behind a boundary.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {

/// Whether an active, enabled component of `o` implements H.
template <class H>
bool HasHandler(const SceneObject& o) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

/// The first object from `o` upwards with a handler of H, or nullptr.
template <class H>
SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->Parent()) {
        if (HasHandler<H>(*o)) return o;
    }
    return nullptr;
}

/// Calls `fn` on every handler of H on `o`. A pointer event is an engine callback boundary: a handler that throws
/// is logged as an exception and the others still run. Returns whether any handler ran.
template <class H, class Fn>
bool ExecuteOn(SceneObject* o, Fn&& fn, const char* eventName) {
    if (!o || !o->ActiveInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) handlers.emplace_back(c);
    }
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Log::Guarded([&] { return std::string(eventName) + " of " + o->Name(); }, [&] { fn(*dynamic_cast<H*>(c)); });
    }
    return !handlers.empty();
}

/// ExecuteOn the first object from `o` upwards that handles H; returns that object or nullptr.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* o, Fn&& fn, const char* eventName) {
    SceneObject* target = GetEventHandler<H>(o);
    if (target) ExecuteOn<H>(target, fn, eventName);
    return target;
}

} // namespace engine::ui
