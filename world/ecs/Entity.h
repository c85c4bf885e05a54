// Entity: a world object's guid, name and its 38 component slots, with the one accessor family over them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "world/ecs/EntityComponent.h"
#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/EntityHandle.h"
#include "world/ecs/WorldPool.h"

class EcsContexts;

static_assert(EntityComponentCount <= 64, "an entity keeps one bit per slot in a 64-bit word");

/// Pooled in its world's pool and created only through `Entities` (by the world's contexts). Owns the
/// components in its slots: they go back to the pool when removed. The world's component index hears of
/// every add and remove, and through it the groups and systems. Main thread only.
///
/// Accessors take the component class: `entity.GetComponent<HpComponent>()`, `AddComponent<HpComponent>()`,
/// `RemoveComponent<HpComponent>()`, `HasComponent<HpComponent>()` use the class's own slot id; the forms
/// with an explicit id exist for generic code.
class alignas(64) Entity final : public WorldPooled {
public:
    static constexpr uint32_t EmptyGuid = 0xFFFFFFFFu;

    /// Stores the guid, marks it active and starts a new generation (handles to an earlier use go empty).
    Entity* SetEntity(uint32_t guid);
    uint32_t Guid() const { return _guid; }
    /// Changes with every use of the pooled object.
    uint32_t Generation() const { return _generation; }
    const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name.assign(name); }
    void SetActive(bool active) { _active = active; }
    bool GetActive() const { return _active; }
    /// The world it lives in.
    EcsContexts& GetContexts() const { return *_contexts; }
    EntityHandle Handle() const { return EntityHandle(this); }
    /// The world's pool, which made this entity; components and states of the entity come from it.
    WorldPool& Pool() const { return *GetPool(); }

    bool HasComponent(EntityComponentIds id) const { return Slot(id) != nullptr; }
    /// Every listed slot is filled; true for an empty list.
    bool HasComponents(std::span<const EntityComponentIds> ids) const;
    /// The slot is filled and holds a T.
    template <class T>
    bool HasComponent(EntityComponentIds id) const {
        return GetComponent<T>(id) != nullptr;
    }
    template <class T>
    bool HasComponent() const {
        return Slot(T::ComponentId) != nullptr;
    }

    /// The component in the slot, or nullptr.
    EntityComponent* GetComponent(EntityComponentIds id) const { return Slot(id); }
    /// The component in the slot when it is a T, else nullptr.
    template <class T>
    T* GetComponent(EntityComponentIds id) const {
        EntityComponent* c = Slot(id);
        return c && c->GetComponentId() == T::ComponentId ? static_cast<T*>(c) : nullptr;
    }
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(Slot(T::ComponentId));
    }

    /// The present component when the slot is filled (nullptr when it holds another class; nothing is
    /// heard); otherwise a T from the pool, added.
    template <class T>
    T* AddComponent(EntityComponentIds id);
    template <class T>
    T* AddComponent() {
        return AddComponent<T>(T::ComponentId);
    }
    /// Puts `component` into slot `id`, points it at this entity and tells the component index; nullptr
    /// (nothing changed, the caller keeps the component) when the slot is filled or is not the component's.
    EntityComponent* AddComponent(EntityComponent* component, EntityComponentIds id);

    /// Tells the component index while the component is still in its slot, then returns it to the pool and
    /// empties the slot. Nothing for an empty slot.
    void RemoveComponent(EntityComponentIds id);
    template <class T>
    void RemoveComponent() {
        RemoveComponent(T::ComponentId);
    }
    /// Removes slots 37 down to 0, so a system hears of a removal while the lower slots are still filled.
    void RemoveAllComponent();

    void Reuse() override;

    /// Where slot `id` is stored among the entity's slots (the storage order, not an order of the slots).
    static constexpr size_t StoragePlace(EntityComponentIds id) { return kPlaces[static_cast<size_t>(id)]; }
    /// One bit per filled slot (bit = slot id), so a group tests its whole list at once.
    uint64_t ComponentBits() const { return _componentBits; }
    /// Membership bits of the first 64 groups of the world.
    uint64_t GroupBits() const { return _groupBits; }

private:
    friend class Entities;
    friend class EntityGroup;
    /// Where each slot is stored in `_components`: the eight slots the tick's systems look up for every fighter
    /// (a system reads two or three of them) share the object's second cache line, the next ones follow, the others
    /// come after in slot order. Only the storage moves: slot ids, their bits and every order over them stay.
    static constexpr std::array<uint8_t, EntityComponentCount> kPlaces = [] {
        using C = EntityComponentIds;
        constexpr C hot[] = {C::Transform, C::Render,      C::TerrainMove, C::BattleTarget, C::Team, C::Box2D,
                             C::Attack,    C::State,       C::Spine,       C::SkillActive,  C::Info, C::Hp,
                             C::SkillHandler, C::Stat,     C::Mp,          C::Knockback,    C::Buff};
        std::array<uint8_t, EntityComponentCount> places{};
        std::array<bool, EntityComponentCount> placed{};
        uint8_t next = 0;
        for (C id : hot) {
            places[static_cast<size_t>(id)] = next++;
            placed[static_cast<size_t>(id)] = true;
        }
        for (size_t id = 0; id < EntityComponentCount; ++id)
            if (!placed[id]) places[id] = next++;
        return places;
    }();
    EntityComponent* Slot(EntityComponentIds id) const {
        return IsValidComponentId(id) ? _components[kPlaces[static_cast<size_t>(id)]] : nullptr;
    }
    EntityComponent*& SlotRef(size_t id) { return _components[kPlaces[id]]; }
    EntityComponent* TakeComponent(EntityComponentIds id, WorldPooled* (*take)(WorldPool&));

    // The fields read whenever an entity is checked (a handle, a group's test, adding and removing) fill the
    // object's first cache line; the slots start the second, the join stamps and the name follow. The pool
    // starts its blocks on a line.
    bool _active = false;
    uint32_t _guid = EmptyGuid;
    uint32_t _generation = 0;
    /// Kept with `_components`: set when a slot is filled, cleared when it is emptied.
    uint64_t _componentBits = 0;
    /// Membership bits of the first 64 groups of the world (faster than searching their member lists).
    uint64_t _groupBits = 0;
    EcsContexts* _contexts = nullptr;
    /// Slots whose removal is under way (a remove heard during it is ignored, so nothing is returned twice).
    uint64_t _removing = 0;
    std::array<EntityComponent*, EntityComponentCount> _components{};
    std::string _name;
    /// For each of the first 64 groups it belongs to, the number it joined under: rising along the group's list,
    /// so the group finds it there by halving. Read only while its group bit is set.
    std::array<uint32_t, 64> _joinStamps{};
};

template <class T>
T* Entity::AddComponent(EntityComponentIds id) {
    static_assert(std::is_base_of_v<EntityComponent, T>);
    if (!IsValidComponentId(id)) return nullptr;
    if (Slot(id)) return GetComponent<T>(id);
    return static_cast<T*>(TakeComponent(id, [](WorldPool& pool) -> WorldPooled* { return pool.Take<T>(); }));
}
