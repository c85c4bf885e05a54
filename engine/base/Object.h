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

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Unique for the process, never reused.
    int64_t InstanceId() const { return _id; }
    /// True once the object has been destroyed (its memory may already be gone for raw pointers).
    bool IsDestroyed() const { return !_life->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

protected:
    /// Marks the object dead for every Ref; called by the owner when the object is destroyed.
    void MarkDestroyed() { _life->alive = false; }
    friend class SceneObject;
    friend class ObjectDestroyer;

private:
    std::string _name;
    int64_t _id;
    std::shared_ptr<ObjectLife> _life;
};

/// Non-owning handle to an Object-derived T; tests false once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _life(object ? object->Life() : nullptr), _ptr(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other._life), _ptr(other._ptr) {}

    explicit operator bool() const { return _ptr != nullptr && _life && _life->alive; }
    /// The object, or nullptr once it is destroyed.
    T* Get() const { return *this ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U> friend class Ref;
    std::shared_ptr<ObjectLife> _life;
    T* _ptr = nullptr;
};

} // namespace engine
