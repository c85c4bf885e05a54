// Object: the named, identified base of everything the engine owns, and Ref<T>, a handle that knows when it died.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// Shared liveness record of one object; outlives the object so handles can test it.
struct ObjectLife {
    bool alive = true;
};

/// Base of scene objects and components: name, process-unique id, destroyed flag.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Unique for the process, never reused.
    int64_t InstanceId() const { return id_; }
    /// True once the object has been destroyed (its memory may already be gone for raw pointers).
    bool IsDestroyed() const { return !life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

protected:
    /// Marks the object dead for every Ref; called by the owner when the object is destroyed.
    void MarkDestroyed() { life_->alive = false; }
    friend class SceneObject;
    friend class ObjectDestroyer;

private:
    std::string name_;
    int64_t id_;
    std::shared_ptr<ObjectLife> life_;
};

/// Non-owning handle to an Object-derived T; tests false once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr), ptr_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    explicit operator bool() const { return ptr_ != nullptr && life_ && life_->alive; }
    /// The object, or nullptr once it is destroyed.
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U> friend class Ref;
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
