// Systems: one world's registry of its systems, one per slot, and the tick that runs them in slot order.
#pragma once

#include <array>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "world/ecs/EntitySystemIds.h"
#include "world/ecs/IEntitySystem.h"

class EcsContexts;

/// Owned by the world's EcsContexts; owns its systems. A system may be created during a tick (the stage
/// clear and fail systems): a higher slot then runs in the same tick. A system destroyed during a tick is
/// kept alive until the tick is over, so nothing runs on freed memory.
class Systems {
public:
    explicit Systems(EcsContexts& contexts) : _contexts(contexts) {}
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;
    ~Systems();

    /// The present system that is a T (or derives from one), else a new T, initialised and put into its slot
    /// (whatever stood there is cleared and dropped).
    template <class T>
    T& CreateSystem();
    /// Makes a T ahead and keeps it aside, uninitialised and out of its slot, until CreateSystem<T> asks for one: a
    /// system a world makes in the middle of a tick (the stage's clear or fail) then costs no allocation at that
    /// moment, and is initialised and stored exactly when it would have been made. Its entity list gets room for
    /// `entities`, and the group it will join, when the world has that group already, room for one more listener.
    template <class T>
    void Prepare(size_t entities);
    /// The present system that is a T, or nullptr: looked for in the slot T names (a town camera stands in the
    /// stage camera's slot and answers a stage camera query), else the first in ascending slot order.
    template <class T>
    T* GetSystem() const;
    /// The system in that slot when it is a T, else nullptr.
    template <class T>
    T* GetSystem(EntitySystemIds id) const;
    template <class T>
    bool HasSystem() const {
        return GetSystem<T>() != nullptr;
    }
    /// The system in the slot, whatever its class.
    IEntitySystem* GetSystem(EntitySystemIds id) const;
    /// Clears the slot's system and drops it; nothing for an empty slot.
    void DestroySystem(EntitySystemIds id);
    template <class T>
    void DestroySystem() {
        if (T* system = GetSystem<T>()) DestroySystem(system->GetSystemId());
    }
    /// One tick: Execute of every present system from slot 0 to 41, reading the slots afresh at each step.
    /// A system that throws is logged and the tick goes on with the next slot.
    void Update();
    /// Destroys every slot in ascending order.
    void Destroy();
    /// The slots (null = empty).
    const std::array<std::unique_ptr<IEntitySystem>, EntitySystemCount>& GetAllSystems() const { return _slots; }

private:
    void Store(std::unique_ptr<IEntitySystem> system);
    void Retire(std::unique_ptr<IEntitySystem> system);
    /// Sizes a prepared system's lists and its group's listener list.
    void ReserveFor(IEntitySystem& system, size_t entities);
    /// The prepared T of its slot, handed over, or null (none prepared, or one of another class).
    template <class T>
    std::unique_ptr<T> TakePrepared();

    EcsContexts& _contexts;
    std::array<std::unique_ptr<IEntitySystem>, EntitySystemCount> _slots;
    /// Systems destroyed while a tick runs; dropped when it ends.
    std::vector<std::unique_ptr<IEntitySystem>> _retired;
    /// Systems made ahead by Prepare, by the slot they will stand in.
    std::array<std::unique_ptr<IEntitySystem>, EntitySystemCount> _prepared;
    bool _updating = false;
};

template <class T>
T& Systems::CreateSystem() {
    static_assert(std::is_base_of_v<IEntitySystem, T>);
    if (T* present = GetSystem<T>()) return *present;
    std::unique_ptr<T> system = TakePrepared<T>();
    if (!system) system = std::make_unique<T>();
    T& created = *system;
    try {
        created.Initialize(_contexts);
    } catch (...) {
        // A half-initialised system must not stay bound to its group.
        Retire(std::move(system));
        throw;
    }
    Store(std::move(system));
    return created;
}

template <class T>
void Systems::Prepare(size_t entities) {
    static_assert(std::is_base_of_v<IEntitySystem, T>);
    static_assert(requires { T::SystemId; }, "a prepared system names its slot");
    auto& spare = _prepared[static_cast<size_t>(T::SystemId)];
    if (!spare || typeid(*spare) != typeid(T)) spare = std::make_unique<T>();
    ReserveFor(*spare, entities);
}

template <class T>
std::unique_ptr<T> Systems::TakePrepared() {
    if constexpr (requires { T::SystemId; }) {
        auto& spare = _prepared[static_cast<size_t>(T::SystemId)];
        // Exactly a T: a prepared class derived from T must not answer for T.
        if (spare && typeid(*spare) == typeid(T)) return std::unique_ptr<T>(static_cast<T*>(spare.release()));
    }
    return nullptr;
}

template <class T>
T* Systems::GetSystem() const {
    // A system is stored in the slot it names, so a class that names its slot is only looked for there: the render
    // pass asks for three systems every frame, and a cast tried against all 42 slots was most of that frame's cost.
    if constexpr (requires { T::SystemId; }) {
        const auto own = static_cast<size_t>(T::SystemId);
        return own < _slots.size() ? dynamic_cast<T*>(_slots[own].get()) : nullptr;
    } else {
        for (const auto& slot : _slots)
            if (auto* system = dynamic_cast<T*>(slot.get())) return system;
        return nullptr;
    }
}

template <class T>
T* Systems::GetSystem(EntitySystemIds id) const {
    return dynamic_cast<T*>(GetSystem(id));
}
