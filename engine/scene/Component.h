// Component: a piece of behaviour or data attached to a scene object, with the lifecycle hooks the loop calls.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class SceneObject;
class Transform;

/// Attached to exactly one SceneObject, which owns it. Hooks run on the main thread:
/// OnCreate inside AddComponent (or at first activation), OnEnable on every activation while enabled,
/// OnStart before the first update, OnDisable on every deactivation, OnDestroy at the end of the frame of Destroy.
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    /// The enabled flag, apart from the object's activity.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Created() const { return _created; }

    template <class T> T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    /// Whether the loop should call OnUpdate/OnFixedStep/OnAfterUpdate (data-only components say no).
    virtual bool WantsFrameCalls() const { return true; }

private:
    friend class SceneObject;
    friend class SceneRuntime;
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;          // OnEnable ran and OnDisable not yet
    bool _destroyQueued = false;
    int _updateSlot = -1;        // index in the runtime's frame list, -1 when absent
    int _startSlot = -1;
};

} // namespace engine
