// Scene loading, the frame lists and end-of-frame destruction.
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, std::string(hook) + " of " + c.Owner().Name());
    } catch (...) {
        Log::Exception("unknown exception", std::string(hook) + " of " + c.Owner().Name());
    }
}
} // namespace

SceneRuntime::SceneRuntime() {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
}

SceneRuntime::~SceneRuntime() { Shutdown(); }

SceneRuntime& SceneRuntime::Current() {
    ENGINE_ASSERT(Application::HasCurrent(), "no SceneRuntime: create an Application first");
    return Application::Current().Scenes();
}

bool SceneRuntime::HasCurrent() { return Application::HasCurrent(); }

void SceneRuntime::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneRuntime::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void SceneRuntime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    if (!inFrame_) {
        PerformLoad(std::string(name), LoadSceneMode::Single);
        return;
    }
    pendingLoads_.push_back({std::string(name), LoadSceneMode::Single, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneRuntime::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
        return op;
    }
    pendingLoads_.push_back({std::string(name), mode, op, inFrame_ ? 1 : 0});
    return op;
}

Scene& SceneRuntime::ActiveScene() { return *scenes_.front(); }
Scene& SceneRuntime::PersistentScene() { return *persistent_; }

std::vector<Scene*> SceneRuntime::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void SceneRuntime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    loadedListeners_.push_back(std::move(listener));
}

SceneObject* SceneRuntime::FindObject(std::string_view path) {
    for (Scene* s : LoadedScenes()) {
        if (SceneObject* o = s->Find(path)) return o;
    }
    return nullptr;
}

void SceneRuntime::ForEachObject(const std::function<bool(SceneObject&)>& visit) {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.DestroyQueued()) return true;
        if (!visit(o)) return false;
        for (auto& child : o.children_) {
            if (!walk(*child)) return false;
        }
        return true;
    };
    for (Scene* s : LoadedScenes()) {
        for (auto& root : s->roots_) {
            if (!walk(*root)) return;
        }
    }
}

void SceneRuntime::PerformLoad(const std::string& name, LoadSceneMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    if (mode == LoadSceneMode::Single) {
        for (auto& scene : scenes_) {
            while (!scene->roots_.empty()) DestroyNow(scene->roots_.back().get());
        }
        scenes_.clear();
        scenes_.push_back(std::make_unique<Scene>(name));
    } else {
        // Objects created while an additive scene builds belong to it: build it as the front scene, then move it.
        scenes_.insert(scenes_.begin(), std::make_unique<Scene>(name));
    }
    Scene& scene = *scenes_.front();
    try {
        it->second(scene);
    } catch (const std::exception& e) {
        Log::Exception(e, "building scene " + name);
    }
    if (mode == LoadSceneMode::Additive && scenes_.size() > 1) {
        auto built = std::move(scenes_.front());
        scenes_.erase(scenes_.begin());
        scenes_.push_back(std::move(built));
    }
    auto listeners = loadedListeners_;
    for (auto& l : listeners) l(scene);
}

void SceneRuntime::EnterLive(Component& c) {
    c.live_ = true;
    if (c.WantsFrameCalls() && c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<int>(frameList_.size());
        frameList_.push_back(&c);
    }
    if (!c.started_ && c.startSlot_ < 0) {
        c.startSlot_ = static_cast<int>(startList_.size());
        startList_.push_back(&c);
    }
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void SceneRuntime::LeaveLive(Component& c) {
    c.live_ = false;
    if (c.updateSlot_ >= 0) {
        frameList_[c.updateSlot_] = nullptr;
        c.updateSlot_ = -1;
        ++frameHoles_;
    }
    if (c.startSlot_ >= 0) {
        startList_[c.startSlot_] = nullptr;
        c.startSlot_ = -1;
    }
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

size_t SceneRuntime::LiveFrameComponents() const { return frameList_.size() - frameHoles_; }

void SceneRuntime::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        if (!c) continue;
        startList_[i] = nullptr;
        c->startSlot_ = -1;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        Guarded(*c, "OnStart", [&] { c->OnStart(); });
    }
    startList_.clear();
}

void SceneRuntime::RunFixedStep() {
    RunStarts();
    size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c && c->live_ && c->started_) Guarded(*c, "OnFixedStep", [&] { c->OnFixedStep(); });
    }
}

void SceneRuntime::RunUpdate() {
    RunStarts();
    size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c && c->live_ && c->started_) Guarded(*c, "OnUpdate", [&] { c->OnUpdate(); });
    }
}

void SceneRuntime::RunAfterUpdate() {
    size_t n = frameList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        if (c && c->live_ && c->started_) Guarded(*c, "OnAfterUpdate", [&] { c->OnAfterUpdate(); });
    }
}

void SceneRuntime::QueueDestroy(SceneObject* object) {
    if (object->destroyQueued_) return;
    destroyObjects_.push_back(Ref<SceneObject>(object));
    // It keeps running until the end of the frame, but lookups by path no longer find it.
    object->destroyQueued_ = true;
}

void SceneRuntime::QueueDestroy(Component* component) {
    if (component->destroyQueued_) return;
    if (component == &component->Owner().GetTransform()) {
        Log::Error("Destroy: a transform cannot be removed from its object; destroy the object instead");
        return;
    }
    destroyComponents_.push_back(Ref<Component>(component));
}

void SceneRuntime::DestroyTree(SceneObject& object) {
    for (auto& child : object.children_) DestroyTree(*child);
    for (size_t i = 0; i <= object.components_.size(); ++i) {
        Component* c = i == 0 ? static_cast<Component*>(object.transform_) : object.components_[i - 1].get();
        if (c->live_) LeaveLive(*c);
        if (onComponentStopped) onComponentStopped(c);
        if (c->created_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        c->MarkDestroyed();
    }
    object.MarkDestroyed();
}

void SceneRuntime::DestroyNow(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    object->destroyQueued_ = true;
    DestroyTree(*object);
    std::unique_ptr<SceneObject> owned = object->Detach();
    owned.reset();
}

void SceneRuntime::EndFrame() {
    // Hooks may queue more destruction; keep going until nothing is left (bounded against cycles).
    for (int round = 0; round < 64 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject& owner = c->Owner();
            if (c->live_) LeaveLive(*c);
            if (onComponentStopped) onComponentStopped(c);
            c->destroyQueued_ = true;
            if (c->created_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->MarkDestroyed();
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(o);
        }
    }
    CompactLists();
    inFrame_ = false;
    auto pending = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : pending) {
        if (load.framesToWait > 0) {
            --load.framesToWait;
            pendingLoads_.push_back(std::move(load));
            continue;
        }
        PerformLoad(load.name, load.mode);
        if (load.op) load.op->Complete();
    }
}

void SceneRuntime::CompactLists() {
    if (frameHoles_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < frameList_.size(); ++r) {
        if (Component* c = frameList_[r]) {
            c->updateSlot_ = static_cast<int>(w);
            frameList_[w++] = c;
        }
    }
    frameList_.resize(w);
    frameHoles_ = 0;
}

void SceneRuntime::BroadcastPause(bool paused) {
    ForEachObject([&](SceneObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (c->live_) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
        return true;
    });
}

void SceneRuntime::BroadcastQuit() {
    ForEachObject([&](SceneObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (c->live_) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
        return true;
    });
}

void SceneRuntime::Shutdown() {
    for (auto& scene : scenes_) {
        while (!scene->roots_.empty()) DestroyNow(scene->roots_.back().get());
    }
    while (!persistent_->roots_.empty()) DestroyNow(persistent_->roots_.back().get());
    destroyObjects_.clear();
    destroyComponents_.clear();
    frameList_.clear();
    startList_.clear();
    frameHoles_ = 0;
    pendingLoads_.clear();
}

} // namespace engine
