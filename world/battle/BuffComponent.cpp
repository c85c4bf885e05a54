// BuffComponent: adding with the replacement rule, removing, clearing and the per-tick update.
#include "world/battle/BuffComponent.h"

#include <algorithm>
#include <string>

#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "world/battle/BaseBuff.h"
#include "world/battle/BuffFactory.h"
#include "world/battle/SkillContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

namespace {
// Does nothing when the buff is absent. Finish depends on that, for buffs that are not passive and
// for type lists ClearBuff has already emptied.
void Erase(std::vector<BaseBuff*>& list, const BaseBuff* buff) {
    auto it = std::find(list.begin(), list.end(), buff);
    if (it != list.end()) list.erase(it);
}
} // namespace

std::vector<BaseBuff*>* BuffComponent::TypeList(BUFF_TYPE type) {
    const auto index = static_cast<int32_t>(type);
    // The index is checked while still signed, so a negative value is refused instead of turning
    // into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= TypeCount) return nullptr;
    return &_buffDictionary[static_cast<size_t>(index)];
}

const std::vector<BaseBuff*>* BuffComponent::TypeList(BUFF_TYPE type) const {
    // Casting const away is harmless here: the other overload only computes an address, and the
    // result becomes const again on return.
    return const_cast<BuffComponent*>(this)->TypeList(type);
}

// Compares addresses only and never reads the buff, so callers can test a pointer before
// dereferencing it.
bool BuffComponent::IsLive(const BaseBuff* buff) const {
    return buff && std::find(_buffList.begin(), _buffList.end(), buff) != _buffList.end();
}

BaseBuff* BuffComponent::AddBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel,
                                 uint32_t skillGuid, bool isPassive) {
    Entity* owner = GetEntity();
    if (!owner) return nullptr;
    const EffectTable_EffectData& row = TableManager::Instance().EffectTableData()->FindData(skillNode.EffectIdx);
    // Passive additions skip the replacement, so the same row can be live more than once through
    // them.
    if (!isPassive) {
        // The same row refreshes: its live buff ends (passive ones refuse) and a new one starts.
        if (std::vector<BaseBuff*>* same = TypeList(row.buff_type)) {
            // A copy, because RemoveBuff erases from the type list while this loop runs.
            const std::vector<BaseBuff*> live = *same;
            for (BaseBuff* buff : live)
                if (buff->GetBuffTable() && buff->GetBuffTable()->idx == row.idx) RemoveBuff(buff);
        }
    }
    EcsContexts& contexts = owner->GetContexts();
    BaseBuff* buff = contexts.GetBuffFactory().CreateBuffInstance(row.buff_type);
    if (!buff) {
        engine::Log::Error("Not exist buff_type : " + std::to_string(static_cast<int32_t>(row.buff_type)));
        return nullptr;
    }
    // Creation runs before the buff is listed, so nothing that looks through this component during
    // Create finds it yet.
    buff->Create(owner->Guid(), castingGUID, skillNode, buffLevel);
    // An instant buff has done its work in Create. It goes straight back to the pool, is never
    // listed or counted, and the caller gets no pointer to it.
    if (dynamic_cast<InstantBuff*>(buff)) {
        buff->Destroy();
        owner->Pool().Return(buff);
        return nullptr;
    }
    // Read before the push so that NoteBuffed can tell the first buff from a further one.
    const bool wasBuffed = !_buffList.empty();
    _buffList.push_back(buff);
    NoteBuffed(wasBuffed);
    if (std::vector<BaseBuff*>* list = TypeList(row.buff_type)) list->push_back(buff);
    buff->SetSkillGuid(skillGuid);
    contexts.Skill().AddBuff(*buff);
    return buff;
}

BaseBuff* BuffComponent::AddPassiveBuff(uint32_t castingGUID, const SkillNode& skillNode, int32_t buffLevel,
                                        uint32_t skillGuid) {
    BaseBuff* buff = AddBuff(castingGUID, skillNode, buffLevel, skillGuid, true);
    // An instant buff or an unknown type gives null here, and nothing is marked passive.
    if (buff) {
        buff->SetPassive(true);
        _passiveBuffList.push_back(buff);
    }
    return buff;
}

// The order matters: the skill context and Destroy get the buff while it is still listed, and the
// pool gets it last because its type is still read to find the type list.
void BuffComponent::Finish(BaseBuff* buff) {
    Entity* owner = GetEntity();
    if (owner) owner->GetContexts().Skill().RemoveBuff(*buff);
    buff->Destroy();
    const bool wasBuffed = !_buffList.empty();
    Erase(_buffList, buff);
    NoteBuffed(wasBuffed);
    Erase(_passiveBuffList, buff);
    if (std::vector<BaseBuff*>* list = TypeList(buff->GetBuffType())) Erase(*list, buff);
    if (owner) owner->Pool().Return(buff);
}

bool BuffComponent::RemoveBuff(BaseBuff* buff) {
    // IsLive comes first, so a null or foreign pointer is rejected before its type is read.
    if (!IsLive(buff) || !HasBuff(buff->GetBuffType()) || IsPassiveBuff(buff)) return false;
    Finish(buff);
    return true;
}

bool BuffComponent::RemovePassiveBuff(BaseBuff* buff) {
    if (!IsLive(buff) || !HasBuff(buff->GetBuffType()) || !IsPassiveBuff(buff)) return false;
    // Unlisted as passive first, because RemoveBuff refuses anything still in that list.
    Erase(_passiveBuffList, buff);
    return RemoveBuff(buff);
}

bool BuffComponent::RemovePassiveBuff(int32_t skillId) {
    // Returning straight after the removal matters: the erase invalidates the iterator of this
    // loop.
    for (BaseBuff* buff : _passiveBuffList)
        if (buff->GetBuffSkillNode() && buff->GetBuffSkillNode()->EffectIdx == skillId) return RemovePassiveBuff(buff);
    return false;
}

void BuffComponent::ClearBuff() {
    // Finish takes the front buff out of the list, so each round shortens it. Calling Finish
    // directly skips the passive check that RemoveBuff makes.
    while (!_buffList.empty()) {
        BaseBuff* buff = _buffList.front();
        // The type's whole list goes at once; its other buffs still end one by one through the main list.
        if (std::vector<BaseBuff*>* list = TypeList(buff->GetBuffType())) list->clear();
        Finish(buff);
    }
    _passiveBuffList.clear();
}

void BuffComponent::UpdateBuff() {
    // Goes by index and reads the size again each step, since an Update that adds or removes buffs
    // would invalidate iterators.
    for (size_t i = 0; i < _buffList.size(); ++i) _buffList[i]->Update();
}

bool BuffComponent::HasBuff(BUFF_TYPE type) const {
    const std::vector<BaseBuff*>* list = TypeList(type);
    return list && !list->empty();
}

const std::vector<BaseBuff*>* BuffComponent::FindBuffs(BUFF_TYPE type) const {
    const std::vector<BaseBuff*>* list = TypeList(type);
    return list && !list->empty() ? list : nullptr;
}

bool BuffComponent::IsPassiveBuff(const BaseBuff* buff) const {
    // Membership in the passive list decides, not the flag set on the buff.
    return std::find(_passiveBuffList.begin(), _passiveBuffList.end(), buff) != _passiveBuffList.end();
}

void BuffComponent::NoteBuffed(bool wasBuffed) {
    const bool buffed = !_buffList.empty();
    // Only the change between empty and non-empty counts: with two buffs added and then removed,
    // the first addition gives +1, the last removal -1, and the steps between nothing.
    if (!_buffedCount || buffed == wasBuffed) return;
    *_buffedCount += buffed ? 1 : -1;
}

void BuffComponent::SetBuffedCount(int32_t* count) {
    // An actor with buffs leaves the old count before joining the new one, so rebinding the same
    // count changes nothing overall.
    if (!_buffList.empty() && _buffedCount) --*_buffedCount;
    _buffedCount = count;
    if (!_buffList.empty() && _buffedCount) ++*_buffedCount;
}

void BuffComponent::OnRemove() { ClearBuff(); }

void BuffComponent::Reuse() {
    EntityComponentOf::Reuse();
    // A count bound during this use is not the next one's.
    _buffedCount = nullptr;
    // Only the pointers are dropped here; ending buffs and returning them to the pool is the work
    // of ClearBuff, through OnRemove.
    _passiveBuffList.clear();
    _buffList.clear();
    for (auto& list : _buffDictionary) list.clear();
}
