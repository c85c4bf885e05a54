// SkillHandlerComponent: lookups and the first-wins rules of the three lists.
#include "world/battle/SkillHandlerComponent.h"

#include <algorithm>

namespace {
// Keeps an actor's skills, cooldowns and running toggles as small lists searched from the front by
// skill id. The add methods look for the id first and refuse a second record, so one built through
// them holds each id once. Lookups hand out copies, so a change reaches the list only when it is
// written back.
template <class Record>
auto FindById(std::vector<Record>& list, int32_t skillId) {
    return std::find_if(list.begin(), list.end(), [skillId](const Record& r) { return r.SkillId == skillId; });
}
template <class Record>
auto FindById(const std::vector<Record>& list, int32_t skillId) {
    return std::find_if(list.begin(), list.end(), [skillId](const Record& r) { return r.SkillId == skillId; });
}
} // namespace

void SkillHandlerComponent::AddActiveSkill(int32_t skillId, int32_t skillLevel) {
    if (HasActiveSkill(skillId)) return;
    ActiveSkills.push_back({skillId, skillLevel});
}

bool SkillHandlerComponent::HasActiveSkill(int32_t skillId) const {
    return FindById(ActiveSkills, skillId) != ActiveSkills.end();
}

SkillHandlerComponent::CooldownInfo SkillHandlerComponent::AddSkillCooldown(int32_t skillId, int32_t cooldownTick) {
    auto it = FindById(CooldownInfos, skillId);
    // With 30 ticks left, a request for 90 returns the record with 30, so the caller can't assume
    // its own value was taken.
    if (it != CooldownInfos.end()) return *it;
    CooldownInfos.emplace_back(skillId, cooldownTick);
    return CooldownInfos.back();
}

SkillHandlerComponent::CooldownInfo SkillHandlerComponent::GetCooldownInfo(int32_t skillId) const {
    auto it = FindById(CooldownInfos, skillId);
    // The fallback has SkillId 0 and no ticks; IsCooldown tells a missing record from a real one.
    return it != CooldownInfos.end() ? *it : CooldownInfo{};
}

bool SkillHandlerComponent::IsCooldown(int32_t skillId) const {
    // Presence counts, not the ticks left: even a cooldown added with 0 ticks blocks until
    // SkillCooldownSystem's next pass removes it.
    return FindById(CooldownInfos, skillId) != CooldownInfos.end();
}

void SkillHandlerComponent::AddToggleSkill(int32_t skillId, uint32_t skillGuid) {
    if (HasToggleSkill(skillId)) return;
    ToggleSkills.emplace_back(skillId, skillGuid);
}

std::optional<SkillHandlerComponent::SkillToggleInfo> SkillHandlerComponent::FindSkillToggleInfo(
    int32_t skillId) const {
    auto it = FindById(ToggleSkills, skillId);
    if (it == ToggleSkills.end()) return std::nullopt;
    return *it;
}

void SkillHandlerComponent::RemoveToggleSkill(int32_t skillId) {
    auto it = FindById(ToggleSkills, skillId);
    // Later records move down one place, so an index held across this call may name another toggle
    // or none.
    if (it != ToggleSkills.end()) ToggleSkills.erase(it);
}

bool SkillHandlerComponent::HasToggleSkill(int32_t skillId) const {
    return FindById(ToggleSkills, skillId) != ToggleSkills.end();
}

void SkillHandlerComponent::Empty() {
    // Only the records go: no activation is destroyed and no event is raised for toggles still
    // running.
    ActiveSkills.clear();
    PassiveSkills.clear();
    CooldownInfos.clear();
    ToggleSkills.clear();
}
