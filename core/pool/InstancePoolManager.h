// InstancePoolManager: the run's pool of plain objects, keyed by exact type; objects are made once and reused.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/pool/PoolInstance.h"

/// The pool owns every object it made, for the whole run (the current Application keeps it); callers borrow them
/// between AddInstance and RemoveInstance. Main thread only.
class InstancePoolManager {
public:
    static InstancePoolManager& Instance();

    /// A free object of exactly T (the one returned longest ago, Reuse() called), or a new one.
    template <class T> T* AddInstance();
    /// Gives an object back. Null is ignored; an object that is not currently handed out (never made by the
    /// pool, or already returned) is refused with an error and changes nothing.
    void RemoveInstance(IPoolInstance* instance);
    /// Forgets both lists of every type; the objects stay alive, so borrowed ones remain usable.
    void Destroy();

    /// Counts for one type, for checks.
    template <class T> size_t UsedCount() const { return Count(typeid(T), true); }
    template <class T> size_t FreeCount() const { return Count(typeid(T), false); }

private:
    struct Lists {
        std::vector<IPoolInstance*> used;
        std::deque<IPoolInstance*> free;
    };
    static constexpr size_t kUsedReserve = 1024;
    Lists& ListsOf(std::type_index type);
    IPoolInstance* TakeFree(Lists& lists);
    size_t Count(std::type_index type, bool used) const;

    std::unordered_map<std::type_index, Lists> _pools;
    std::vector<std::unique_ptr<IPoolInstance>> _made;
};

template <class T> T* InstancePoolManager::AddInstance() {
    static_assert(std::is_base_of_v<IPoolInstance, T>, "pooled types implement IPoolInstance");
    Lists& lists = ListsOf(typeid(T));
    if (IPoolInstance* reused = TakeFree(lists)) {
        T* object = static_cast<T*>(reused);
        if constexpr (std::is_base_of_v<ReusePoolInstance, T>) object->Reuse();
        return object;
    }
    auto made = std::make_unique<T>();
    T* object = made.get();
    _made.push_back(std::move(made));
    lists.used.push_back(object);
    return object;
}
