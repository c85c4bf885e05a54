// InfoComponent: owner fallback and child list.
#include "world/entity/InfoComponent.h"

#include <algorithm>

// Answers who owns an entity, keeps its child list and resets the component for pooled reuse. An
// entity with no stored owner counts as its own, so callers never get the empty guid merely
// because none was set.
uint32_t InfoComponent::OwnerGuid() const { return _ownerGuid == EmptyGuid ? GetEntityGuid() : _ownerGuid; }

void InfoComponent::RemoveChildGuid(uint32_t guid) {
    auto it = std::find(ChildGuids.begin(), ChildGuids.end(), guid);
    if (it != ChildGuids.end()) ChildGuids.erase(it);
}

// Resets here only the fields OnAdd leaves alone.
void InfoComponent::Reuse() {
    EntityComponentOf::Reuse();
    EntityType = ENTITY_TYPE::ACTOR_PLAYER;
    VisualEffectType = VISUAL_EFFECT_TYPE::DIRECTION;
    TableId = 0;
    VisualEffectItemData = nullptr;
    Level = 0;
    OnAdd();
}

void InfoComponent::OnAdd() {
    _ownerGuid = EmptyGuid;
    ParentGuid = EmptyGuid;
    SkillGuid = EmptyGuid;
    IsAlive = true;
    ChildGuids.clear();
}
