// WorldPool: one world's pools of reusable objects (entities, components, states, abilities), keyed by exact type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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

/// Free lists per type: after warm-up a take or a return allocates nothing, and a return is O(1). Objects are
/// made in blocks that double the type's stock, so a world whose live count creeps to new highs allocates a
/// handful of times instead of once per new high. The pool owns every object it made until it is destroyed;
/// borrowers give them back with Return. Main thread only.
class WorldPool {
public:
    WorldPool() = default;
    WorldPool(const WorldPool&) = delete;
    WorldPool& operator=(const WorldPool&) = delete;
    ~WorldPool();

    /// A free object of exactly T (reset), or a new one.
    template <class T>
    T* Take();
    /// Makes new objects of T, in one block, until at least `count` wait to be taken (returned or never used), so
    /// a world that knows what it will need takes them later without allocating. Those waiting already are
    /// handed out first, as they would have been without it.
    template <class T>
    void Reserve(size_t count);
    /// Gives an object back. Null is ignored; an object already free, or not made by this pool, is refused
    /// with an error log and changes nothing. Inline: an entity's end returns each of its components and states.
    void Return(WorldPooled* object);

    /// Objects of T handed out at least once, how many of them are back and free, and how many made in a block
    /// are still waiting for their first use (for checks).
    template <class T>
    size_t MadeCount() const;
    template <class T>
    size_t FreeCount() const;
    template <class T>
    size_t SpareCount() const;

private:
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    /// The bucket of a type key, made on first use. Inline through a small table of recent keys: a take or
    /// a reserve asks it every time, and the hash map behind it is walked only on a miss. A key may stand in
    /// either slot of its pair, so two busy types whose keys share a slot (the keys are addresses, so which do
    /// depends on how the program was laid out) do not keep sending each other down the long way.
    WorldPoolBucket& BucketFor(const void* key) {
        const size_t slot = RecentSlot(key);
        if (_recent[slot].key == key) return *_recent[slot].bucket;
        if (_recent[slot ^ 1].key == key) return *_recent[slot ^ 1].bucket;
        return FindOrMakeBucket(key);
    }
    WorldPoolBucket& FindOrMakeBucket(const void* key);
    const WorldPoolBucket* FindBucket(const void* key) const;
    static size_t RecentSlot(const void* key) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * uint64_t{0x9E3779B97F4A7C15}) >> 58);
    }
    /// What a block keeps just before its first object: the allocation it lies in and how many objects it holds.
    struct BlockHeader {
        void* raw;
        size_t count;
    };
    /// `count` default-initialised objects of T in one allocation, the first starting a cache line, so a type
    /// whose size is a whole number of lines (an entity) has every object's fields on the same lines.
    template <class T>
    static T* MakeBlock(size_t count);
    /// Destroys a block made by MakeBlock<T>, last object first.
    template <class T>
    static void DestroyBlock(void* first);
    static WorldPooled* TakeFree(WorldPoolBucket& bucket);
    /// Logs why a non-null object is refused.
    void Refuse(const WorldPooled& object) const;
    static WorldPooled* TakeSpare(WorldPoolBucket& bucket);
    /// How many objects the bucket's next block holds.
    static size_t NextBlockSize(const WorldPoolBucket& bucket);
    /// Takes ownership of a block of `count` new objects and makes room for them in the bucket's lists.
    static void AdoptBlock(WorldPoolBucket& bucket, void* block, size_t count, void (*destroy)(void*));
    /// Files one object of an adopted block as a spare.
    static void FileSpare(WorldPoolBucket& bucket, WorldPooled& object);
    /// Moves the last `count` spares below the others, so the spares filed before them are taken first.
    static void SinkNewestSpares(WorldPoolBucket& bucket, size_t count);

    /// A type key and its bucket; a key stands in the slot RecentSlot names or the other of its pair. A miss puts
    /// its key in the named slot and moves what stood there to the other, so the two keys used last stay.
    struct Recent {
        const void* key = nullptr;
        WorldPoolBucket* bucket = nullptr;
    };

    std::unordered_map<const void*, std::unique_ptr<WorldPoolBucket>> _buckets;
    std::array<Recent, 64> _recent{};
};

struct WorldPoolBucket {
    /// One allocation holding several objects of the bucket's type, and how to destroy it.
    struct Block {
        void* storage = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    WorldPoolBucket() = default;
    WorldPoolBucket(const WorldPoolBucket&) = delete;
    WorldPoolBucket& operator=(const WorldPoolBucket&) = delete;
    ~WorldPoolBucket();

    WorldPool* owner = nullptr;
    std::vector<Block> blocks;
    /// Every object of every block.
    size_t made = 0;
    /// Returned objects, reused last in first out; capacity always covers `made`, so a return never allocates.
    std::vector<WorldPooled*> free;
    /// Objects never handed out yet, used once `free` is empty; they are fresh and skip Reuse.
    std::vector<WorldPooled*> spare;
};

inline WorldPool* WorldPooled::GetPool() const { return _bucket ? _bucket->owner : nullptr; }

inline WorldPooled* WorldPool::TakeFree(WorldPoolBucket& bucket) {
    if (bucket.free.empty()) return nullptr;
    WorldPooled* object = bucket.free.back();
    bucket.free.pop_back();
    object->_free = false;
    return object;
}

inline void WorldPool::Return(WorldPooled* object) {
    if (!object) return;
    if (!object->_bucket || object->_bucket->owner != this || object->_free) {
        Refuse(*object);
        return;
    }
    object->_free = true;
    // The free list's capacity covers every object made, so this never allocates.
    object->_bucket->free.push_back(object);
}

template <class T>
T* WorldPool::MakeBlock(size_t count) {
    constexpr size_t kLine = alignof(T) > 64 ? alignof(T) : 64;
    void* raw = ::operator new(count * sizeof(T) + sizeof(BlockHeader) + kLine);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader) + kLine - 1) & ~uintptr_t{kLine - 1};
    ::new (reinterpret_cast<void*>(start - sizeof(BlockHeader))) BlockHeader{raw, count};
    T* first = reinterpret_cast<T*>(start);
    size_t made = 0;
    try {
        for (; made < count; ++made) ::new (static_cast<void*>(first + made)) T;
    } catch (...) {
        while (made-- > 0) first[made].~T();
        ::operator delete(raw);
        throw;
    }
    return first;
}

template <class T>
void WorldPool::DestroyBlock(void* first) {
    const auto* header = reinterpret_cast<const BlockHeader*>(static_cast<char*>(first) - sizeof(BlockHeader));
    void* raw = header->raw;
    for (size_t i = header->count; i-- > 0;) static_cast<T*>(first)[i].~T();
    ::operator delete(raw);
}

template <class T>
T* WorldPool::Take() {
    static_assert(std::is_base_of_v<WorldPooled, T>, "pooled world objects derive from WorldPooled");
    WorldPoolBucket& bucket = BucketFor(TypeKey<T>());
    if (WorldPooled* reused = TakeFree(bucket)) {
        reused->Reuse();
        return static_cast<T*>(reused);
    }
    if (bucket.spare.empty()) {
        const size_t count = NextBlockSize(bucket);
        T* block = MakeBlock<T>(count);
        AdoptBlock(bucket, block, count, &DestroyBlock<T>);
        // Filed last to first, so the block is handed out in address order.
        for (size_t i = count; i-- > 0;) FileSpare(bucket, block[i]);
    }
    return static_cast<T*>(TakeSpare(bucket));
}

template <class T>
void WorldPool::Reserve(size_t count) {
    static_assert(std::is_base_of_v<WorldPooled, T>, "pooled world objects derive from WorldPooled");
    WorldPoolBucket& bucket = BucketFor(TypeKey<T>());
    const size_t waiting = bucket.free.size() + bucket.spare.size();
    if (waiting >= count) return;
    const size_t more = count - waiting;
    T* block = MakeBlock<T>(more);
    AdoptBlock(bucket, block, more, &DestroyBlock<T>);
    for (size_t i = more; i-- > 0;) FileSpare(bucket, block[i]);
    SinkNewestSpares(bucket, more);
}

template <class T>
size_t WorldPool::MadeCount() const {
    const WorldPoolBucket* bucket = FindBucket(TypeKey<T>());
    return bucket ? bucket->made - bucket->spare.size() : 0;
}

template <class T>
size_t WorldPool::FreeCount() const {
    const WorldPoolBucket* bucket = FindBucket(TypeKey<T>());
    return bucket ? bucket->free.size() : 0;
}

template <class T>
size_t WorldPool::SpareCount() const {
    const WorldPoolBucket* bucket = FindBucket(TypeKey<T>());
    return bucket ? bucket->spare.size() : 0;
}
