// What the economy's action records do to the stored player: the same change the client made to its own copy when
// it wrote the record (equipment enhancement by the destiny table, resource and selective boxes, monster cards,
// masteries and their rewards), checked against the tables and the stored state. Gold is taken as the client takes
// it; coin costs are checked but, as on the client, not taken. The crafting kinds that the server decides on request (upgrade, bless, mixes,
// purchases, assembly) have no rule: no client sends them, and applying one would repeat a change already made.
'use strict';
const { sameContent } = require('../playerRules');
const { RESULT_CODE, REWARD_TYPE, REWARD_EVENT_TYPE, BAG_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const amounts = require('./amounts');
const { int, rowOf, rewardsOf, costsOf } = require('./tables');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;
const MAX_ENHANCE_LEVEL = 5;
const MAX_CARD_LEVEL = 5;
const MASTERY_STEPS = [
  null,
  { level: 25, column: 'mastery_25_reward_list' },
  { level: 50, column: 'mastery_50_reward_list' },
  { level: 100, column: 'mastery_100_reward_list' },
];

/// The destiny value the client reads for an action at the player's present save count (the one before the
/// action's own record): position ((pid mod 10000) + save count + offset + 1) mod 10000 + 1.
function destinyValue(ctx, offset = 0) {
  const p = ((ctx.pid % 10000) + 10000) % 10000;
  const c = Number(BigInt.asIntN(32, amounts.big(ctx.player.save_count)));
  const index = ((((p + c + 1 + offset) % 10000) + 10000) % 10000) + 1;
  return int(rowOf(ctx.tables, 'RatioDestiny', 'idx', index), 'value');
}

/// Of the equipment entries with a record's values, one worn (`worn`) or not, as the record says.
function equipmentByValues(ctx, values, worn, except = null) {
  const matches = ctx.bag(BAG_TYPE.EQUIPMENT).filter((e) => e !== except && sameContent(e, values));
  if (matches.length === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, `no equipment ${values.Idx} +${values.Level}`);
  return matches.find((e) => (ctx.slotOf(e) >= 0) === worn) || null;
}

function firstItem(ctx, idx) {
  return ctx.bag(BAG_TYPE.ITEM).find((e) => e.attr_idx === idx) || null;
}

function itemOfType(ctx, idx, itemType) {
  const row = rowOf(ctx.tables, 'Item', 'idx', idx);
  if (row.item_type !== itemType) refuse(INVALID, `item ${idx} is not a ${itemType}`);
  if (!firstItem(ctx, idx)) refuse(RESULT_CODE.ERR_NO_ITEM, `no item ${idx} held`);
  return row;
}

function lastClearedStage(ctx) {
  return ctx.list('stage_clear').reduce((m, c) => Math.max(m, c.attr_idx), 0);
}

/// The reward of a resource box: its hours of the last cleared stage's idle income of the box's reward type.
function resourceBoxReward(ctx, itemRow) {
  const [name, hoursText] = String(itemRow.param || '').split(',');
  const type = REWARD_TYPE[(name || '').trim()];
  const hours = Number(hoursText);
  if (type === undefined || !Number.isSafeInteger(hours)) refuse(INVALID, `resource box parameter "${itemRow.param}"`);
  const stage = lastClearedStage(ctx);
  if (stage === 0) refuse(RESULT_CODE.ERR_NOT_EXIST, 'no cleared stage');
  const incomes = rewardsOf(rowOf(ctx.tables, 'IdleCommonReward', 'stage_idx', stage), 'reward_list', 'IdleCommonReward');
  const income = incomes.find((r) => r.type === type);
  if (!income) refuse(RESULT_CODE.ERR_NOT_EXIST, `stage ${stage} has no idle income of type ${type}`);
  return { ...income, amount: amounts.mul32(amounts.mul32(income.amount, hours), 60) };
}

const RULES = {
  // The target by its values before the enhancement (worn when the record says so), the material another piece
  // of the same table id that is not worn; the cost of the next level, the destiny roll against its success ratio,
  // and the material used up whatever the roll.
  ENHANCE_EQUIPMENT(ctx, v) {
    const target = equipmentByValues(ctx, v.TargetEquipment, v.Equipped === 1);
    if (!target) refuse(INVALID, `no ${v.Equipped ? 'worn' : 'unworn'} equipment ${v.TargetEquipment.Idx} to enhance`);
    const material = equipmentByValues(ctx, v.SourceEquipment, false, target);
    if (!material) refuse(RESULT_CODE.ERR_CANNOT_CHANGE, `equipment ${v.SourceEquipment.Idx} is worn`);
    if (material.attr_idx !== target.attr_idx) refuse(INVALID, `material ${material.attr_idx} for ${target.attr_idx}`);
    if (target.level >= MAX_ENHANCE_LEVEL) refuse(INVALID, `equipment ${target.attr_idx} is at level ${target.level}`);
    const next = target.level + 1;
    const grade = int(rowOf(ctx.tables, 'Equipment', 'idx', target.attr_idx), 'grade');
    const price = ctx.tables.find('EquipEnhanceCost', 'grade,level', grade, next);
    if (price) ctx.payAsClient(costsOf(price, 'cost_list', 'EquipEnhanceCost'));
    const ratio = int(rowOf(ctx.tables, 'EquipEnhanceRatio', 'grade,level', grade, next), 'success_ratio');
    if (destinyValue(ctx) < ratio) {
      target.level = next;
      ctx.changeEntry(target);
    }
    ctx.removeEntry(material);
  },

  USE_RESOURCE_BOX(ctx, v) {
    const row = itemOfType(ctx, v.ItemIdx, 'RESOURCE_BOX');
    ctx.addClientRewards(REWARD_EVENT_TYPE.RESOURCE_BOX, [resourceBoxReward(ctx, row)], false);
    ctx.takeStacks(BAG_TYPE.ITEM, v.ItemIdx, 1);
  },

  USE_SELECTIVE_BOX(ctx, v) {
    itemOfType(ctx, v.ItemIdx, 'SELECTIVE_BOX');
    const choices = rewardsOf(rowOf(ctx.tables, 'SelectiveBox', 'item_idx', v.ItemIdx), 'reward_list', 'SelectiveBox');
    if (v.SelectedIndex >= choices.length) refuse(INVALID, `choice ${v.SelectedIndex} of ${choices.length}`);
    ctx.takeStacks(BAG_TYPE.ITEM, v.ItemIdx, 1);
    ctx.addClientRewards(REWARD_EVENT_TYPE.SELECTIVE_BOX, [choices[v.SelectedIndex]], false);
  },

  // The whole stack of the card leaves the bag and the card is registered at level 1.
  ACQUIRE_MONSTER_CARD(ctx, v) {
    itemOfType(ctx, v.ItemIdx, 'MONSTER_CARD');
    if (ctx.list('monster_card').some((c) => c.attr_idx === v.ItemIdx)) {
      refuse(RESULT_CODE.ERR_ALREADY_EXIST, `card ${v.ItemIdx} is registered`);
    }
    ctx.removeEntry(firstItem(ctx, v.ItemIdx));
    ctx.insert('monster_card', { attr_idx: v.ItemIdx, level: 1 });
  },

  // Each level takes copies of the card (the first stack must hold them, as the client checks) and the level's cost.
  ENHANCE_MONSTER_CARD(ctx, v) {
    const card = ctx.list('monster_card').find((c) => c.attr_idx === v.ItemIdx);
    if (!card) refuse(RESULT_CODE.ERR_NOT_EXIST, `card ${v.ItemIdx} is not registered`);
    if (v.count < 1) refuse(INVALID, 'an enhancement of no level');
    for (let i = 0; i < v.count; i++) {
      if (card.level >= MAX_CARD_LEVEL) refuse(INVALID, `card ${v.ItemIdx} is at level ${card.level}`);
      const next = card.level + 1;
      const row = ctx.tables.find('MonsterCardEnhanceCost', 'idx', next);
      if (row) {
        const copies = firstItem(ctx, v.ItemIdx);
        const needed = int(row, 'card_amount');
        if (!copies || copies.amount < needed) refuse(RESULT_CODE.ERR_NO_ITEM, `${needed} copies of card ${v.ItemIdx} needed`);
        const price = costsOf(row, 'cost_list', 'MonsterCardEnhanceCost');
        ctx.requireCosts(price);
        ctx.takeStacks(BAG_TYPE.ITEM, v.ItemIdx, int(row, 'card_amount'));
        ctx.payAsClient(price);
      }
      card.level = next;
    }
    ctx.update('monster_card', card);
  },

  // Mastery levels up to the player's cap (level / 5 x 5 + 20, at most 100), each at its grade and level's cost.
  ENHANCE_MASTERY(ctx, v) {
    const mastery = ctx.list('mastery').find((m) => m.attr_idx === v.EquipmentIdx);
    if (!mastery) refuse(RESULT_CODE.ERR_NOT_EXIST, `no mastery of equipment ${v.EquipmentIdx}`);
    if (v.count < 1) refuse(INVALID, 'an enhancement of no level');
    const grade = int(rowOf(ctx.tables, 'Equipment', 'idx', v.EquipmentIdx), 'grade');
    const cap = Math.min(100, Math.floor(ctx.player.level / 5) * 5 + 20);
    for (let i = 0; i < v.count; i++) {
      const next = mastery.level + 1;
      if (next > cap) refuse(INVALID, `mastery level ${next} above the cap ${cap}`);
      ctx.payAsClient(costsOf(rowOf(ctx.tables, 'MasteryEnhanceCost', 'grade,level', grade, next), 'cost_list', 'MasteryEnhanceCost'));
      mastery.level = next;
    }
    ctx.update('mastery', mastery);
  },

  REWARD_EQUIPMENT_MASTERY(ctx, v) {
    const mastery = ctx.list('mastery').find((m) => m.attr_idx === v.MasteryIdx);
    if (!mastery) refuse(RESULT_CODE.ERR_NOT_EXIST, `no mastery of equipment ${v.MasteryIdx}`);
    const row = rowOf(ctx.tables, 'Equipment', 'idx', v.MasteryIdx);
    claimMasteryStep(ctx, mastery, v.RewardStep, row, REWARD_EVENT_TYPE.EQUIPMENT_MASTERY);
    ctx.update('mastery', mastery);
  },

  // A skill's level is its mastery level; the rewards are those of the job's row of the skill.
  REWARD_SKILL_MASTERY(ctx, v) {
    const skill = ctx.list('skill').find((s) => s.attr_idx === v.SkillIdx);
    if (!skill) refuse(RESULT_CODE.ERR_NOT_EXIST, `skill ${v.SkillIdx} is not learned`);
    const row = ctx.tables.find('PlayerSkill', 'job,skill_idx', ctx.jobName(), v.SkillIdx);
    if (!row) refuse(RESULT_CODE.ERR_NOT_EXIST, `skill ${v.SkillIdx} is not one of the job's`);
    claimMasteryStep(ctx, skill, v.RewardStep, row, REWARD_EVENT_TYPE.SKILL_MASTERY);
    ctx.update('skill', skill);
  },
};

/// Claims mastery step 1, 2 or 3 (levels 25, 50, 100) in order, once each, with the row's rewards.
function claimMasteryStep(ctx, holder, step, row, eventType) {
  const s = MASTERY_STEPS[step];
  if (!s) refuse(INVALID, `mastery step ${step}`);
  if (step <= holder.mastery_reward_step) refuse(RESULT_CODE.ERR_ALREADY_EXIST, `mastery step ${step} was claimed`);
  if (step !== holder.mastery_reward_step + 1) refuse(INVALID, `mastery step ${step} after ${holder.mastery_reward_step}`);
  if (holder.level < s.level) refuse(INVALID, `mastery step ${step} needs level ${s.level}`);
  holder.mastery_reward_step = step;
  ctx.addClientRewards(eventType, rewardsOf(row, s.column, 'mastery'));
}

// Every rule runs on the economy's player context.
for (const rule of Object.values(RULES)) rule.context = EconomyContext;

module.exports = { RULES, destinyValue };
