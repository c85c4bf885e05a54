// MonoSingleton<T>: base of process-wide manager components, found or created on first use and kept under "ManagerRoot".
#pragma once

#include <string_view>
#include <type_traits>

#include "core/singleton/SingletonMarkers.h"
#include "core/singleton/SingletonRoot.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

/// Derive as `class UserManager : public MonoSingleton<UserManager>`. Main thread only.
/// The instance is held as a Ref: once its object is destroyed (or its Application ends) it counts as absent.
template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    static constexpr std::string_view StaticManagerOption = "(Static)";
    static constexpr std::string_view DynamicManagerOption = "(Dynamic)";

    /// The live manager: the stored one, else the first found in the loaded scenes (adopted), else a new one.
    static T& Instance() {
        if (T* live = instance_.Get()) return *live;
        ENGINE_ASSERT(SingletonRoot::IsRunning(), "MonoSingleton::Instance needs a running scene runtime");
        // The search also finds a component whose own OnCreate is asking, so no second manager is made.
        if (T* found = engine::SceneRuntime::Current().FindObjectOfType<T>()) {
            instance_ = found;
            SetInstanceObject(&found->Owner());
        } else {
            CreateInstance();
        }
        return *instance_.Get();
    }

    /// True when no live manager is stored; never searches, never creates.
    static bool IsNull() { return !instance_; }

    /// Creates the manager on a new scene object named after T; nothing when one is live or nothing runs.
    static void CreateInstance() {
        if (instance_ || !SingletonRoot::IsRunning()) return;
        engine::SceneObject* object = engine::SceneObject::Create(SingletonRoot::BareTypeName(typeid(T)));
        T* added = object->AddComponent<T>();
        if (!instance_) instance_ = added;
        if constexpr (!std::is_base_of_v<IAppearable, T>) object->SetHiddenInTree(true);
        SetInstanceObject(object);
    }

    /// Keeps the manager's object across scene loads under the root, unless T is IDestructible.
    static void SetInstanceObject(engine::SceneObject* singletonObject) {
        if constexpr (std::is_base_of_v<IDestructible, T>) {
            return;
        } else {
            if (!singletonObject || !SingletonRoot::IsRunning()) return;
            engine::SceneObject* root = SingletonRoot::GetRootInstance();
            if (root && singletonObject->Parent() != root) singletonObject->SetParent(root, false);
        }
    }

    /// Destroys the manager's object (end of frame) and clears the instance.
    static void DestroyInstance() {
        if (T* live = instance_.Get()) {
            engine::SceneObject* object = &live->Owner();
            instance_.Reset();
            if (!object->DestroyQueued()) engine::Destroy(object);
        }
    }

protected:
    /// Destroy hook; overriders call the base.
    void OnDestroy() override {
        if (std::is_base_of_v<IDestructible, T> || !SingletonRoot::IsRunning()) {
            // The object is already being destroyed: only forget it.
            if (instance_.Get() == static_cast<engine::Component*>(this)) instance_.Reset();
        }
    }

private:
    static inline engine::Ref<T> instance_;
};
