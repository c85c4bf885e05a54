// WorldPool: LIFO free lists whose capacity always covers every object made, so returns never allocate.
#include "world/ecs/WorldPool.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"

WorldPool::~WorldPool() = default;

WorldPoolBucket::~WorldPoolBucket() {
    for (const Block& block : blocks) block.destroy(block.storage);
}

WorldPoolBucket& WorldPool::FindOrMakeBucket(const void* key) {
    auto it = _buckets.find(key);
    if (it == _buckets.end()) {
        auto bucket = std::make_unique<WorldPoolBucket>();
        bucket->owner = this;
        it = _buckets.emplace(key, std::move(bucket)).first;
    }
    // Buckets live as long as the pool, so a kept pointer never dangles.
    const size_t slot = RecentSlot(key);
    _recent[slot ^ 1] = _recent[slot];
    _recent[slot] = {key, it->second.get()};
    return *it->second;
}

const WorldPoolBucket* WorldPool::FindBucket(const void* key) const {
    auto it = _buckets.find(key);
    return it == _buckets.end() ? nullptr : it->second.get();
}

WorldPooled* WorldPool::TakeSpare(WorldPoolBucket& bucket) {
    WorldPooled* object = bucket.spare.back();
    bucket.spare.pop_back();
    object->_free = false;
    return object;
}

size_t WorldPool::NextBlockSize(const WorldPoolBucket& bucket) {
    // Doubling keeps the number of blocks logarithmic in the high-water mark; the first block is small because
    // many types only ever have one or two live objects in a world.
    constexpr size_t kFirstBlock = 4;
    return bucket.made < kFirstBlock ? kFirstBlock : bucket.made;
}

void WorldPool::AdoptBlock(WorldPoolBucket& bucket, void* block, size_t count, void (*destroy)(void*)) {
    bucket.blocks.push_back({block, destroy});
    bucket.made += count;
    bucket.spare.reserve(bucket.spare.size() + count);
    bucket.free.reserve(bucket.made);
}

void WorldPool::FileSpare(WorldPoolBucket& bucket, WorldPooled& object) {
    object._bucket = &bucket;
    // A spare counts as free, so returning one that was never handed out is refused as a double return.
    object._free = true;
    bucket.spare.push_back(&object);
}

void WorldPool::SinkNewestSpares(WorldPoolBucket& bucket, size_t count) {
    // Spares are taken from the back: the older ones go back on top, each run keeping its own order.
    std::rotate(bucket.spare.begin(), bucket.spare.end() - static_cast<std::ptrdiff_t>(count), bucket.spare.end());
}

void WorldPool::Refuse(const WorldPooled& object) const {
    if (!object._bucket || object._bucket->owner != this) {
        engine::Log::Error("WorldPool: an object this pool did not make is returned; the return is refused");
        return;
    }
    // A second return would hand the same object to two users.
    engine::Log::Error("WorldPool: an object is returned twice; the second return is refused");
}
