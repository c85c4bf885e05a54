// SceneRuntime: the live scenes, the scene loader, and the frame lists that the loop walks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/AsyncOperation.h"

namespace engine {

class Scene;
class SceneObject;
class Component;

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// Builds the contents of a scene: called with the new, empty scene active.
using SceneBuilder = std::function<void(Scene&)>;

/// Owned by the Application, which lends it to its run; the current one is the current run's.
class SceneRuntime {
public:
    SceneRuntime();
    ~SceneRuntime();
    SceneRuntime(const SceneRuntime&) = delete;
    SceneRuntime& operator=(const SceneRuntime&) = delete;

    static SceneRuntime& Current();
    static bool HasCurrent();

    // Scene registry and loading.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the active scene: at the end of the current frame, or at once outside a frame.
    void LoadScene(std::string_view name);
    /// Loads on the next frame's end; the operation completes then.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& ActiveScene();
    /// The scene of objects kept across loads.
    Scene& PersistentScene();
    /// Every loaded scene: active first, then additive ones, then the persistent one.
    std::vector<Scene*> LoadedScenes();
    /// Called after each scene load with the new scene.
    void AddSceneLoadedListener(std::function<void(Scene&)> listener);
    /// Finds the first component of type T on an active object of any loaded scene.
    template <class T> T* FindObjectOfType();
    /// Every component of type T on active objects of the loaded scenes, in scene and tree order.
    template <class T> std::vector<T*> FindObjectsOfType();
    /// The object at a '/'-path from a root of any loaded scene.
    SceneObject* FindObject(std::string_view path);

    // Frame phases, called by the Application in this order.
    void BeginFrame() { _inFrame = true; }
    void RunStarts();
    void RunFixedStep();
    void RunUpdate();
    void RunAfterUpdate();
    /// Destroys what was queued this frame, then performs a pending scene load.
    void EndFrame();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    /// Destroys every scene and object (application end).
    void Shutdown();

    /// Called with each component that stops being live (disabled, deactivated or destroyed).
    std::function<void(Component*)> onComponentStopped;

    // Used by SceneObject and Component.
    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    void DestroyNow(SceneObject* object);
    void EnterLive(Component& c);
    void LeaveLive(Component& c);
    size_t LiveFrameComponents() const;

private:
    void PerformLoad(const std::string& name, LoadSceneMode mode);
    void DestroyTree(SceneObject& object);
    void ForEachObject(const std::function<bool(SceneObject&)>& visit);
    void CompactLists();

    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes; // [0] is the active scene
    std::vector<std::function<void(Scene&)>> _loadedListeners;
    std::vector<Component*> _frameList;
    std::vector<Component*> _startList;
    size_t _frameHoles = 0;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesToWait;
    };
    std::vector<PendingLoad> _pendingLoads;
    bool _inFrame = false;
};

} // namespace engine

#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"

namespace engine {
template <class T>
T* SceneRuntime::FindObjectOfType() {
    T* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return true;
        if (T* c = o.GetComponent<T>()) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}
template <class T>
std::vector<T*> SceneRuntime::FindObjectsOfType() {
    std::vector<T*> found;
    ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return true;
        for (T* c : o.GetComponents<T>()) found.push_back(c);
        return true;
    });
    return found;
}
} // namespace engine
