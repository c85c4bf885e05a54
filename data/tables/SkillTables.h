// The rows of the skill, player skill, effect, projectile, area effect, visual effect and mastery tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/values/SkillAnimation.h"
#include "data/values/SkillScript.h"
#include "data/values/Stat.h"
#include "data/values/StatParam.h"
#include "data/tables/TableClasses.h"

/// One event of a skill animation: where in the animation it falls, in 1/10000. Cell text: [ratio].
struct SkillAnimationEvent {
    // Kept as the whole number read from the cell, so a reader has to divide by 10000 to get a
    // fraction: 2500 falls a quarter of the way through the animation and 10000 at its end. The
    // default 0 puts an event at the very start.
    int32_t EventFrameRatio = 0;
    // Reads token 0 of the cell as an integer into a local and copies it to out only when that
    // succeeds, so a false return leaves out as the caller had it. The error pointer is handed on
    // to CellTokens, and the failing value is labelled "event frame ratio"; a caller that needs
    // only the result can leave it null. A cell [3000] gives EventFrameRatio 3000 and true.
    static bool TryParse(std::string_view text, SkillAnimationEvent& out, std::string* error = nullptr);
    // Compares every member, so a field added later takes part without a change here, and !=
    // follows from it. It also lets whole std::vector<SkillAnimationEvent> columns be compared,
    // element by element and in order: the same events in another order count as different.
    bool operator==(const SkillAnimationEvent&) const = default;
};

// Column names don't tell the cell type, so check it before using a value: active_effect_idx and
// passive_effect_idx hold a SkillScript, not an index, while visual_effect_idx is a plain int32_t.
// The flags differ too: active is an int32_t, but apply_attack_speed, apply_cancel and
// apply_animation are YES_NO_TYPE. Each line but the last must end in a backslash, and a //
// comment can't go inside the list, because lines are joined before comments are removed and it
// would swallow the columns after it.
#define SKILLTABLE_SKILLDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, active) \
    X(std::string, name) \
    X(std::string, description) \
    X(std::vector<int32_t>, description_effect_idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(std::string, animation) \
    X(std::vector<std::string>, cast_sound) \
    X(int32_t, event_frame_ratio) \
    X(SKILL_TARGET_TYPE, target) \
    X(SkillScript, active_effect_idx) \
    X(SkillScript, passive_effect_idx) \
    X(int32_t, stance_idx) \
    X(SKILL_RANGE_TYPE, range_type) \
    X(YES_NO_TYPE, apply_attack_speed) \
    X(YES_NO_TYPE, apply_cancel) \
    X(YES_NO_TYPE, apply_animation) \
    X(int32_t, active_target_range) \
    X(int32_t, active_target_max) \
    X(SKILL_ACTIVE_TYPE, active_type) \
    X(int32_t, active_option_ratio) \
    X(int32_t, use_mp) \
    X(int32_t, active_cooltime_ratio) \
    X(int32_t, visual_effect_idx) \
    X(EffectParam, battle_point) \
    X(SKILL_CATEGORY_TYPE, category)
// Each column type must be declared before its row. That is why SkillAnimationEvent stands above
// the rows: the animation row further down holds a vector of them. In that row animations and
// events are two separate vectors, and nothing in the type makes their lengths agree. The area
// effect row spreads its behaviour over three scripts, for start, update and finish, each with a
// delay ratio of its own. TABLE_IN_SKILL must expand to its arguments when TABLE_AREA_CLASSES is
// reached, and is emptied right after, so a new row belongs above that block.
TABLE_ROW(SkillTable_SkillData, SKILLTABLE_SKILLDATA_COLUMNS)

#define PLAYERSKILLTABLE_PLAYERSKILLDATA_COLUMNS(X) \
    X(JOB_TYPE, job) \
    X(int32_t, skill_idx) \
    X(int32_t, skill_idx_2hd) \
    X(int32_t, job_grade) \
    X(std::vector<int32_t>, max_level_effect_idx) \
    X(Stat, mastery_25_stat) \
    X(Stat, mastery_50_stat) \
    X(Stat, mastery_100_stat) \
    X(std::vector<Reward>, mastery_25_reward_list) \
    X(std::vector<Reward>, mastery_50_reward_list) \
    X(std::vector<Reward>, mastery_100_reward_list)
TABLE_ROW(PlayerSkillTable_PlayerSkillData, PLAYERSKILLTABLE_PLAYERSKILLDATA_COLUMNS)

#define SKILLACQUIRETABLE_SKILLACQUIREDATA_COLUMNS(X) \
    X(int32_t, skill_idx) \
    X(std::vector<JOB_TYPE>, require_job) \
    X(int32_t, require_level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(SkillAcquireTable_SkillAcquireData, SKILLACQUIRETABLE_SKILLACQUIREDATA_COLUMNS)

#define SKILLENHANCECOSTTABLE_SKILLENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(SkillEnhanceCostTable_SkillEnhanceCostData, SKILLENHANCECOSTTABLE_SKILLENHANCECOSTDATA_COLUMNS)

#define SKILLSTANCETABLE_SKILLSTANCEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(STANCE_TYPE, stance_type) \
    X(int32_t, stance_duration) \
    X(int32_t, stance_option)
TABLE_ROW(SkillStanceTable_SkillStanceData, SKILLSTANCETABLE_SKILLSTANCEDATA_COLUMNS)

#define SKILLANIMATIONTABLE_SKILLANIMATIONDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<SkillAnimation>, animations) \
    X(std::vector<SkillAnimationEvent>, events)
TABLE_ROW(SkillAnimationTable_SkillAnimationData, SKILLANIMATIONTABLE_SKILLANIMATIONDATA_COLUMNS)

#define EFFECTTABLE_EFFECTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, group_idx) \
    X(EFFECT_TARGET_TYPE, target) \
    X(EFFECT_TRIGGER_TYPE, trigger) \
    X(int32_t, trigger_condition) \
    X(int32_t, active_rate) \
    X(EFFECT_TYPE, effect_type) \
    X(BUFF_TYPE, buff_type) \
    X(std::vector<EffectParam>, effect_param) \
    X(int32_t, knockback) \
    X(ORDER_TYPE, order_type) \
    X(int32_t, max_count) \
    X(int32_t, duration_ratio) \
    X(int32_t, loop_count) \
    X(int32_t, loop_delay_ratio) \
    X(int32_t, visual_effect_idx) \
    X(SPRITE_ATLAS_TYPE, buff_atlas_name) \
    X(std::string, buff_icon_name)
TABLE_ROW(EffectTable_EffectData, EFFECTTABLE_EFFECTDATA_COLUMNS)

#define PROJECTILETABLE_PROJECTILEDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, prefab_name) \
    X(std::vector<std::string>, animation_names) \
    X(AREA_EFFECT_TARGET_TYPE, target) \
    X(int32_t, collider_radius) \
    X(int32_t, move_speed_ratio) \
    X(int32_t, action_count) \
    X(int32_t, action_visual_effect_idx) \
    X(int32_t, distance) \
    X(SkillScript, active_script) \
    X(SkillScript, passive_script) \
    X(YES_NO_TYPE, rush_type)
TABLE_ROW(ProjectileTable_ProjectileData, PROJECTILETABLE_PROJECTILEDATA_COLUMNS)

#define AREAEFFECTTABLE_AREAEFFECTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, prefab_name) \
    X(std::vector<std::string>, animation_names) \
    X(AREA_EFFECT_TARGET_TYPE, target) \
    X(int32_t, collider_radius) \
    X(AREA_EFFECT_MOVE_TYPE, move_type) \
    X(int32_t, move_param) \
    X(int32_t, height_param) \
    X(int32_t, multiple_param) \
    X(SkillScript, start_script) \
    X(int32_t, start_delay_ratio) \
    X(SkillScript, update_script) \
    X(int32_t, update_delay_ratio) \
    X(int32_t, update_count) \
    X(int32_t, update_visual_effect_idx) \
    X(YES_NO_TYPE, update_animation_loop) \
    X(int32_t, duration_ratio) \
    X(SkillScript, finish_script) \
    X(int32_t, finish_visual_effect_idx) \
    X(int32_t, finish_delay_ratio)
TABLE_ROW(AreaEffectTable_AreaEffectData, AREAEFFECTTABLE_AREAEFFECTDATA_COLUMNS)

#define VISUALEFFECTGROUPTABLE_VISUALEFFECTGROUPDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, duration_ratio) \
    X(int32_t, stamp_delay_frame) \
    X(int32_t, max_count) \
    X(std::vector<int32_t>, items)
TABLE_ROW(VisualEffectGroupTable_VisualEffectGroupData, VISUALEFFECTGROUPTABLE_VISUALEFFECTGROUPDATA_COLUMNS)

#define VISUALEFFECTITEMTABLE_VISUALEFFECTITEMDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(RESOURCE_TYPE, resource_type) \
    X(PLAY_TYPE, play_type) \
    X(PLAY_RANGE_TYPE, play_range_type) \
    X(YES_NO_TYPE, is_direction) \
    X(std::string, file_name) \
    X(std::vector<std::string>, animation_names) \
    X(int32_t, delay_ratio) \
    X(int32_t, duration_ratio) \
    X(COORDINATE_TYPE, coordinate_type) \
    X(YES_NO_TYPE, is_surbordinate) \
    X(std::string, socket_to_attach) \
    X(int32_t, scale_ratio) \
    X(int32_t, offset_x) \
    X(int32_t, offset_y) \
    X(int32_t, rotate_angle)
TABLE_ROW(VisualEffectItemTable_VisualEffectItemData, VISUALEFFECTITEMTABLE_VISUALEFFECTITEMDATA_COLUMNS)

#define MASTERYENHANCECOSTTABLE_MASTERYENHANCECOSTDATA_COLUMNS(X) \
    X(int32_t, grade) \
    X(int32_t, level) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(MasteryEnhanceCostTable_MasteryEnhanceCostData, MASTERYENHANCECOSTTABLE_MASTERYENHANCECOSTDATA_COLUMNS)

#undef TABLE_IN_SKILL
#define TABLE_IN_SKILL(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_SKILL
#define TABLE_IN_SKILL(...)
