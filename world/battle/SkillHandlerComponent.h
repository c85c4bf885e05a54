// SkillHandlerComponent: an actor's skill slots, cooldowns and toggles.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "world/ecs/EntityComponent.h"

/// Filled once when the actor is made (GameUtil::SetActorSkill); the cooldown and toggle systems keep the other
/// two lists moving. The lists hold value records: a record is copied out, changed and written back at its index.
class SkillHandlerComponent : public EntityComponentOf<EntityComponentIds::SkillHandler> {
public:
    struct SkillInfo {
        /// Skill table key.
        int32_t SkillId = 0;
        int32_t Level = 0;
        bool operator==(const SkillInfo&) const = default;
    };
    struct CooldownInfo {
        int32_t SkillId = 0;
        /// Ticks left.
        int32_t CurrentCooldownTick = 0;
        /// Ticks at the start.
        int32_t MaxCooldownTick = 0;

        CooldownInfo() = default;
        /// A cooldown of `tick` ticks, all of them left.
        CooldownInfo(int32_t skillId, int32_t tick)
            : SkillId(skillId), CurrentCooldownTick(tick), MaxCooldownTick(tick) {}
        /// One tick of cooldown passes.
        void AddTick() { --CurrentCooldownTick; }
        bool operator==(const CooldownInfo&) const = default;
    };
    struct SkillToggleInfo {
        int32_t SkillId = 0;
        /// The skill instance of the running toggle.
        uint32_t SkillGuid = 0xFFFFFFFFu;
        /// Ticks since the toggle started.
        int32_t DeltaTick = 0;

        SkillToggleInfo() = default;
        SkillToggleInfo(int32_t skillId, uint32_t skillGuid) : SkillId(skillId), SkillGuid(skillGuid) {}
        void AddTick() { ++DeltaTick; }
        bool operator==(const SkillToggleInfo&) const = default;
    };

    std::vector<SkillInfo> ActiveSkills;
    /// Made and emptied with the others; nothing fills it.
    std::vector<SkillInfo> PassiveSkills;
    std::vector<CooldownInfo> CooldownInfos;
    std::vector<SkillToggleInfo> ToggleSkills;

    /// Appends the skill unless one of that id is listed (the first level given wins).
    void AddActiveSkill(int32_t skillId, int32_t skillLevel);
    bool HasActiveSkill(int32_t skillId) const;
    /// The running cooldown of the skill, unchanged (never restarted or lengthened); otherwise a new one of
    /// `cooldownTick` ticks, appended.
    CooldownInfo AddSkillCooldown(int32_t skillId, int32_t cooldownTick);
    /// The skill's first cooldown record, or an all-zero record.
    CooldownInfo GetCooldownInfo(int32_t skillId) const;
    /// A cooldown record of the skill exists.
    bool IsCooldown(int32_t skillId) const;
    /// Appends a running toggle unless one of that skill runs.
    void AddToggleSkill(int32_t skillId, uint32_t skillGuid);
    std::optional<SkillToggleInfo> FindSkillToggleInfo(int32_t skillId) const;
    /// Removes the skill's first toggle record, if any.
    void RemoveToggleSkill(int32_t skillId);
    bool HasToggleSkill(int32_t skillId) const;
    /// No toggle runs.
    bool IsEmptyToggleSkill() const { return ToggleSkills.empty(); }

    /// Empty lists (their capacity is kept for the next user).
    void OnAdd() override { Empty(); }
    void OnRemove() override { Empty(); }
    void Reuse() override {
        EntityComponentOf::Reuse();
        Empty();
    }

private:
    void Empty();
};
