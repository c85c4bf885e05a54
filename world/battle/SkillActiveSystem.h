// SkillActiveSystem: starts requested skills and raises their effects at the event frame (system slot SkillActive).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "world/ecs/EntityHandle.h"
#include "world/ecs/ReactiveSystem.h"

class SkillActiveComponent;
class SkillActiveEvent;
class SkillHandlerComponent;
struct SkillNode;
struct SkillTable_SkillData;

/// Triggered by SkillActive. Every use of a skill arrives as a SkillActiveEvent: the system decides whether it may
/// start (cooldown, a running toggle, MP, a skill in progress), starts its animation and timing on the actor, and
/// at the skill's event frame walks its effect script, raising one EffectActiveEvent per node and target. It hands
/// out the skill instance guids, one per activation, from 10000 in each world.
class SkillActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillActive;
    /// The first skill instance guid of a world.
    static constexpr uint32_t DEFAULT_SKILL_GUID = 10000;
    /// Shown when the local player asks for a skill without the MP for it.
    static constexpr std::string_view NotEnoughMpMessage = "MP가 부족합니다.";

    /// While one lives, skill requests raised are the world's own (basic attacks, automatic skills), not a
    /// player's press: their refusals stay silent.
    class SystemRequestScope {
    public:
        explicit SystemRequestScope(SkillActiveSystem* system);
        ~SystemRequestScope();
        SystemRequestScope(const SystemRequestScope&) = delete;
        SystemRequestScope& operator=(const SystemRequestScope&) = delete;

    private:
        SkillActiveSystem* _system;
    };

    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Observes SkillActiveEvent; the guid counter starts again at 10000.
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    /// Room for `entities` in the system's list and in the pass's copy of it.
    void Reserve(size_t entities) override;
    /// UpdateSkillActive for every actor with a skill in progress, in the order they joined.
    void Execute(const std::vector<Entity*>& entities) override;
    /// Takes the actor out of the list; during a pass, notes it as one that left.
    void OnRemoveEntity(Entity& entity) override;

    /// The start of a skill: the refusal ladder, then the animation and timing, or the effects at once.
    void OnActiveSkill(SkillActiveEvent& ev);
    /// Walks the row's script, node by node, for each target (or for no target), with one new skill guid.
    void ActiveSkill(const SkillTable_SkillData& skillTable, uint32_t entityGuid,
                     const std::vector<uint32_t>* targetGuids, int32_t level, bool isPassive);
    /// Raises one effect, at once or after the node's delay (the values are taken now).
    void ActiveSkillTarget(const SkillNode& skillNode, uint32_t entityGuid, int32_t level, uint32_t targetGuid,
                           bool isPassive, uint32_t skillGuid);
    /// The local player's non-cancellable animated skill puts a cooldown as long as itself on the player's other
    /// animated skills (a running cooldown stays).
    void SetClientGlobalCooldown(Entity& entity, SkillHandlerComponent* skillHandler,
                                 const SkillActiveComponent& skillActive);
    /// One tick of a skill in progress: its event frame, its end.
    void UpdateSkillActive(Entity& entity);

    /// The guid the next activation takes.
    uint32_t GetSkillGuid() const { return _skillGuid; }

private:
    void HandleActiveSkill(SkillActiveEvent& ev);
    /// The skill's event frame falls in this tick.
    static bool AtEventFrame(const SkillActiveComponent& active);
    bool IsSystemRequest() const { return _systemRequestDepth > 0; }

    uint32_t _skillGuid = DEFAULT_SKILL_GUID;
    int32_t _systemRequestDepth = 0;
    /// Keys of the delayed script nodes (each scheduled node is its own entry).
    uint32_t _delayedNodeSerial = 0;
    /// A pass, from its first step that may change the list: what was left of the list then, and a handle of each actor
    /// that left the list since (the first time it left, while it was still the actor it was then). An actor of the
    /// copy that never left is still listed; one that left is updated only if it is still the same actor and has a
    /// skill in progress again.
    std::vector<Entity*> _rest;
    std::vector<EntityHandle> _left;
    bool _noteLeavers = false;
};
