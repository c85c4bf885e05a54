// InstancePoolManager: free lists are queues (returned first, handed out first); used lists guard returns.
#include "core/pool/InstancePoolManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"

// Lends out objects by moving pointers between a used and a free list kept per exact type.
// AddInstance gets the lists from ListsOf, tries TakeFree and makes an object only when that gives
// null; RemoveInstance moves the pointer back. The lists own nothing: _made keeps the objects
// alive.
InstancePoolManager& InstancePoolManager::Instance() { return engine::ApplicationStore<InstancePoolManager>(); }

InstancePoolManager::Lists& InstancePoolManager::ListsOf(std::type_index type) {
    auto [it, inserted] = _pools.try_emplace(type);
    if (inserted) it->second.used.reserve(kUsedReserve);
    return it->second;
}

IPoolInstance* InstancePoolManager::TakeFree(Lists& lists) {
    if (lists.free.empty()) return nullptr;
    IPoolInstance* object = lists.free.front();
    lists.free.pop_front();
    lists.used.push_back(object);
    return object;
}

void InstancePoolManager::RemoveInstance(IPoolInstance* instance) {
    if (!instance) return;
    // The dynamic type of the object, which equals the typeid(T) key AddInstance filed it under.
    const std::type_index type = typeid(*instance);
    auto it = _pools.find(type);
    if (it == _pools.end()) {
        engine::Log::Error(std::string("InstancePoolManager: no object of type ") + type.name() +
                           " was handed out; the return is refused");
        return;
    }
    auto& used = it->second.used;
    auto pos = std::find(used.begin(), used.end(), instance);
    if (pos == used.end()) {
        // A second return would put the object twice into the free list and hand it to two callers.
        engine::Log::Error(std::string("InstancePoolManager: an object of type ") + type.name() +
                           " is returned but not handed out (returned twice?); the return is refused");
        return;
    }
    *pos = used.back();
    // The last entry has filled the gap, so nothing shifts; the order of the used list carries no
    // meaning.
    used.pop_back();
    it->second.free.push_back(instance);
}

// An object borrowed before this call is refused when it is returned later, because no used list
// holds it.
void InstancePoolManager::Destroy() { _pools.clear(); }

size_t InstancePoolManager::Count(std::type_index type, bool used) const {
    auto it = _pools.find(type);
    if (it == _pools.end()) return 0;
    return used ? it->second.used.size() : it->second.free.size();
}
