// StanceSystem: the stance step and the watch on skill activities.
#include "world/battle/StanceSystem.h"

#include <array>
#include <memory>

#include "world/battle/StanceComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/EntityGroup.h"

namespace {
constexpr std::array<EntityComponentIds, 1> kSkillActive{EntityComponentIds::SkillActive};
} // namespace

/// Hears an entity leave the group of skill activities (its SkillActiveComponent is still attached) and removes
/// its stance component. It joins no slot and runs in no tick.
class StanceSystem::SkillActivityWatch final : public IEntitySystem {
public:
    EntitySystemIds GetSystemId() const override { return EntitySystemIds::Stance; }
    std::span<const EntityComponentIds> GetTriggerComponentIds() const override { return kSkillActive; }
    void Activate() override {}
    void Deactivate() override {}
    void Initialize(EcsContexts&) override {}
    void ExecuteOnce() override {}
    void Execute() override {}
    void Clear() override {}
    void OnAddEntity(Entity&) override {}
    void OnRemoveEntity(Entity& entity) override { entity.RemoveComponent<StanceComponent>(); }
};

StanceSystem::StanceSystem() = default;

StanceSystem::~StanceSystem() { Unwatch(); }

void StanceSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _watch = std::make_unique<SkillActivityWatch>();
    _skillActivities = &contexts.GetGroup(kSkillActive);
    _skillActivities->AddListener(*_watch);
}

void StanceSystem::Unwatch() {
    if (_skillActivities && _watch) _skillActivities->RemoveListener(*_watch);
    _skillActivities = nullptr;
}

void StanceSystem::Clear() {
    Unwatch();
    ReactiveSystem::Clear();
}

void StanceSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i)
        if (auto* stance = entities[i]->GetComponent<StanceComponent>()) stance->UpdateStance();
}
