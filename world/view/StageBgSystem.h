// StageBgSystem: the parallax background of a battle or idle world, following the client (slot StageBg).
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "world/ecs/ReactiveSystem.h"

namespace engine {
class Transform;
}
class ParallaxBg;

/// The town background derives from it.
class StageBgSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageBg;
    /// Where the background stands, scene units.
    static constexpr float _bgPositionY = 4.5f;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Spawns the named background template from the Bg pool at (0, 4.5, 0) and keeps its parallax layers; without
    /// such a template (logged) the world has no background.
    virtual void CreateBg(std::string_view bgName);
    /// Scrolls the layers to the entity's render position.
    virtual void UpdateTarget(Entity& entity);
    /// The list's first entity, once per entity in the list.
    void Execute(const std::vector<Entity*>& entities) override;
    /// The background goes back to its pool.
    void Clear() override;

    ParallaxBg* Background() const { return _parallaxBg.Get(); }
    engine::Transform* BackgroundTransform() const { return _bgInstace.Get(); }

protected:
    /// Spawns `name` and keeps it.
    void SpawnBg(std::string_view name);

    engine::Ref<engine::Transform> _bgInstace;
    engine::Ref<ParallaxBg> _parallaxBg;
};
