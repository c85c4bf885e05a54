// SkillContext and Skill: registering buffs and spawned entities by activation, and tearing an activation down.
#include "world/battle/SkillContext.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/BaseBuff.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/Skill.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/entity/InfoComponent.h"

namespace {

// Groups the buffs and spawned entities of one skill activation under its guid, so that they can
// be undone together. AddBuff and AddEntity create the record on first use; the matching removals
// return it to the pool once it is empty. DestroySkill works from the other end: it locks the
// record, has each buff and entity taken down by its own component or context, then releases the
// record. Records are pooled, so a Skill pointer must not be kept past its removal.
constexpr uint32_t kEmptyGuid = 0xFFFFFFFFu;

const char* EntityTypeName(ENTITY_TYPE type) {
    switch (type) {
        case ENTITY_TYPE::ACTOR_PLAYER: return "ACTOR_PLAYER";
        case ENTITY_TYPE::ACTOR_MONSTER: return "ACTOR_MONSTER";
        case ENTITY_TYPE::ACTOR_BOSS: return "ACTOR_BOSS";
        case ENTITY_TYPE::ACTOR_NPC: return "ACTOR_NPC";
        case ENTITY_TYPE::ACTOR_PROP: return "ACTOR_PROP";
        case ENTITY_TYPE::ACTOR_PET: return "ACTOR_PET";
        case ENTITY_TYPE::PROJECTILE: return "PROJECTILE";
        case ENTITY_TYPE::AREA_EFFECT: return "AREA_EFFECT";
        case ENTITY_TYPE::VISUAL_EFFECT: return "VISUAL_EFFECT";
        case ENTITY_TYPE::BUILDING: return "BUILDING";
    }
    // Reached by a value that matches no enumerator, so the log text never depends on a null
    // pointer.
    return "UNKNOWN";
}

} // namespace

void Skill::RemoveBuff(const BaseBuff* buff) {
    // Erasing during DestroySkill's index walk would skip entries: with buffs A, B, C, erasing A
    // at index 0 moves B there while the walk goes on to C.
    if (IsLock) return;
    auto it = std::find(Buffs.begin(), Buffs.end(), buff);
    if (it != Buffs.end()) Buffs.erase(it);
}

void Skill::RemoveEntity(const Entity& entity) {
    if (IsLock) return;
    auto it = std::find_if(Entities.begin(), Entities.end(),
                           [&entity](const EntityHandle& h) { return h.Get() == &entity; });
    if (it != Entities.end()) Entities.erase(it);
}

void Skill::Clear() {
    Buffs.clear();
    Entities.clear();
    // A record that went back to the pool still locked would ignore removals for its next
    // activation.
    IsLock = false;
}

Skill* SkillContext::FindSkill(uint32_t guid) const {
    auto it = _skills.find(guid);
    return it == _skills.end() ? nullptr : it->second;
}

Skill* SkillContext::AddSkill(uint32_t guid) {
    if (guid == 0) engine::Log::Error("ERROR : " + std::to_string(guid));
    Skill* skill = Contexts().Pool().Take<Skill>();
    skill->SetGuid(guid);
    // Replaces whatever pointer the guid had without returning that record to the pool, hence the
    // lookup in AddBuff and AddEntity first.
    _skills[guid] = skill;
    return skill;
}

void SkillContext::RemoveSkill(Skill* skill) {
    if (!skill) return;
    auto it = _skills.find(skill->Guid);
    // The entry is erased only if it holds this very record; another record registered under the
    // same guid stays.
    if (it != _skills.end() && it->second == skill) _skills.erase(it);
    skill->Clear();
    Contexts().Pool().Return(skill);
}

void SkillContext::AddBuff(BaseBuff& buff) {
    const uint32_t guid = buff.GetSkillGuid();
    // Buffs with this guid belong to no activation; without the check they would all gather under
    // one shared record.
    if (guid == kEmptyGuid) return;
    Skill* skill = FindSkill(guid);
    if (!skill) skill = AddSkill(guid);
    skill->AddBuff(&buff);
}

void SkillContext::RemoveBuff(const BaseBuff& buff) {
    const uint32_t guid = buff.GetSkillGuid();
    if (guid == kEmptyGuid) return;
    Skill* skill = FindSkill(guid);
    if (!skill) return;
    skill->RemoveBuff(&buff);
    // During DestroySkill the lock keeps the buff listed, so this call does not release the record
    // that is still being walked.
    if (skill->IsEmpty()) RemoveSkill(skill);
}

void SkillContext::AddEntity(const Entity& entity) {
    // The guid is read from the component at call time, so it must be set before AddEntity and
    // still be the same, with the component present, at RemoveEntity.
    const auto* info = entity.GetComponent<InfoComponent>();
    if (!info || info->SkillGuid == kEmptyGuid) return;
    Skill* skill = FindSkill(info->SkillGuid);
    if (!skill) skill = AddSkill(info->SkillGuid);
    skill->AddEntity(entity);
}

void SkillContext::RemoveEntity(const Entity& entity) {
    const auto* info = entity.GetComponent<InfoComponent>();
    if (!info || info->SkillGuid == kEmptyGuid) return;
    Skill* skill = FindSkill(info->SkillGuid);
    if (!skill) return;
    skill->RemoveEntity(entity);
    if (skill->IsEmpty()) RemoveSkill(skill);
}

void SkillContext::DestroySkill(uint32_t guid) {
    Skill* skill = FindSkill(guid);
    if (!skill) return;
    // Locked, the removals that the steps below call back into leave the lists alone while they are walked.
    skill->Lock();
    Entities& entities = Contexts().GetEntities();
    for (size_t i = 0; i < skill->Buffs.size(); ++i) {
        BaseBuff* buff = skill->Buffs[i];
        Entity* target = entities.FindEntity(buff->GetTargetGUID());
        if (!target) continue;
        if (auto* buffs = target->GetComponent<BuffComponent>()) buffs->RemoveBuff(buff);
    }
    for (size_t i = 0; i < skill->Entities.size(); ++i) {
        Entity* entity = skill->Entities[i].Get();
        if (!entity) continue;
        const auto* info = entity->GetComponent<InfoComponent>();
        // An entity without info takes a type that falls to the default branch: it is logged and
        // not destroyed.
        const ENTITY_TYPE type = info ? info->EntityType : ENTITY_TYPE::ACTOR_PLAYER;
        switch (type) {
            case ENTITY_TYPE::AREA_EFFECT: Contexts().AreaEffect().DestroyAreaEffect(*entity); break;
            case ENTITY_TYPE::PROJECTILE: Contexts().Projectile().DestroyProjectile(*entity); break;
            case ENTITY_TYPE::ACTOR_MONSTER: Contexts().Monster().DestroyMonster(*entity); break;
            default: engine::Log::Error(std::string("Invalid Skill : ") + EntityTypeName(type)); break;
        }
    }
    RemoveSkill(skill);
}

void SkillContext::Clear() {
    // RemoveSkill is not used here because it erases from the map being iterated. Buffs and
    // entities are not torn down either; only the records go.
    for (auto& [guid, skill] : _skills) {
        skill->Clear();
        Contexts().Pool().Return(skill);
    }
    _skills.clear();
    BaseContext::Clear();
}
