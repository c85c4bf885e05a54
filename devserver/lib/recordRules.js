// What each action record does to the stored player: the same change the client made when it wrote the record,
// checked against the tables and the stored state. Kinds without a rule here are stored and acknowledged only.
'use strict';
const { costs: costCell } = require('./tables');
const { PlayerContext, RuleError, sameContent, levelUpStatPoints, rowRewards } = require('./playerRules');
const { weekCount } = require('./players');
const { RESULT_CODE, REWARD_EVENT_TYPE, BAG_TYPE, EQUIP_SLOT, EQUIP_TYPE_SLOT, bagTypeOfSlot } = require('./protocol');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;
const MAX_SKILL_LEVEL = 100;
const POTION_SKILLS = new Set([1000, 1100]);

function refuse(code, message) {
  throw new RuleError(code, message);
}

function requireRow(row, what) {
  if (!row) refuse(RESULT_CODE.ERR_NOT_EXIST, `${what} is not in the tables`);
  return row;
}

// Main stats in the wire order of the stat record.
const STAT_FIELDS = [
  ['StrAdd', 'stat_str'],
  ['ConAdd', 'stat_con'],
  ['DexAdd', 'stat_dex'],
  ['AgiAdd', 'stat_agi'],
  ['IntAdd', 'stat_int'],
  ['WisAdd', 'stat_wis'],
];

const HIDE_FIELDS = [
  ['hideLookMainHand', 'hide_look_main_hand'],
  ['hideLookSubHand', 'hide_look_sub_hand'],
  ['hideLookHead', 'hide_look_head'],
  ['hideLookChest', 'hide_look_chest'],
  ['hideLookCape', 'hide_look_cape'],
  ['hideLookHair', 'hide_look_hair'],
  ['hideLookBody', 'hide_look_body'],
  ['hideLookFace', 'hide_look_face'],
  ['hideFaceUp', 'hide_face_up'],
  ['hideFaceDown', 'hide_face_down'],
];

// The stored daily or weekly record for a day (week) count; a record of another day (week) starts over.
function repeatRecord(ctx, table, countField, count) {
  let row = ctx.list(table)[0];
  if (!row) row = ctx.insert(table, { [countField]: count });
  if (row[countField] !== count) {
    for (const key of Object.keys(row)) if (/^(progress|complete)_\d+$/.test(key)) row[key] = 0;
    row.reward_count = 0;
    row[countField] = count;
  }
  return row;
}

function repeatRules(table, countField, countValue, questTable, rewardTable) {
  return {
    update(ctx, v) {
      const row = repeatRecord(ctx, table, countField, v[countValue]);
      const slot = v.QuestSlotIndex;
      if (slot >= 1 && slot <= 10) {
        const quest = ctx.tables.find(questTable, 'idx', slot);
        row[`progress_${slot}`] = v.ProgressCount;
        row[`complete_${slot}`] = quest && v.ProgressCount >= Number(quest.clear_count) ? 1 : 0;
      }
      ctx.update(table, row);
    },
    complete(ctx, v) {
      const row = repeatRecord(ctx, table, countField, v[countValue]);
      const slot = v.QuestSlotIndex;
      if (slot >= 1 && slot <= 10) {
        // The flag is also set when the progress reaches the goal, so the claims are counted apart.
        const claim = ctx.store.run('INSERT OR IGNORE INTO repeat_quest_claims (pid, quest, period, slot) VALUES (?, ?, ?, ?)',
          ctx.pid, questTable, v[countValue], slot);
        const quest = ctx.tables.find(questTable, 'idx', slot);
        if (claim.changes === 1 && quest) addCommonPassPoints(ctx, Number(quest.point));
        row[`complete_${slot}`] = 1;
      }
      ctx.update(table, row);
    },
    reward(ctx, v) {
      const row = repeatRecord(ctx, table, countField, v[countValue]);
      const reward = requireRow(ctx.tables.find(rewardTable, 'idx', v.RewardIndex), `${rewardTable} ${v.RewardIndex}`);
      if (v.RewardIndex <= row.reward_count) refuse(RESULT_CODE.ERR_ALREADY_EXIST, `${rewardTable} ${v.RewardIndex} was claimed`);
      row.reward_count = v.RewardIndex;
      ctx.update(table, row);
      ctx.addRewards(REWARD_EVENT_TYPE.QUEST_CLEAR, rowRewards(reward, 'reward_list', rewardTable));
    },
  };
}

// The player's entry of a pass, made on first use as the client makes it for a running pass.
function passEntry(ctx, passIdx) {
  return (
    ctx.list('battle_pass').find((p) => p.attr_idx === passIdx) ||
    ctx.insert('battle_pass', { attr_idx: passIdx, point: 0, paid: 0, free_rewarded_step: 0, pay_rewarded_step: 0 })
  );
}

/// The common passes running in the player's current week since registration, as the client finds them.
function runningCommonPasses(ctx) {
  const week = weekCount(ctx.player, ctx.now);
  return ctx.tables.rows('CommonBattlePass').filter((r) => Number(r.start_week_count) <= week && week <= Number(r.end_week_count));
}

/// Claimed quest points count towards every running common pass.
function addCommonPassPoints(ctx, point) {
  if (!(point > 0)) return;
  for (const pass of runningCommonPasses(ctx)) {
    const entry = passEntry(ctx, Number(pass.idx));
    entry.point += point;
    ctx.update('battle_pass', entry);
  }
}

const daily = repeatRules('daily_quest', 'day_count', 'DayCount', 'DailyQuest', 'DailyQuestReward');
const weekly = repeatRules('weekly_quest', 'week_count', 'WeekCount', 'WeeklyQuest', 'WeeklyQuestReward');

function ownedSkill(ctx, idx) {
  const skill = ctx.list('skill').find((s) => s.attr_idx === idx);
  if (!skill) refuse(RESULT_CODE.ERR_NOT_EXIST, `skill ${idx} is not learned`);
  return skill;
}

/// The rules, by record kind name. Each gets the player context and the record's field values.
const RULES = {
  CLEAR_STAGE(ctx, v) {
    const stage = requireRow(ctx.tables.find('Stage', 'idx', v.StageIdx), `stage ${v.StageIdx}`);
    const pre = Number(stage.pre_stage_idx);
    if (pre !== 0 && !ctx.list('stage_clear').some((c) => c.attr_idx === pre)) refuse(INVALID, `stage ${v.StageIdx} before stage ${pre}`);
    ctx.insert('stage_clear', { attr_idx: v.StageIdx, difficulty: v.Difficulty, time_stamp: v.TimeStamp, clear_date: ctx.now });
    const list = rowRewards(stage, 'reward_list', 'Stage');
    const jobReward = ctx.tables.find('StageJobReward', 'stage_idx,job', v.StageIdx, ctx.jobName());
    if (jobReward) list.push(...rowRewards(jobReward, 'reward_list', 'StageJobReward'));
    for (const r of list) ctx.addReward(REWARD_EVENT_TYPE.STAGE_CLEAR, r);
  },

  CLEAR_INFINITE_TOWER(ctx, v) {
    const p = ctx.player;
    if (v.step !== p.infinite_tower_step + 1) refuse(INVALID, `tower floor ${v.step} while the next is ${p.infinite_tower_step + 1}`);
    const floor = requireRow(ctx.tables.find('InfiniteTower', 'idx', v.step), `tower floor ${v.step}`);
    for (const r of rowRewards(floor, 'reward_list', 'InfiniteTower')) ctx.addReward(REWARD_EVENT_TYPE.TOWER_CLEAR, r);
    p.infinite_tower_step += 1;
  },

  // Raises the level by one and gives the stat points of the level left. Not held against the experience:
  // rewards whose record follows the level-ups they caused (quests, tutorials) bring their experience later.
  REWARD_LEVELUP(ctx) {
    const p = ctx.player;
    const row = requireRow(ctx.tables.find('PlayerLevel', 'level', p.level), `level ${p.level}`);
    requireRow(ctx.tables.find('PlayerLevel', 'level', p.level + 1), `level ${p.level + 1}`);
    p.level += 1;
    p.stat_point += Number(row.stat_point);
  },

  ENHANCE_STAT(ctx, v) {
    const p = ctx.player;
    let total = 0;
    for (const [add, field] of STAT_FIELDS) {
      for (let point = p[field] + 1; point <= p[field] + v[add]; point++) {
        const row = ctx.tables.find('StatEnhanceCost', 'idx', point);
        const first = row && costCell(row.cost_list, 'StatEnhanceCost')[0];
        if (!first) refuse(INVALID, `no stat cost for point ${point}`);
        total += first.amount;
      }
    }
    if (total > p.stat_point) refuse(RESULT_CODE.ERR_NO_STAT_POINT, `${total} stat points asked, ${p.stat_point} held`);
    for (const [add, field] of STAT_FIELDS) p[field] += v[add];
    p.stat_point -= total;
  },

  RESET_STAT(ctx) {
    const p = ctx.player;
    for (const [, field] of STAT_FIELDS) p[field] = 0;
    p.stat_point = levelUpStatPoints(ctx.tables, p.level);
  },

  ACQUIRE_SKILL(ctx, v) {
    const row = requireRow(ctx.tables.find('SkillAcquire', 'skill_idx', v.SkillIdx), `skill ${v.SkillIdx}`);
    if (ctx.list('skill').some((s) => s.attr_idx === v.SkillIdx)) refuse(RESULT_CODE.ERR_ALREADY_EXIST, `skill ${v.SkillIdx} is learned`);
    if (ctx.player.level < Number(row.require_level)) refuse(INVALID, `skill ${v.SkillIdx} needs level ${row.require_level}`);
    const price = costCell(row.cost_list, 'SkillAcquire');
    ctx.requireCosts(price);
    ctx.consumeCosts(price);
    ctx.addSkill(v.SkillIdx);
  },

  ENHANCE_SKILL(ctx, v) {
    const skill = ownedSkill(ctx, v.SkillIdx);
    if (v.count < 1) refuse(INVALID, 'an enhancement of no level');
    const cap = POTION_SKILLS.has(v.SkillIdx)
      ? Math.max(0, ...ctx.tables.rows('SkillEnhanceCost').map((r) => Number(r.idx)))
      : MAX_SKILL_LEVEL;
    for (let i = 0; i < v.count; i++) {
      const next = skill.level + 1;
      if (next > cap) refuse(INVALID, `skill ${v.SkillIdx} is at its highest level`);
      const row = ctx.tables.find('SkillEnhanceCost', 'idx', next);
      if (row) {
        const price = costCell(row.cost_list, 'SkillEnhanceCost');
        ctx.requireCosts(price);
        ctx.consumeCosts(price);
      }
      skill.level = next;
    }
    ctx.update('skill', skill);
  },

  SET_SKILL(ctx, v) {
    if (v.SlotIdx > 3) refuse(INVALID, `skill slot ${v.SlotIdx}`);
    ownedSkill(ctx, v.SkillIdx);
    ctx.player[`active_skill_idx_${v.SlotIdx}`] = v.SkillIdx;
  },

  DELETE_SKILL(ctx, v) {
    if (v.SlotIdx > 3) refuse(INVALID, `skill slot ${v.SlotIdx}`);
    ctx.player[`active_skill_idx_${v.SlotIdx}`] = 0;
  },

  EQUIP_EQUIPMENT(ctx, v) {
    const slot = v.SlotIdx;
    if (slot >= EQUIP_SLOT.PET_1 && slot <= EQUIP_SLOT.PET_3) return; // pet slots are not kept
    const bagType = bagTypeOfSlot(slot);
    if (bagType === null) refuse(INVALID, `equipment slot ${slot}`);
    const matches = ctx.bag(bagType).filter((e) => sameContent(e, v.TargetEquipment));
    const what = bagType === BAG_TYPE.COSTUME ? 'costume' : 'equipment';
    if (matches.length === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, `no ${what} ${v.TargetEquipment.Idx} to equip`);
    const row = requireRow(ctx.tableRowOf(matches[0]), `entry ${v.TargetEquipment.Idx}`);
    if (!(EQUIP_TYPE_SLOT[row.equip_type] || []).includes(slot)) refuse(INVALID, `${row.equip_type} does not go into slot ${slot}`);
    // Of equal entries, one not worn anywhere yet (a second ring of the same kind goes into the other ring slot, a
    // second copy of the worn sword replaces it), else one not worn elsewhere.
    const worn = new Set();
    for (let s = 0; s <= EQUIP_SLOT.NECKLACE; s++) if (s !== slot) worn.add(ctx.player[`equip_serial_${s}`]);
    const here = ctx.player[`equip_serial_${slot}`];
    const entry =
      matches.find((e) => !worn.has(e.serial_code) && e.serial_code !== here) || matches.find((e) => !worn.has(e.serial_code)) || matches[0];
    ctx.player[`equip_serial_${slot}`] = entry.serial_code;
    ctx.settleHands();
  },

  UNEQUIP_EQUIPMENT(ctx, v) {
    const slot = v.SlotIdx;
    if (slot >= EQUIP_SLOT.PET_1 && slot <= EQUIP_SLOT.PET_3) return;
    if (bagTypeOfSlot(slot) === null) refuse(INVALID, `equipment slot ${slot}`);
    ctx.player[`equip_serial_${slot}`] = 0;
  },

  LOCK_BAG(ctx, v) {
    const target = v.TargetBag;
    const matches = ctx.bag(target.Type).filter((e) => sameContent(e, target));
    if (matches.length === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, `no bag entry ${target.Idx} to lock`);
    const entry = matches.find((e) => e.locked === target.Locked) || matches[0];
    entry.locked = v.Lock ? 1 : 0;
    ctx.update('bag', entry);
  },

  HIDE_COSTUME(ctx, v) {
    for (const [from, field] of HIDE_FIELDS) ctx.player[field] = v[from] ? 1 : 0;
  },

  REWARD_TUTORIAL(ctx, v) {
    const row = requireRow(ctx.tables.find('Tutorial', 'idx', v.TutorialIdx), `tutorial ${v.TutorialIdx}`);
    const idx = v.TutorialIdx;
    const p = ctx.player;
    if (idx <= 50) p.tutorial_step_0 = BigInt.asIntN(64, BigInt(p.tutorial_step_0) | (1n << BigInt(idx)));
    else if (idx <= 113) p.tutorial_step_1 = BigInt.asIntN(64, BigInt(p.tutorial_step_1) | (1n << BigInt(idx - 50)));
    ctx.addRewards(REWARD_EVENT_TYPE.TUTORIAL_CLEAR, rowRewards(row, 'reward_list', 'Tutorial'));
  },

  UPDATE_MAIN_QUEST(ctx, v) {
    requireRow(ctx.tables.find('MainQuest', 'group_idx,sequence', v.QuestIdx, v.Sequence), `main quest ${v.QuestIdx}/${v.Sequence}`);
    const entry = ctx.list('quest').find((q) => q.attr_group_idx === v.QuestIdx && q.sequence === v.Sequence);
    if (entry) {
      entry.progress = v.ProgressCount;
      ctx.update('quest', entry);
    } else {
      ctx.insert('quest', { attr_group_idx: v.QuestIdx, sequence: v.Sequence, progress: v.ProgressCount });
    }
  },

  // The claimed quest must be its group's current one (the last stored entry's, or the first); the group moves on.
  REWARD_MAIN_QUEST(ctx, v) {
    const row = requireRow(ctx.tables.find('MainQuest', 'group_idx,sequence', v.QuestIdx, v.Sequence), `main quest ${v.QuestIdx}/${v.Sequence}`);
    const entries = ctx.list('quest').filter((q) => q.attr_group_idx === v.QuestIdx);
    const current = entries.length ? entries[entries.length - 1].sequence : 1;
    if (v.Sequence !== current) refuse(INVALID, `main quest ${v.QuestIdx} is at ${current}, not ${v.Sequence}`);
    if (!entries.some((q) => q.sequence === v.Sequence + 1)) {
      ctx.insert('quest', { attr_group_idx: v.QuestIdx, sequence: v.Sequence + 1, progress: 0 });
    }
    ctx.addRewards(REWARD_EVENT_TYPE.QUEST_CLEAR, rowRewards(row, 'reward_list', 'MainQuest'));
  },

  // One step of one track of a pass, claimed in order: the paid track only once the pass is bought, a common
  // pass's step only once its points reach the step's goal. Event steps are reached by tasks the client counts.
  REWARD_BATTLE_PASS(ctx, v) {
    const idx = v.BattlePassIdx;
    const event = ctx.tables.find('EventBattlePass', 'idx', idx);
    const common = event ? null : ctx.tables.find('CommonBattlePass', 'idx', idx);
    if (!event && !common) refuse(RESULT_CODE.ERR_NOT_EXIST, `battle pass ${idx} is not in the tables`);
    const step = event
      ? requireRow(ctx.tables.find('EventBattlePassStep', 'battle_pass_idx,step', idx, v.Step), `pass ${idx} step ${v.Step}`)
      : requireRow(ctx.tables.find('CommonBattlePassReward', 'battle_pass_idx,step', idx, v.Step), `pass ${idx} step ${v.Step}`);
    const entry = passEntry(ctx, idx);
    const paid = v.IsPayReward ? true : false;
    if (paid && entry.paid !== 1) refuse(INVALID, `pass ${idx} is not bought`);
    const field = paid ? 'pay_rewarded_step' : 'free_rewarded_step';
    if (v.Step <= entry[field]) refuse(RESULT_CODE.ERR_ALREADY_EXIST, `pass ${idx} step ${v.Step} was claimed`);
    if (v.Step !== entry[field] + 1) refuse(INVALID, `pass ${idx} is at step ${entry[field]}, not before ${v.Step}`);
    if (common && entry.point < Number(step.target_point)) refuse(INVALID, `pass ${idx} step ${v.Step} is not reached`);
    entry[field] = v.Step;
    ctx.update('battle_pass', entry);
    ctx.addRewards(REWARD_EVENT_TYPE.QUEST_CLEAR, rowRewards(step, paid ? 'pay_reward_list' : 'free_reward_list', event ? 'EventBattlePassStep' : 'CommonBattlePassReward'));
  },

  UPDATE_DAILY_QUEST: daily.update,
  COMPLETE_DAILY_QUEST: daily.complete,
  REWARD_DAILY_QUEST: daily.reward,
  UPDATE_WEEKLY_QUEST: weekly.update,
  COMPLETE_WEEKLY_QUEST: weekly.complete,
  REWARD_WEEKLY_QUEST: weekly.reward,

  // The economy's kinds (enhancement, boxes, monster cards, masteries); each names the player context it runs on.
  ...require('./economy/records').RULES,
};

/// Applies one decoded record to its player inside the caller's transaction. Returns the bag entries it made
/// and whether the kind has a rule (false: stored only). Throws RuleError when the record is refused.
function applyRecord(store, tables, record, now = new Date()) {
  const rule = RULES[record.name];
  const ctx = new ((rule && rule.context) || PlayerContext)(store, tables, record.pid, now);
  if (rule) rule(ctx, record.values);
  ctx.player.save_count = record.saveCount;
  ctx.save();
  return { inserted: ctx.inserted, applied: !!rule, player: ctx.player };
}

module.exports = { RULES, applyRecord };
