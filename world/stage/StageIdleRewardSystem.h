// StageIdleRewardSystem: the idle field's reward icons: dropped where a monster dies, flown into the idle box.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "world/ecs/ReactiveSystem.h"

namespace engine {
class Transform;
}
class ActorDeathEvent;
class StageIdleRewardView;
class WorldServices;

/// A dropped reward icon of the idle field: its scene object and how far it has got.
class RewardObject {
public:
    enum class STATE_TYPE : int32_t { DROP = 0, IDLE = 1, DRAIN = 2, MAX = 3 };
    explicit RewardObject(engine::Transform* instance) : Instance(instance) {}

    engine::Ref<engine::Transform> Instance;
    STATE_TYPE StateType = STATE_TYPE::DROP;
};

/// Presentation only: it grants nothing. The icons and their tasks run in real seconds on the task runner; the
/// icons are the stage tab's (the installed StageIdleRewardView), and with none installed nothing shows.
/// The icon list is shared with the running tasks, so a task that outlives the world touches nothing of it.
class StageIdleRewardSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageIdleReward;
    /// The icon templates, one picked at random per drop.
    static constexpr std::array<std::string_view, 3> RewardInstanceNames = {"reward_gold", "reward_skill",
                                                                            "reward_exp"};
    static constexpr std::string_view BurstName = "effect_reward";
    static constexpr std::string_view DrainSound = "item_get";

    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Observes actor deaths.
    void Initialize(EcsContexts& contexts) override;
    /// Starts the flight of every settled icon the character has walked past.
    void ExecuteOnce() override;
    /// Stops observing, returns every icon to the tab's pool and forgets them.
    void Clear() override;

    /// Drops an icon where a monster died.
    void OnDeathMonster(ActorDeathEvent& ev);

    /// The icons on screen, in drop order.
    const std::vector<std::shared_ptr<RewardObject>>& GetRewards() const { return _shared->rewards; }

private:
    /// What the system and its running tasks share.
    struct Shared {
        std::vector<std::shared_ptr<RewardObject>> rewards;
        std::shared_ptr<StageIdleRewardView> view;
        /// The world's services while the system lives (a task reads them only while its icon is listed).
        WorldServices* services = nullptr;
    };
    static engine::Routine DropReward(std::shared_ptr<RewardObject> reward);
    static engine::Routine DrainReward(std::shared_ptr<Shared> shared, std::shared_ptr<RewardObject> reward);

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};
