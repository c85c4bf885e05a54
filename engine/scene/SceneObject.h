// SceneObject: a node of the scene tree that owns its children and components.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

/// A node of a scene: owns its children and its components; its Transform is always present.
/// Create with SceneObject::Create; remove with Destroy (end of frame) or DestroyImmediate.
class SceneObject final : public Object {
public:
    /// A new active object: a root of the active scene, or the last child of `parent`.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Runs OnEnable/OnDisable on every component of the subtree whose activity changes.
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    /// Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const { return _children[index].get(); }
    std::span<const std::unique_ptr<SceneObject>> Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at a '/'-separated path of names, or nullptr.
    SceneObject* Find(std::string_view path) const;
    SceneObject* Root();
    Scene* GetScene() const { return _scene; }

    Transform& GetTransform() const { return *_transform; }

    /// Adds a component; its OnCreate (and OnEnable) run inside this call when the object is active.
    /// A Transform-derived type replaces the object's transform.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Calls `f(T&)` for each component that is a T, in order; `f` must not add or remove components here.
    template <class T, class F> void ForEachComponent(F&& f) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t i) const { return _components[i].get(); }

    /// Hidden objects are left out of the scene tree shown to people; they work as any other.
    bool HiddenInTree() const { return _hidden; }
    void SetHiddenInTree(bool hidden) { _hidden = hidden; }
    bool DestroyQueued() const { return _destroyQueued; }

private:
    friend class Scene;
    friend class SceneRuntime;
    friend class Component;
    friend void DontDestroyOnLoad(SceneObject* object);
    explicit SceneObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, bool isTransform);
    void RefreshActivity(bool parentActive);
    void FinishCreation(Component& c);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> Detach();

    // The typed index: for each component type asked of this object, where its matches sit in _lookupHits.
    // Filled on the first ask of a type and dropped whenever a component comes or goes, so a walk that asks
    // every frame casts nothing after its first frame.
    struct TypedLookup {
        const void* type;
        uint32_t first;
        uint32_t count;
    };
    template <class T> static const void* LookupKey() {
        static const char key = 0;
        return &key;
    }
    template <class T> const TypedLookup& Lookup() const;
    void ForgetLookups() {
        _lookups.clear();
        _lookupHits.clear();
    }

    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    std::unique_ptr<Transform> _ownedTransform;
    mutable std::vector<TypedLookup> _lookups;
    mutable std::vector<void*> _lookupHits;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hidden = false;
    bool _destroyQueued = false;
};

/// Destroys an object (its subtree) or a component at the end of the current frame.
void Destroy(SceneObject* object);
void Destroy(Component* component);
/// Destroys at once. Never call on an object whose hook is running.
void DestroyImmediate(SceneObject* object);
/// Keeps a root object (the root of `object`) across scene loads.
void DontDestroyOnLoad(SceneObject* object);

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), std::is_base_of_v<Transform, T>);
    return raw;
}

template <class T>
const SceneObject::TypedLookup& SceneObject::Lookup() const {
    const void* key = LookupKey<T>();
    for (const TypedLookup& l : _lookups) {
        if (l.type == key) return l;
    }
    TypedLookup made{key, static_cast<uint32_t>(_lookupHits.size()), 0};
    auto note = [&](T* t) {
        _lookupHits.push_back(const_cast<void*>(static_cast<const void*>(t)));
        ++made.count;
    };
    if (auto* t = dynamic_cast<T*>(_transform)) note(t);
    for (auto& c : _components) {
        if (c->_destroyQueued) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) note(t);
    }
    _lookups.push_back(made);
    return _lookups.back();
}

template <class T>
T* SceneObject::GetComponent() const {
    const TypedLookup& l = Lookup<T>();
    return l.count ? static_cast<T*>(_lookupHits[l.first]) : nullptr;
}

template <class T, class F>
void SceneObject::ForEachComponent(F&& f) const {
    const TypedLookup l = Lookup<T>();
    for (uint32_t i = 0; i < l.count; ++i) f(*static_cast<T*>(_lookupHits[l.first + i]));
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    if (auto* t = dynamic_cast<T*>(_transform)) out.push_back(t);
    for (auto& c : _components) {
        if (c->_destroyQueued) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (auto& child : _children) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

} // namespace engine
