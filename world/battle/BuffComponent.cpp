// BuffComponent: adding, replacing and ending buffs.
#include "world/battle/BuffComponent.h"

BaseBuff* BuffComponent::AddBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel,
                                 uint32_t skillGuid, bool isPassive) {
    (void)castingGUID;
    (void)skillNode;
    (void)buffLevel;
    (void)skillGuid;
    (void)isPassive;
    // PENDING: replace the live buffs of the same row (not passive ones), make the buff of the row's type, create
    // it on this actor, list it and register it with its skill instance.
    return nullptr;
}

BaseBuff* BuffComponent::AddPassiveBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel,
                                        uint32_t skillGuid) {
    (void)castingGUID;
    (void)skillNode;
    (void)buffLevel;
    (void)skillGuid;
    // PENDING: AddBuff as passive, marked passive and listed with the passive buffs.
    return nullptr;
}

bool BuffComponent::RemoveBuff(BaseBuff* buff) {
    (void)buff;
    // PENDING: unregister the buff from its skill instance, end it, unlist it and return it to the pool.
    return false;
}
