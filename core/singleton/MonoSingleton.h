// MonoSingleton<T>: base of the run's manager components, made explicitly, found by Instance() and kept under "ManagerRoot".
#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "core/singleton/SingletonMarkers.h"
#include "core/singleton/SingletonRoot.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

/// Derive as `class UserManager : public MonoSingleton<UserManager>`. Main thread only.
/// The instance is held as a Ref in the current Application's stores: once its object is destroyed it counts as
/// absent, and a new Application starts without one.
template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    static constexpr std::string_view StaticManagerOption = "(Static)";
    static constexpr std::string_view DynamicManagerOption = "(Dynamic)";

    /// The live manager: the stored one, else the first found in the loaded scenes (adopted). It never makes one:
    /// a manager nobody made is a wiring fault, and the run stops there naming it (SingletonRoot::MissingManager),
    /// rather than going on with an empty one.
    static T& Instance() {
        if (T* live = HeldManager().Get()) return *live;
        ENGINE_ASSERT(SingletonRoot::IsRunning(), "MonoSingleton::Instance needs a running scene runtime");
        // The search also finds a component whose own OnCreate is asking, so no second manager is made.
        T* found = engine::SceneRuntime::Current().FindObjectOfType<T>();
        if (!found) SingletonRoot::MissingManager(typeid(T));
        HeldManager() = found;
        SetInstanceObject(&found->Owner());
        return *found;
    }

    /// True when no live manager is stored (always without a running Application); never searches, never creates.
    /// The query for code that may run where a manager is legitimately absent (tear-down, tools, partial wiring).
    static bool IsNull() { return !SingletonRoot::IsRunning() || !HeldManager(); }

    /// Makes the manager on a new scene object named after T, constructed from `definition` (managers that take
    /// a definition struct get it before their creation hook runs); nothing when one is live or nothing runs.
    /// The wiring calls it for every manager, and test fixtures for the ones their code finds.
    template <class... Definition>
    static void CreateInstance(Definition&&... definition) {
        if (!SingletonRoot::IsRunning() || HeldManager()) return;
        engine::SceneObject* object = engine::SceneObject::Create(SingletonRoot::BareTypeName(typeid(T)));
        T* added = object->AddComponent<T>(std::forward<Definition>(definition)...);
        if (!HeldManager()) HeldManager() = added;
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
        if (!SingletonRoot::IsRunning()) return;
        if (T* live = HeldManager().Get()) {
            engine::SceneObject* object = &live->Owner();
            HeldManager().Reset();
            if (!object->DestroyQueued()) engine::Destroy(object);
        }
    }

protected:
    /// Destroy hook; overriders call the base.
    void OnDestroy() override {
        if (std::is_base_of_v<IDestructible, T> || !SingletonRoot::IsRunning()) {
            // The object is already being destroyed: only forget it.
            if (SingletonRoot::IsRunning() && HeldManager().Get() == static_cast<engine::Component*>(this)) HeldManager().Reset();
        }
    }

private:
    /// Where the run keeps the manager of type T.
    struct ManagerSlot {
        engine::Ref<T> instance;
    };
    static engine::Ref<T>& HeldManager() { return engine::ApplicationStore<ManagerSlot>().instance; }
};
