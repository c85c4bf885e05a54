// WorldPool: LIFO free lists whose capacity always covers every object made, so returns never allocate.
#include "world/ecs/WorldPool.h"

#include "engine/base/Log.h"

WorldPool::~WorldPool() = default;

WorldPoolBucket& WorldPool::BucketFor(const void* key) {
    auto it = _buckets.find(key);
    if (it == _buckets.end()) {
        auto bucket = std::make_unique<WorldPoolBucket>();
        bucket->owner = this;
        it = _buckets.emplace(key, std::move(bucket)).first;
    }
    return *it->second;
}

const WorldPoolBucket* WorldPool::FindBucket(const void* key) const {
    auto it = _buckets.find(key);
    return it == _buckets.end() ? nullptr : it->second.get();
}

WorldPooled* WorldPool::TakeFree(WorldPoolBucket& bucket) {
    if (bucket.free.empty()) return nullptr;
    WorldPooled* object = bucket.free.back();
    bucket.free.pop_back();
    object->_free = false;
    return object;
}

void WorldPool::Adopt(WorldPoolBucket& bucket, std::unique_ptr<WorldPooled> object) {
    object->_bucket = &bucket;
    bucket.made.push_back(std::move(object));
    bucket.free.reserve(bucket.made.capacity());
}

void WorldPool::Return(WorldPooled* object) {
    if (!object) return;
    if (!object->_bucket || object->_bucket->owner != this) {
        engine::Log::Error("WorldPool: an object this pool did not make is returned; the return is refused");
        return;
    }
    if (object->_free) {
        // A second return would hand the same object to two users.
        engine::Log::Error("WorldPool: an object is returned twice; the second return is refused");
        return;
    }
    object->_free = true;
    object->_bucket->free.push_back(object);
}
