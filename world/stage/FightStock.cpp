// FightStock: the pools a fight draws on, sized from its line-up and its fighters' skills.
#include "world/stage/FightStock.h"

#include <algorithm>

#include "core/audio/SoundManager.h"
#include "data/tables/ActorTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/audio/AudioSource.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"
#include "world/ecs/WorldPool.h"

namespace {

/// A period no group's life reaches: a skill used once.
constexpr int32_t kOnce = 1 << 24;

/// The lists and channels every fighter needs, once the effect stock is made.
void ReserveFighters(EcsContexts& contexts, size_t fighters, size_t effectsOnShow) {
    contexts.Pool().Reserve<SkillActiveComponent>(fighters);
    // Every entity the fight can hold at once: those alive now and those the pool keeps ready. The world's lists
    // of entities are sized for that many, and the delayed actions for one pending on each.
    const size_t entities = contexts.GetEntities().GetEntityCount() + contexts.Pool().FreeCount<Entity>() +
                            contexts.Pool().SpareCount<Entity>();
    contexts.ReserveEntities(entities);
    DelayActionManager::Instance().Reserve(entities);
    // Every fighter's skill sound and a sound of every effect on show overlapping on the effect channel.
    if (SoundManager::IsNull()) return;
    if (engine::AudioSource* channel = SoundManager::Instance().EffectChannel())
        channel->ReserveOneShots(fighters + std::max(fighters, effectsOnShow));
}

/// Counts groups into `onShow` for one fighter, skill by skill.
class EffectTally {
public:
    EffectTally(VisualEffectContext& effects, std::vector<VisualEffectContext::GroupsOnShow>& onShow)
        : _effects(effects), _onShow(onShow) {}

    /// `perUse` groups of `groupIdx` made by every use of a skill used at most once every `period` ticks.
    void Add(int32_t groupIdx, size_t perUse, int32_t period) {
        if (groupIdx <= 0 || perUse == 0) return;
        const int32_t life = _effects.GroupLifeTicks(groupIdx);
        if (life <= 0) return;
        // Uses a period apart that fall within one life: those whose groups are on show together.
        const size_t uses = static_cast<size_t>((life + period - 1) / period);
        auto same = std::find_if(_onShow.begin(), _onShow.end(),
                                 [groupIdx](const auto& g) { return g.groupIdx == groupIdx; });
        if (same == _onShow.end()) _onShow.push_back({groupIdx, perUse * uses});
        else same->count += perUse * uses;
    }

    /// Every effect of `node` and its nested nodes on `targets` targets (its own caster for SELF effects).
    void AddScript(const SkillNode* node, size_t targets, size_t enemies, size_t allies, int32_t period) {
        if (!node) return;
        const TableManager& tables = TableManager::Instance();
        if (node->EffectIdx != 0)
            if (const auto* effect = tables.EffectTableData()->TryFindData(node->EffectIdx))
                AddEffect(*effect, effect->target == EFFECT_TARGET_TYPE::SELF ? 1 : targets, enemies, allies, period);
        for (const SkillNode& child : node->ChildNodes) AddScript(&child, targets, enemies, allies, period);
    }

private:
    void AddEffect(const EffectTable_EffectData& effect, size_t targets, size_t enemies, size_t allies,
                   int32_t period) {
        const TableManager& tables = TableManager::Instance();
        if (effect.effect_type != EFFECT_TYPE::SPAWN) {
            // A hit shows it on the one struck, a buff on the one it lands on.
            Add(effect.visual_effect_idx, targets, period);
            return;
        }
        if (effect.effect_param.empty()) return;
        const EffectParam& param = effect.effect_param.front();
        if (param.Type == EFFECT_PARAM_TYPE::AREA_EFFECT) {
            const auto* area = tables.AreaEffectTableData()->TryFindData(param.ParamValue);
            if (!area) return;
            // Every area of the row, each striking everyone on its side of the field at each of its activations,
            // all counted as on show together.
            const size_t areas = targets * static_cast<size_t>(std::max(1, effect.loop_count));
            const size_t struck = area->target == AREA_EFFECT_TARGET_TYPE::ENEMY ? enemies : allies + 1;
            const size_t strikes = areas * static_cast<size_t>(std::max(1, area->update_count)) * struck;
            Add(area->update_visual_effect_idx, strikes, period);
            Add(area->finish_visual_effect_idx, areas, period);
            AddScript(area->update_script.GetRootNode(), strikes, enemies, allies, period);
        } else if (param.Type == EFFECT_PARAM_TYPE::PROJECTILE) {
            const auto* projectile = tables.ProjectileTableData()->TryFindData(param.ParamValue);
            if (!projectile) return;
            const size_t strikes = targets * static_cast<size_t>(std::max(1, projectile->action_count));
            Add(projectile->action_visual_effect_idx, strikes, period);
            AddScript(projectile->active_script.GetRootNode(), strikes, enemies, allies, period);
        }
    }

    VisualEffectContext& _effects;
    std::vector<VisualEffectContext::GroupsOnShow>& _onShow;
};

} // namespace

void AddFighterEffectsOnShow(VisualEffectContext& effects, int32_t actorId, size_t enemies, size_t allies,
                             std::vector<VisualEffectContext::GroupsOnShow>& onShow) {
    const TableManager& tables = TableManager::Instance();
    const auto* actor = tables.ActorTableData()->TryFindData(actorId);
    if (!actor) return;
    EffectTally tally(effects, onShow);
    for (const auto* list : {&actor->attack_skills, &actor->active_skills, &actor->passive_skills}) {
        // A passive skill fires once, at the fighter's start, whatever its cooldown.
        const bool once = list == &actor->passive_skills;
        for (int32_t skillId : *list) {
            const auto* skill = tables.SkillTableData()->TryFindData(skillId);
            if (!skill) continue;
            const int32_t period =
                once ? kOnce : std::max(1, TickController::SecondRatioToTick(skill->active_cooltime_ratio));
            const size_t reach = static_cast<size_t>(std::max(1, skill->active_target_max));
            const size_t side = skill->target == SKILL_TARGET_TYPE::ENEMY ? enemies
                                : skill->target == SKILL_TARGET_TYPE::ALLY ? allies + 1
                                                                             : 1;
            tally.Add(skill->visual_effect_idx, 1, period);
            tally.AddScript(skill->active_effect_idx.GetRootNode(), std::min(reach, side), enemies, allies, period);
        }
    }
}

std::vector<VisualEffectContext::GroupsOnShow> EffectsOnShow(VisualEffectContext& effects, const FightLineUp& lineUp) {
    std::vector<VisualEffectContext::GroupsOnShow> onShow;
    for (int32_t actorId : lineUp.sideA)
        AddFighterEffectsOnShow(effects, actorId, lineUp.sideB.size(), lineUp.sideA.size() - 1, onShow);
    for (int32_t actorId : lineUp.sideB)
        AddFighterEffectsOnShow(effects, actorId, lineUp.sideA.size(), lineUp.sideB.size() - 1, onShow);
    return onShow;
}

void ReserveFightStock(EcsContexts& contexts, const FightLineUp& lineUp) {
    const size_t fighters = lineUp.sideA.size() + lineUp.sideB.size();
    if (fighters == 0) return;
    const auto onShow = EffectsOnShow(contexts.VisualEffect(), lineUp);
    contexts.VisualEffect().ReserveGroups(onShow);
    size_t shown = 0;
    for (const auto& g : onShow) shown += g.count;
    ReserveFighters(contexts, fighters, shown);
}
