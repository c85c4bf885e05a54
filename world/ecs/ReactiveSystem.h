// ReactiveSystem: the base of every system: its group binding and the list of entities it has heard of.
#pragma once

#include <span>
#include <vector>

#include "world/ecs/IEntitySystem.h"

class EntityGroup;

/// A concrete system names its slot (`GetSystemId`) and overrides `ExecuteOnce` for once-per-tick work and/or
/// `Execute(entities)` for per-entity work. Its trigger components are those of the system table for its
/// slot unless it overrides `GetTriggerComponentIds`. Systems that override `Initialize` or `Clear` call the
/// base first.
class ReactiveSystem : public IEntitySystem {
public:
    ~ReactiveSystem() override = default;

    std::span<const EntityComponentIds> GetTriggerComponentIds() const override {
        return SystemTriggerComponents(GetSystemId());
    }
    void Activate() override {}
    void Deactivate() override {}
    /// Keeps the contexts, joins the group of the trigger list and hears of every entity already in it.
    void Initialize(EcsContexts& contexts) override;
    void ExecuteOnce() override {}
    /// `ExecuteOnce`, then `Execute(entities)` over the system's own list.
    void Execute() override;
    /// Per-entity work. The list is the live one: read its size afresh if entities may leave meanwhile.
    virtual void Execute(const std::vector<Entity*>& entities) { (void)entities; }
    /// Hands every entity still in the list to `OnRemoveEntity`. The group binding stays.
    void Clear() override;
    /// Appends the entity to the list.
    void OnAddEntity(Entity& entity) override;
    /// Takes the entity out of the list.
    void OnRemoveEntity(Entity& entity) override;
    /// Makes room in the list for `entities` entities.
    void Reserve(size_t entities) override { _entities.reserve(entities); }

    /// The entities the system has heard of, in the order they joined.
    const std::vector<Entity*>& GetEntities() const { return _entities; }
    EntityGroup* GetGroup() const { return _group; }

protected:
    EcsContexts& GetContexts() const { return *_contexts; }
    /// Takes the entity out of the list; where it stood, or SIZE_MAX when it was not listed.
    size_t RemoveFromList(const Entity& entity);
    bool IsInitialized() const { return _contexts != nullptr; }

private:
    friend class Systems;
    EcsContexts* _contexts = nullptr;
    EntityGroup* _group = nullptr;
    std::vector<Entity*> _entities;
};
