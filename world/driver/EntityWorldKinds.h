// The world kinds besides the stage battle: tower, arena, raid, idle field, town, town preview, costume preview.
#pragma once

#include "world/driver/EntityWorld.h"

/// A tower floor: camera, "bg_tower", the floor's time limit; only a rush floor gets a spawner.
class EntityInfiniteTowerWorld : public EntityWorld {
public:
    using EntityWorld::EntityWorld;
    void CreateStageSystem() override;
};

/// An arena battle: camera, "bg_arena", 90 s, the arena system.
class EntityArenaWorld : public EntityWorld {
public:
    using EntityWorld::EntityWorld;
    void CreateStageSystem() override;
};

/// A raid battle: camera, "Town", 90 s, the raid system.
class EntityRaidWorld : public EntityWorld {
public:
    using EntityWorld::EntityWorld;
    void CreateStageSystem() override;
};

/// The endless idle field of the definition's stage. A stage without an idle stage (idle_stage_idx 0) gets no
/// background and an inactive spawner.
class EntityIdleWorld : public EntityWorld {
public:
    using EntityWorld::EntityWorld;
    void CreateActor() override;
    void CreateSystem() override;
};

/// The town (its character at x 5000; none while the player has no character).
class EntityTownWorld : public EntityWorld {
public:
    explicit EntityTownWorld(TownDefinition definition = {});
    void CreateActor() override;
    void CreateSystem() override;

protected:
    void ShareDefinition(EcsContexts& contexts) override;
    TownDefinition _town;
};

/// The town layout editor's preview (its character at x 0; no other players).
class EntityTownPreviewWorld : public EntityTownWorld {
public:
    using EntityTownWorld::EntityTownWorld;
    void CreateActor() override;
    void CreateSystem() override;
};

/// The costume preview: dressing and drawing only; no render pass between ticks. Its character is made by
/// the preview tool.
class EntityCostumeWorld : public EntityWorld {
public:
    void CreateActor() override;
    void CreateSystem() override;
};
