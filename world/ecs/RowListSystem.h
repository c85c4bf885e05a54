// RowListSystem: a reactive system that keeps, beside its entity list, what its pass reads of each entity.
#pragma once

#include <cstddef>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// A `Row` is what a pass reads of one listed entity, typically pointers to its trigger components (an entity
/// keeps those for as long as it is listed: taking one away takes it out of the group first). The rows follow the
/// entity list entry for entry through every join and leave, so a pass walks them without bringing the entities
/// into the cache to look their components up.
template <class Row>
class RowListSystem : public ReactiveSystem {
public:
    void OnAddEntity(Entity& entity) override {
        ReactiveSystem::OnAddEntity(entity);
        _rows.push_back(MakeRow(entity));
    }
    void OnRemoveEntity(Entity& entity) override {
        const size_t at = RemoveFromList(entity);
        if (at < _rows.size()) _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void Reserve(size_t entities) override {
        ReactiveSystem::Reserve(entities);
        _rows.reserve(entities);
    }

protected:
    /// The row of an entity joining the list.
    virtual Row MakeRow(Entity& entity) = 0;

    /// `_rows[i]` belongs to `GetEntities()[i]`.
    std::vector<Row> _rows;
};
