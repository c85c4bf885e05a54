// Scene loading, the frame lists and end-of-frame destruction.
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/run/RunContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Runs one lifecycle hook through Log::Guarded. The label is passed as a lambda, so its string is
// built only if Log::Guarded asks for it, not on every hook call of every frame.
template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
    Log::Guarded([&] { return std::string(hook) + " of " + c.Owner().Name(); }, fn);
}
} // namespace

SceneRuntime::SceneRuntime() {
    // The persistent scene stays outside `_scenes`, so a Single load, which empties that list,
    // does not touch its objects.
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    // ActiveScene() reads the front of `_scenes` unchecked, so the list needs an entry from the
    // start.
    _scenes.push_back(std::make_unique<Scene>("Untitled"));
}

SceneRuntime::~SceneRuntime() { Shutdown(); }

SceneRuntime& SceneRuntime::Current() {
    ENGINE_ASSERT(RunContext::HasCurrent(), "no SceneRuntime: create an Application first");
    return RunContext::Current().Part<SceneRuntime>();
}

bool SceneRuntime::HasCurrent() { return RunContext::HasCurrent(); }

// Registering a name again replaces its earlier builder.
void SceneRuntime::RegisterScene(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

bool SceneRuntime::HasScene(std::string_view name) const { return _builders.find(name) != _builders.end(); }

void SceneRuntime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    // Inside a frame the load waits for EndFrame, since a Single load would otherwise destroy
    // objects whose hooks may be running.
    if (!_inFrame) {
        PerformLoad(std::string(name), LoadSceneMode::Single);
        return;
    }
    _pendingLoads.push_back({std::string(name), LoadSceneMode::Single, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneRuntime::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
        return op;
    }
    // Asked for inside a frame, the load skips one EndFrame: the first lowers the count from 1 to
    // 0 and queues it again, the second performs it. Outside a frame the next EndFrame performs
    // it.
    _pendingLoads.push_back({std::string(name), mode, op, _inFrame ? 1 : 0});
    return op;
}

Scene& SceneRuntime::ActiveScene() { return *_scenes.front(); }
Scene& SceneRuntime::PersistentScene() { return *_persistent; }

// The active scene comes first and the persistent one last, which is also the order of search in
// FindObject: of two equal paths, the active scene's wins.
std::vector<Scene*> SceneRuntime::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    out.push_back(_persistent.get());
    return out;
}

void SceneRuntime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    _loadedListeners.push_back(std::move(listener));
}

SceneObject* SceneRuntime::FindObject(std::string_view path) {
    for (Scene* s : LoadedScenes()) {
        if (SceneObject* o = s->Find(path)) return o;
    }
    return nullptr;
}

// Visits parents before their children. `visit` returning false ends the whole walk, not just that
// branch.
void SceneRuntime::ForEachObject(const std::function<bool(SceneObject&)>& visit) {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // True here means "go on": the queued object and its subtree are skipped while its
        // siblings are still visited.
        if (o.DestroyQueued()) return true;
        if (!visit(o)) return false;
        for (auto& child : o._children) {
            if (!walk(*child)) return false;
        }
        return true;
    };
    for (Scene* s : LoadedScenes()) {
        for (auto& root : s->_roots) {
            if (!walk(*root)) return;
        }
    }
}

void SceneRuntime::PerformLoad(const std::string& name, LoadSceneMode mode) {
    auto it = _builders.find(name);
    if (it == _builders.end()) return;
    if (mode == LoadSceneMode::Single) {
        for (auto& scene : _scenes) {
            while (!scene->_roots.empty()) DestroyNow(scene->_roots.back().get());
        }
        // Cleared only after all roots are gone, so hooks run by that destruction still find an
        // active scene.
        _scenes.clear();
        _scenes.push_back(std::make_unique<Scene>(name));
    } else {
        // Objects created while an additive scene builds belong to it: build it as the front scene, then move it.
        _scenes.insert(_scenes.begin(), std::make_unique<Scene>(name));
    }
    // The reference stays valid through the reordering below, because only the owning pointers
    // move. With [A] loaded, adding B gives [B, A] while it builds and [A, B] afterwards.
    Scene& scene = *_scenes.front();
    Log::Guarded([&] { return "building scene " + name; }, [&] { it->second(scene); });
    if (mode == LoadSceneMode::Additive && _scenes.size() > 1) {
        auto built = std::move(_scenes.front());
        _scenes.erase(_scenes.begin());
        _scenes.push_back(std::move(built));
    }
    // A copy, so a listener may add another listener without disturbing this loop; the new one
    // hears of the next load.
    auto listeners = _loadedListeners;
    for (auto& l : listeners) l(scene);
}

// Both lists are joined before OnEnable runs, so a hook that disables its own component leaves
// slots LeaveLive can clear. The slot checks keep a component from being listed twice.
void SceneRuntime::EnterLive(Component& c) {
    c._live = true;
    if (c.WantsFrameCalls() && c._updateSlot < 0) {
        c._updateSlot = static_cast<int>(_frameList.size());
        _frameList.push_back(&c);
    }
    if (!c._started && c._startSlot < 0) {
        c._startSlot = static_cast<int>(_startList.size());
        _startList.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void SceneRuntime::LeaveLive(Component& c) {
    c._live = false;
    if (c._updateSlot >= 0) {
        // The entry is emptied, not erased: other components' slots and the index of a pass in
        // progress stay right. CompactLists closes the hole later.
        _frameList[c._updateSlot] = nullptr;
        c._updateSlot = -1;
        ++_frameHoles;
    }
    if (c._startSlot >= 0) {
        _startList[c._startSlot] = nullptr;
        c._startSlot = -1;
    }
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

size_t SceneRuntime::LiveFrameComponents() const { return _frameList.size() - _frameHoles; }

void SceneRuntime::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (size_t i = 0; i < _startList.size(); ++i) {
        Component* c = _startList[i];
        if (!c) continue;
        // Entry, slot and `_started` are settled before the hook, so a component that disables and
        // enables itself in OnStart is not queued for a second start.
        _startList[i] = nullptr;
        c->_startSlot = -1;
        if (!c->_live || c->_started) continue;
        c->_started = true;
        Guarded(*c, "OnStart", [&] { c->OnStart(); });
    }
    _startList.clear();
}

void SceneRuntime::RunFixedStep() {
    RunStarts();
    // The count is fixed before the pass, so components enabled by these hooks wait for a later
    // one. Entries may turn null meanwhile, hence the check on each.
    size_t n = _frameList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _frameList[i];
        if (c && c->_live && c->_started) Guarded(*c, "OnFixedStep", [&] { c->OnFixedStep(); });
    }
}

void SceneRuntime::RunUpdate() {
    RunStarts();
    size_t n = _frameList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _frameList[i];
        if (c && c->_live && c->_started) Guarded(*c, "OnUpdate", [&] { c->OnUpdate(); });
    }
}

void SceneRuntime::RunAfterUpdate() {
    // What the updates enabled starts now, so it is up (registered, bound) before the frame's end-of-frame
    // routines and drawing look for it, not only in the next frame.
    RunStarts();
    // Counted after RunStarts, so a component enabled during OnUpdate gets OnStart and
    // OnAfterUpdate this frame, and its first OnUpdate in the next.
    size_t n = _frameList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _frameList[i];
        if (c && c->_live && c->_started) Guarded(*c, "OnAfterUpdate", [&] { c->OnAfterUpdate(); });
    }
}

void SceneRuntime::QueueDestroy(SceneObject* object) {
    if (object->_destroyQueued) return;
    // Held as a Ref because the object may be destroyed at once before the frame ends; EndFrame
    // skips refs that yield null.
    _destroyObjects.push_back(Ref<SceneObject>(object));
    // It keeps running until the end of the frame, but lookups by path no longer find it.
    object->_destroyQueued = true;
}

void SceneRuntime::QueueDestroy(Component* component) {
    if (component->_destroyQueued) return;
    if (component == &component->Owner().GetTransform()) {
        Log::Error("Destroy: a transform cannot be removed from its object; destroy the object instead");
        return;
    }
    // `_destroyQueued` is raised only in EndFrame, so typed lookups still find the component until
    // then.
    _destroyComponents.push_back(Ref<Component>(component));
}

// Stops and marks a subtree, children before parents, but frees nothing; DestroyNow releases the
// memory once every hook has run.
void SceneRuntime::DestroyTree(SceneObject& object) {
    for (auto& child : object._children) DestroyTree(*child);
    // The last placement reaches the transform while it still lives: the holder's handle fails from here on.
    object._transform->TakeBackPlace();
    // Index 0 stands for the transform and i for component i - 1, hence `<=`: with two components
    // the loop runs for 0, 1 and 2.
    for (size_t i = 0; i <= object._components.size(); ++i) {
        Component* c = i == 0 ? static_cast<Component*>(object._transform) : object._components[i - 1].get();
        if (c->_live) LeaveLive(*c);
        if (onComponentStopped) onComponentStopped(c);
        if (c->_created) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        c->MarkDestroyed();
    }
    object.MarkDestroyed();
}

void SceneRuntime::DestroyNow(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    object->_destroyQueued = true;
    DestroyTree(*object);
    // Detach hands over the ownership, so the reset frees the whole subtree; `object` dangles
    // afterwards.
    std::unique_ptr<SceneObject> owned = object->Detach();
    owned.reset();
}

void SceneRuntime::EndFrame() {
    // Hooks may queue more destruction; keep going until nothing is left (bounded against cycles).
    for (int round = 0; round < 64 && (!_destroyComponents.empty() || !_destroyObjects.empty()); ++round) {
        // Taken out first, so hooks can queue more into the member list while this one is walked;
        // those go in the next round.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject& owner = c->Owner();
            if (c->_live) LeaveLive(*c);
            if (onComponentStopped) onComponentStopped(c);
            c->_destroyQueued = true;
            // The index holds raw pointers. Dropping it after the flag is set means a lookup made
            // in OnDestroy rebuilds it without this component.
            owner.ForgetLookups();
            if (c->_created) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->MarkDestroyed();
            std::erase_if(owner._components, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(o);
        }
    }
    // Slots are renumbered here, after the destruction rounds, because the passes walk the list by
    // index.
    CompactLists();
    // Cleared before the loads, so a LoadScene called by a builder or listener is performed at
    // once.
    _inFrame = false;
    auto pending = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& load : pending) {
        if (load.framesToWait > 0) {
            --load.framesToWait;
            _pendingLoads.push_back(std::move(load));
            continue;
        }
        PerformLoad(load.name, load.mode);
        if (load.op) load.op->Complete();
    }
}

// Closes the holes in place, keeping the call order: [A, null, B] becomes [A, B] and B's slot goes
// from 2 to 1.
void SceneRuntime::CompactLists() {
    if (_frameHoles == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < _frameList.size(); ++r) {
        if (Component* c = _frameList[r]) {
            c->_updateSlot = static_cast<int>(w);
            _frameList[w++] = c;
        }
    }
    _frameList.resize(w);
    _frameHoles = 0;
}

void SceneRuntime::BroadcastPause(bool paused) {
    ForEachObject([&](SceneObject& o) {
        // Walked by index because a hook may add components to its own object.
        for (size_t i = 0; i < o._components.size(); ++i) {
            Component* c = o._components[i].get();
            if (c->_live) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
        return true;
    });
}

void SceneRuntime::BroadcastQuit() {
    ForEachObject([&](SceneObject& o) {
        for (size_t i = 0; i < o._components.size(); ++i) {
            Component* c = o._components[i].get();
            if (c->_live) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
        return true;
    });
}

// Running it again is harmless: the roots are gone and the lists empty.
void SceneRuntime::Shutdown() {
    for (auto& scene : _scenes) {
        while (!scene->_roots.empty()) DestroyNow(scene->_roots.back().get());
    }
    while (!_persistent->_roots.empty()) DestroyNow(_persistent->_roots.back().get());
    // Cleared after the scenes, since the hooks run by their destruction may have queued more.
    _destroyObjects.clear();
    _destroyComponents.clear();
    _frameList.clear();
    _startList.clear();
    _frameHoles = 0;
    _pendingLoads.clear();
}

} // namespace engine
