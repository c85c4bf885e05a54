// Scene tree edits and activity propagation.
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

// Keeps the scene tree and its cached activity in step as objects are created, moved and switched.
// An object is held by one unique_ptr, in its parent's child list or its scene's root list, and a
// move takes that pointer out with Detach before pushing it elsewhere. Create, SetActive and
// SetParent end in RefreshActivity, which runs hooks where activity changed and then descends.
// Destruction is passed on to SceneRuntime.
SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    _ownedTransform = std::make_unique<Transform>();
    _ownedTransform->_owner = this;
    _ownedTransform->_created = true;
    _transform = _ownedTransform.get();
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto& runtime = SceneRuntime::Current();
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        parent->_children.push_back(std::move(object));
        // A new object starts inactive; this call, made once parent, scene and list are set, turns
        // it active if the parent is.
        raw->RefreshActivity(parent->_activeInHierarchy);
    } else {
        Scene& scene = runtime.ActiveScene();
        raw->_scene = &scene;
        scene._roots.push_back(std::move(object));
        raw->RefreshActivity(true);
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivity(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::FinishCreation(Component& c) {
    // Set before the hook, so that an OnCreate which toggles its object's activity does not get
    // run a second time.
    c._created = true;
    Log::Guarded([this] { return "OnCreate of " + Name(); }, [&c] { c.OnCreate(); });
}

void SceneObject::RefreshActivity(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroyQueued;
    // Unchanged activity ends the descent: under a reactivated parent, a child with its own flag
    // off stays inactive and its subtree is not visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    auto& runtime = SceneRuntime::Current();
    if (now) {
        // Components added by a hook are handled by AddComponent itself, so walk by index.
        for (size_t i = 0; i <= _components.size() && _activeInHierarchy; ++i) {
            // Index 0 is the transform and index i is _components[i - 1]; size and element are
            // read anew each pass because a hook may grow the vector.
            Component* c = i == 0 ? static_cast<Component*>(_transform) : _components[i - 1].get();
            if (c->_destroyQueued) continue;
            if (!c->_created) FinishCreation(*c);
            // Checked again because OnCreate may have deactivated the object, or disabled, enabled
            // or destroyed the component.
            if (_activeInHierarchy && c->_enabled && !c->_live && !c->_destroyQueued) runtime.EnterLive(*c);
        }
    } else {
        for (size_t i = 0; i <= _components.size(); ++i) {
            Component* c = i == 0 ? static_cast<Component*>(_transform) : _components[i - 1].get();
            if (c->_live) runtime.LeaveLive(*c);
            // Called for components that were not live too, since a disabled behaviour can still
            // own routines.
            if (runtime.onComponentStopped) runtime.onComponentStopped(c);
        }
    }
    // Passes the member rather than `now`, which is stale if a hook changed the activity during
    // the walk.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActivity(_activeInHierarchy);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, bool isTransform) {
    component->_owner = this;
    Component* raw = component.get();
    // Dropped before the hooks run, so a lookup made in OnCreate is rebuilt with the new component
    // in it.
    ForgetLookups();
    if (isTransform) {
        auto* t = static_cast<Transform*>(component.release());
        // The replaced transform is freed below: it must leave the runtime's lists first, and the children forget
        // what they knew of it.
        if (_transform->_live) SceneRuntime::Current().LeaveLive(*_transform);
        _transform->ForgetChain();
        // A mark taken of the old transform must not pass for one of the new.
        t->_forgets = _transform->_forgets + 1;
        // The replacement takes over the local pose, which must be read before the reset frees the
        // old transform.
        t->SetLocalPosition(_transform->LocalPosition());
        t->SetLocalEulerAngles(_transform->LocalEulerAngles());
        t->SetLocalScale(_transform->LocalScale());
        _ownedTransform.reset(t);
        _transform = t;
    } else {
        _components.push_back(std::move(component));
    }
    // On an inactive object OnCreate waits for the first activation, in RefreshActivity.
    if (_activeInHierarchy) {
        FinishCreation(*raw);
        if (_activeInHierarchy && raw->_enabled && !raw->_live && !raw->_destroyQueued) {
            SceneRuntime::Current().EnterLive(*raw);
        }
    }
    return raw;
}

// Takes ownership out of the containing list but leaves _parent and _scene as they were; the
// caller must store the result, or the object is freed with it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    ENGINE_ASSERT(it != list.end(), "object missing from its container");
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Walks up from the new parent; meeting this object would mean a subtree that owns itself and
    // hangs from no scene.
    for (SceneObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: an object cannot become a child of its own subtree: " + Name());
            return;
        }
    }
    // Read before the move, while the old parent chain still determines it.
    Vector3 world = _transform->Position();
    std::unique_ptr<SceneObject> self = Detach();
    if (parent) {
        _parent = parent;
        SetSceneRecursive(parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        _scene->_roots.push_back(std::move(self));
    }
    _transform->ParentChanged();
    if (worldPositionStays) _transform->SetPosition(world);
    // Comes last, so hooks see the new parent, scene and position.
    RefreshActivity(_parent ? _parent->_activeInHierarchy : true);
}

int SceneObject::SiblingIndex() const {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int current = SiblingIndex();
    if (current < 0) return;
    // Out-of-range indices go to the nearest end: with three siblings, 9 becomes 2 and -1 becomes
    // 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// An empty path returns this object. Only the first live child of a given name is followed; a miss
// below it does not try a later namesake.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : at->_children) {
            if (child->Name() == head && !child->_destroyQueued) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

void Destroy(SceneObject* object) {
    if (object && !object->IsDestroyed()) SceneRuntime::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component && !component->IsDestroyed()) SceneRuntime::Current().QueueDestroy(component);
}

void DestroyImmediate(SceneObject* object) {
    if (object && !object->IsDestroyed()) SceneRuntime::Current().DestroyNow(object);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object->Root();
    auto& runtime = SceneRuntime::Current();
    Scene& persistent = runtime.PersistentScene();
    if (root->_scene == &persistent) return;
    // Detach finds the root list through _scene, so it must run before the scene is changed.
    std::unique_ptr<SceneObject> self = root->Detach();
    root->SetSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(self));
}

} // namespace engine
