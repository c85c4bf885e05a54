// WorldContexts: the factories in their order, and the services that answer from the world driver.
#include "world/driver/WorldContexts.h"

#include "world/actors/PetContext.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/BuffFactory.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/SkillContext.h"
#include "world/battle/VisualEffectContext.h"
#include "world/driver/GameManager.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"

namespace {

/// Asks the driver of the run at each call, as a rule asking the driver itself would.
class DriverServices final : public WorldServices {
public:
    IRandomSource& Random() override { return GameManager::Instance().GetRandom(); }
    // IsNull is asked first because Instance makes the driver on first use: with no driver the
    // caller gets nullptr, and none is created just to answer.
    IRandomSource* FindRandom() override {
        return GameManager::IsNull() ? nullptr : &GameManager::Instance().GetRandom();
    }
    engine::IClock& RenderClock() override { return GameManager::Instance().RenderClock(); }
    engine::IClock& AnimationClock() override { return GameManager::Instance().AnimationClock(); }
    const PathData* FindPathData(PATH_TYPE pathType) override { return GameManager::Instance().FindPathData(pathType); }
};

} // namespace

// The base constructor has already built the entity store, component index and systems, so each
// factory can be handed *this. Accessors of factories not yet made still dereference null: while
// PetContext is constructed, Player() and Monster() are usable, Npc() and Skill() are not.
WorldContexts::WorldContexts() {
    _player = Own(std::make_unique<PlayerContext>(*this));
    _monster = Own(std::make_unique<MonsterContext>(*this));
    _pet = Own(std::make_unique<PetContext>(*this));
    _npc = Own(std::make_unique<NpcContext>(*this));
    _building = Own(std::make_unique<BuildingContext>(*this));
    _projectile = Own(std::make_unique<ProjectileContext>(*this));
    _areaEffect = Own(std::make_unique<AreaEffectContext>(*this));
    _visualEffect = Own(std::make_unique<VisualEffectContext>(*this));
    _skill = Own(std::make_unique<SkillContext>(*this));
    _buffFactory = Own(std::make_unique<BuffFactory>(*this));
    // Set last, so a factory's constructor must not call Services(). The base destructor empties
    // the factory list before its members go, so the services outlive every factory.
    SetServices(std::make_unique<DriverServices>());
}
