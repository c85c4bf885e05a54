// EntityWorld: one running world (the stage battle, and the base of the other kinds): its contexts and tick.
#pragma once

#include <cstdint>
#include <memory>

class EcsContexts;

/// Built by the world driver in this order: construct, Initialize, Create (systems, stage systems
/// included), CreateActor (not for the costume world); then ticked until the driver destroys it. Each kind
/// decides its systems, its player character and its stage systems. Main thread only.
class EntityWorld {
public:
    EntityWorld();
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;
    virtual ~EntityWorld();

    /// New contexts, tick 0, the buff numbering restarted.
    void Initialize();
    /// Creates the systems.
    void Create();
    /// The local player's character.
    virtual void CreateActor();
    /// The kind's systems in its fixed order (the order decides which system hears of a new entity first),
    /// then its stage systems.
    virtual void CreateSystem();
    /// Camera, background, time limit and spawner or mode system of the battle kind.
    virtual void CreateStageSystem();
    /// Tears the world down: the factories' entities (newest first, in the fixed factory order), the entity
    /// store, the systems, then the contexts. Assets only the world held are released with it.
    virtual void Clear();
    /// One tick of every system, then the tick count advances.
    void Update();
    /// The extra presentation pass of a frame without a tick: the render system interpolating, then the
    /// camera and the background (found through their stage classes, so the town's answer too).
    void Render();
    /// Clear.
    void Destroy();

    int32_t GetCurrentTick() const { return _currentTick; }
    /// The world's framework objects; null once cleared or before Initialize.
    EcsContexts* Contexts() const { return _contexts.get(); }

protected:
    /// Creates the systems of the battle kinds (every battle world shares the list).
    void CreateBattleSystems();

private:
    std::unique_ptr<EcsContexts> _contexts;
    int32_t _currentTick = 0;
};
