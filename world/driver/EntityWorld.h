// EntityWorld: one running world (the stage battle, and the base of the other kinds): its contexts and tick.
#pragma once

#include <cstdint>
#include <memory>

#include "player/battle/BattleDefinition.h"

class EcsContexts;
class BattleResultEvent;

/// Built by the world driver in this order: construct (with the definition it is made from, which it keeps for
/// its life), Initialize, Create (systems, stage systems included), CreateActor (not for the costume world); then
/// ticked until the driver destroys it. Each kind decides its systems, its player character and its stage systems.
/// The world reads what it is made of from its definition only. Main thread only.
class EntityWorld {
public:
    /// A stage battle on the definition's stage (the battle kinds read the parts of theirs).
    explicit EntityWorld(BattleDefinition definition = {});
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;
    virtual ~EntityWorld();

    /// New contexts pointed at the definition, tick 0, the buff numbering restarted.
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
    /// One tick of every system, the UI events it raised (held until the systems are done, in their order), then
    /// the tick count advances and the battle's outcome raised during the tick is handed to the world driver.
    void Update();
    /// The extra presentation pass of a frame without a tick: the render system interpolating, then the
    /// camera and the background (found through their stage classes, so the town's answer too).
    void Render();
    /// Clear.
    void Destroy();
    /// Hands the first outcome the world raised since the last hand-over to the world driver (the driver keeps only
    /// the first of a battle, so a later one would change nothing); nothing without a driver.
    void HandOverResults();

    int32_t GetCurrentTick() const { return _currentTick; }
    /// The world's framework objects; null once cleared or before Initialize.
    EcsContexts* Contexts() const { return _contexts.get(); }
    /// What the battle (or the idle field) is made from.
    const BattleDefinition& Battle() const { return *_battle; }

protected:
    /// Creates the systems of the battle kinds (every battle world shares the list).
    void CreateBattleSystems();
    /// Points the new contexts at what the world is made from: the battle definition and its client.
    virtual void ShareDefinition(EcsContexts& contexts);

private:
    void OnBattleResult(BattleResultEvent& result);

    std::unique_ptr<BattleDefinition> _battle;
    std::unique_ptr<EcsContexts> _contexts;
    int32_t _currentTick = 0;
    /// The first outcome raised and not yet handed over.
    enum class PENDING_RESULT : int8_t { NONE, DEFEAT, VICTORY } _result = PENDING_RESULT::NONE;
};
