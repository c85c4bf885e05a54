// SkillToggleSystem: toggle records, their upkeep and their stop.
#include "world/battle/SkillToggleSystem.h"

#include <string>

#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillContext.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/TickController.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"

// Switches toggle skills on and off and charges their upkeep. OnToggleSkill answers
// SkillToggleEvent: a start records the toggle with its skill guid, a stop destroys that
// activation through SkillContext and drops the record, and both tell the UI. Execute ages the
// records each pass, and Update takes MP at every BaseFPS-th tick. When MP runs short, Update
// schedules a stop event, which comes back through OnToggleSkill.
void SkillToggleSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    GameEventManager::Instance().AddObserver<SkillToggleEvent, &SkillToggleSystem::OnToggleSkill>(this);
}

void SkillToggleSystem::Clear() {
    // The manager may already be gone at shutdown, and then there is nothing to unregister from.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<SkillToggleEvent, &SkillToggleSystem::OnToggleSkill>(this);
    ReactiveSystem::Clear();
}

void SkillToggleSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) Update(*entities[i]);
}

void SkillToggleSystem::OnToggleSkill(SkillToggleEvent& ev) {
    const int32_t skillId = ev.SkillId;
    const bool enable = ev.Enable;
    Entity* entity = GetContexts().GetEntities().FindEntity(ev.EntityGuid);
    auto* handler = entity ? entity->GetComponent<SkillHandlerComponent>() : nullptr;
    if (!handler) return;
    if (enable) {
        // A repeated start keeps the first guid and raises no UI event.
        if (handler->HasToggleSkill(skillId)) return;
        handler->AddToggleSkill(skillId, ev.SkillGuid);
    } else {
        // The running record names the instance to end; a stop from a button carries no guid of its own.
        const auto running = handler->FindSkillToggleInfo(skillId);
        // A stop for a toggle that has already ended finishes here, without a second UI event.
        if (!running) return;
        GetContexts().Skill().DestroySkill(running->SkillGuid);
        // DestroySkill runs buff and entity removal code, so the handler is looked up again
        // instead of trusting the earlier pointer.
        if (auto* still = entity->GetComponent<SkillHandlerComponent>()) still->RemoveToggleSkill(skillId);
    }
    GameEventManager::Instance().GetGameEvent<UiChangeSkillToggleEvent>().SetSkillId(skillId).SetIsOn(enable).Notify();
}

void SkillToggleSystem::Update(Entity& entity) {
    auto* handler = entity.GetComponent<SkillHandlerComponent>();
    if (!handler || handler->IsEmptyToggleSkill()) return;
    for (size_t i = 0; i < handler->ToggleSkills.size(); ++i) {
        SkillHandlerComponent::SkillToggleInfo record = handler->ToggleSkills[i];
        record.AddTick();
        // The tick is added before the test, so the first charge comes after a full interval, not
        // at the start. If BaseFPS were 30, charges would fall on ticks 30, 60 and 90.
        if (record.DeltaTick % TickController::BaseFPS == 0) {
            const SkillTable_SkillData* row = TableManager::Instance().SkillTableData()->TryFindData(record.SkillId);
            // MP equal to the cost still pays: with a cost of 10, 10 MP continues and 9 stops. An
            // actor without an MpComponent is neither charged nor stopped.
            auto* mp = entity.GetComponent<MpComponent>();
            if (!row) {
                engine::Log::Error("toggle upkeep: no skill row " + std::to_string(record.SkillId));
            } else if (mp && mp->Mp < row->use_mp) {
                const uint32_t guid = entity.Guid();
                const int32_t skillId = row->idx;
                const uint32_t skillGuid = record.SkillGuid;
                // Stopping at once would erase from ToggleSkills inside this loop. The lambda
                // holds plain ids because it runs after the record copy is gone.
                DelayActionManager::Instance().AddDelayAction(
                    DelayActionKey::Of(this, ++_delayedStopSerial),
                    [guid, skillId, skillGuid] {
                        GameEventManager::Instance()
                            .GetGameEvent<SkillToggleEvent>()
                            .SetEntityGuid(guid)
                            .SetSkillId(skillId)
                            .SetSkillGuid(skillGuid)
                            .SetEnable(false)
                            .Notify();
                    },
                    1, EntityHandle(&entity));
                // The cooldown is applied now, ahead of the delayed stop, as OnToggleSkill applies
                // none.
                GameUtil::ApplyCooldown(*row, handler);
            } else if (mp) {
                GameUtil::ApplyMp(*row, entity);
            }
        }
        // Saves the new tick; without it DeltaTick would never advance. The index is checked again
        // in case the calls above shortened the list.
        if (i < handler->ToggleSkills.size()) handler->ToggleSkills[i] = record;
    }
}
