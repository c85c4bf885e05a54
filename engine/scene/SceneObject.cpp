// Scene tree edits and activity propagation.
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    ownedTransform_ = std::make_unique<Transform>();
    ownedTransform_->owner_ = this;
    ownedTransform_->created_ = true;
    transform_ = ownedTransform_.get();
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto& runtime = SceneRuntime::Current();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(object));
        raw->RefreshActivity(parent->activeInHierarchy_);
    } else {
        Scene& scene = runtime.ActiveScene();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
        raw->RefreshActivity(true);
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::FinishCreation(Component& c) {
    c.created_ = true;
    try {
        c.OnCreate();
    } catch (const std::exception& e) {
        Log::Exception(e, "OnCreate of " + Name());
    }
}

void SceneObject::RefreshActivity(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyQueued_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto& runtime = SceneRuntime::Current();
    if (now) {
        // Components added by a hook are handled by AddComponent itself, so walk by index.
        for (size_t i = 0; i <= components_.size() && activeInHierarchy_; ++i) {
            Component* c = i == 0 ? static_cast<Component*>(transform_) : components_[i - 1].get();
            if (c->destroyQueued_) continue;
            if (!c->created_) FinishCreation(*c);
            if (activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroyQueued_) runtime.EnterLive(*c);
        }
    } else {
        for (size_t i = 0; i <= components_.size(); ++i) {
            Component* c = i == 0 ? static_cast<Component*>(transform_) : components_[i - 1].get();
            if (c->live_) runtime.LeaveLive(*c);
            if (runtime.onComponentStopped) runtime.onComponentStopped(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity(activeInHierarchy_);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, bool isTransform) {
    component->owner_ = this;
    Component* raw = component.get();
    if (isTransform) {
        auto* t = static_cast<Transform*>(component.release());
        // The replaced transform is freed below: it must leave the runtime's lists first.
        if (transform_->live_) SceneRuntime::Current().LeaveLive(*transform_);
        t->SetLocalPosition(transform_->LocalPosition());
        t->SetLocalEulerAngles(transform_->LocalEulerAngles());
        t->SetLocalScale(transform_->LocalScale());
        ownedTransform_.reset(t);
        transform_ = t;
    } else {
        components_.push_back(std::move(component));
    }
    if (activeInHierarchy_) {
        FinishCreation(*raw);
        if (activeInHierarchy_ && raw->enabled_ && !raw->live_ && !raw->destroyQueued_) {
            SceneRuntime::Current().EnterLive(*raw);
        }
    }
    return raw;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    ENGINE_ASSERT(it != list.end(), "object missing from its container");
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: an object cannot become a child of its own subtree: " + Name());
            return;
        }
    }
    Vector3 world = transform_->Position();
    std::unique_ptr<SceneObject> self = Detach();
    if (parent) {
        parent_ = parent;
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) transform_->SetPosition(world);
    RefreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

int SceneObject::SiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = SiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : at->children_) {
            if (child->Name() == head && !child->destroyQueued_) {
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
    while (o->parent_) o = o->parent_;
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
    if (root->scene_ == &persistent) return;
    std::unique_ptr<SceneObject> self = root->Detach();
    root->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(self));
}

} // namespace engine
