// BuffComponent: the buffs on an actor, in order of addition and by buff type.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/tables/SharedTableEnums.h"
#include "world/ecs/EntityComponent.h"

class BaseBuff;
struct SkillNode;

/// Pooled. Owns its live buffs (taken from the world's buff factory, returned to the world's pool when removed).
/// A buff of a row already live here replaces that row's buff; buffs of one type from other rows stack. Passive
/// buffs stay until removed as passive or cleared. Removing the component (the actor's end) ends every buff
/// through its normal end.
class BuffComponent : public EntityComponentOf<EntityComponentIds::Buff> {
public:
    /// A buff of the node's effect row cast by `castingGUID` at `buffLevel`, tied to the skill instance
    /// `skillGuid`; nullptr for an instant buff or a buff type without a class ("Not exist buff_type" logged).
    BaseBuff* AddBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel, uint32_t skillGuid,
                      bool isPassive);
    /// AddBuff as a passive buff (it stays until removed as such).
    BaseBuff* AddPassiveBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel, uint32_t skillGuid);
    /// Ends a live buff that is not passive; false (nothing done) otherwise.
    bool RemoveBuff(BaseBuff* buff);
    /// Ends a live passive buff; false for none, a buff not live here, or one that is not passive.
    bool RemovePassiveBuff(BaseBuff* buff);
    /// Ends the first passive buff (in order of addition) whose script node names that effect row.
    bool RemovePassiveBuff(int32_t skillId);
    /// Ends every buff, passive ones too.
    void ClearBuff();
    /// One tick of every buff, in order of addition.
    void UpdateBuff();

    /// A live buff of that type exists.
    bool HasBuff(BUFF_TYPE type) const;
    /// The live buffs of that type, or null when there are none.
    const std::vector<BaseBuff*>* FindBuffs(BUFF_TYPE type) const;
    bool IsPassiveBuff(const BaseBuff* buff) const;
    /// The live buffs of class T, in order of addition.
    template <class T>
    std::vector<T*> GetBuffs() const;
    /// The same selection for an interface T, typed as buffs.
    template <class T>
    std::vector<BaseBuff*> GetBuffsAtInterface() const;
    /// Every live buff, in order of addition (the update order).
    const std::vector<BaseBuff*>& Buffs() const { return _buffList; }
    const std::vector<BaseBuff*>& PassiveBuffs() const { return _passiveBuffList; }

    /// Binds the count of actors with live buffs that the buff system keeps (nullptr unbinds): the actor counts
    /// itself while it has a buff, so a pass with no buff anywhere ends before it reads any actor. The count
    /// belongs to the system, which unbinds before it goes.
    void SetBuffedCount(int32_t* count);

    /// Ends every buff.
    void OnRemove() override;
    void Reuse() override;

private:
    static constexpr size_t TypeCount = static_cast<size_t>(BUFF_TYPE::MAX);
    std::vector<BaseBuff*>* TypeList(BUFF_TYPE type);
    const std::vector<BaseBuff*>* TypeList(BUFF_TYPE type) const;
    bool IsLive(const BaseBuff* buff) const;
    /// Unregisters, ends and unlists a live buff and gives it back to the pool.
    void Finish(BaseBuff* buff);
    /// Keeps the bound count in step after `_buffList` changed from (non-)empty.
    void NoteBuffed(bool wasBuffed);

    std::vector<BaseBuff*> _passiveBuffList;
    std::vector<BaseBuff*> _buffList;
    /// The live buffs of each type, in order of addition.
    std::array<std::vector<BaseBuff*>, TypeCount> _buffDictionary;
    int32_t* _buffedCount = nullptr;
};

template <class T>
std::vector<T*> BuffComponent::GetBuffs() const {
    std::vector<T*> found;
    for (BaseBuff* buff : _buffList)
        if (auto* typed = dynamic_cast<T*>(buff)) found.push_back(typed);
    return found;
}

template <class T>
std::vector<BaseBuff*> BuffComponent::GetBuffsAtInterface() const {
    std::vector<BaseBuff*> found;
    for (BaseBuff* buff : _buffList)
        if (dynamic_cast<T*>(buff)) found.push_back(buff);
    return found;
}
