// WorldPool: one world's pools of reusable objects (entities, components, states, abilities), keyed by exact type.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

class WorldPool;
struct WorldPoolBucket;

/// Base of every object a WorldPool hands out. `Reuse` runs on every hand-out after the first, so an object
/// never carries its previous user's state into a new use.
class WorldPooled {
public:
    virtual ~WorldPooled() = default;
    /// Resets the object for its next user; overriders call the base.
    virtual void Reuse() {}

protected:
    /// The pool that made this object (null for one made elsewhere).
    WorldPool* GetPool() const;

private:
    friend class WorldPool;
    WorldPoolBucket* _bucket = nullptr;
    bool _free = false;
};

/// Free lists per type: after warm-up a take or a return allocates nothing, and a return is O(1). The pool
/// owns every object it made until it is destroyed; borrowers give them back with Return. Main thread only.
class WorldPool {
public:
    WorldPool() = default;
    WorldPool(const WorldPool&) = delete;
    WorldPool& operator=(const WorldPool&) = delete;
    ~WorldPool();

    /// A free object of exactly T (reset), or a new one.
    template <class T>
    T* Take();
    /// Gives an object back. Null is ignored; an object already free, or not made by this pool, is refused
    /// with an error log and changes nothing.
    void Return(WorldPooled* object);

    /// Objects of T made so far, and how many of them are free (for checks).
    template <class T>
    size_t MadeCount() const;
    template <class T>
    size_t FreeCount() const;

private:
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    WorldPoolBucket& BucketFor(const void* key);
    const WorldPoolBucket* FindBucket(const void* key) const;
    static WorldPooled* TakeFree(WorldPoolBucket& bucket);
    void Adopt(WorldPoolBucket& bucket, std::unique_ptr<WorldPooled> object);

    std::unordered_map<const void*, std::unique_ptr<WorldPoolBucket>> _buckets;
};

struct WorldPoolBucket {
    WorldPool* owner = nullptr;
    std::vector<std::unique_ptr<WorldPooled>> made;
    std::vector<WorldPooled*> free;
};

inline WorldPool* WorldPooled::GetPool() const { return _bucket ? _bucket->owner : nullptr; }

template <class T>
T* WorldPool::Take() {
    static_assert(std::is_base_of_v<WorldPooled, T>, "pooled world objects derive from WorldPooled");
    WorldPoolBucket& bucket = BucketFor(TypeKey<T>());
    if (WorldPooled* reused = TakeFree(bucket)) {
        reused->Reuse();
        return static_cast<T*>(reused);
    }
    auto made = std::make_unique<T>();
    T* object = made.get();
    Adopt(bucket, std::move(made));
    return object;
}

template <class T>
size_t WorldPool::MadeCount() const {
    const WorldPoolBucket* bucket = FindBucket(TypeKey<T>());
    return bucket ? bucket->made.size() : 0;
}

template <class T>
size_t WorldPool::FreeCount() const {
    const WorldPoolBucket* bucket = FindBucket(TypeKey<T>());
    return bucket ? bucket->free.size() : 0;
}
