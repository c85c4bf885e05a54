// Players of an account: creating one from the tables' start, the login list, the full snapshot and the overview.
'use strict';
const { toJson, blank } = require('./netRecords');
const { PlayerContext, RuleError, startOf } = require('./playerRules');
const { RESULT_CODE, BAG_TYPE, JOB_TYPE, EQUIP_SLOT } = require('./protocol');

const BAG_MAX = 100;
const NAME_MAX = 16;

function dayNumber(date) {
  return Math.floor(date.getTime() / 86400000);
}

/// Days and weeks since the player's registration day, counted the way the client counts them.
function dayCount(player, now) {
  return Math.abs(dayNumber(now) - dayNumber(new Date(player.reg_date)));
}
function weekCount(player, now) {
  return Math.floor(dayCount(player, now) / 7);
}

/// Makes a player for `uid` and returns the context it was made in (the record and its new bag entries).
function createPlayer(store, tables, { uid, name, job, gender }, now = new Date()) {
  if (typeof name !== 'string' || name.trim().length === 0 || name.length > NAME_MAX) {
    throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, 'a player needs a name of 1 to 16 characters');
  }
  if (![JOB_TYPE.FIGHTER, JOB_TYPE.HUNTER, JOB_TYPE.MAGE].includes(job)) throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, `job ${job}`);
  if (gender !== 0 && gender !== 1) throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, `gender ${gender}`);
  const start = startOf(tables, job);
  const row = store.insertPlayer(
    blank('NetPlayerData', {
      uid,
      name,
      job,
      gender,
      level: start.level,
      reg_date: now,
      last_login_date: now,
      daily_update_date: now,
      item_bag_max: BAG_MAX,
      equipment_bag_max: BAG_MAX,
      costume_bag_max: BAG_MAX,
    }),
  );
  const ctx = new PlayerContext(store, tables, row.pid, now);
  for (const skill of start.skills) ctx.addSkill(skill);
  if (start.weapon) ctx.player[`equip_serial_${EQUIP_SLOT.MAIN_HAND}`] = ctx.addEquipment(start.weapon, 0).serial_code;
  ctx.insert('daily_quest', { day_count: 0 });
  ctx.insert('weekly_quest', { week_count: 0 });
  ctx.save();
  return ctx;
}

/// The entries a player wears (equipment and costumes), for the login list.
function wornEntries(store, player) {
  const worn = new Set();
  for (let s = 0; s <= EQUIP_SLOT.NECKLACE; s++) if (player[`equip_serial_${s}`]) worn.add(player[`equip_serial_${s}`]);
  return store.list('bag', player.pid).filter((e) => worn.has(e.serial_code));
}

const BAG_LISTS = [
  ['itemList', BAG_TYPE.ITEM],
  ['equipmentList', BAG_TYPE.EQUIPMENT],
  ['costumeList', BAG_TYPE.COSTUME],
  ['tokenList', BAG_TYPE.TOKEN],
];

const OTHER_LISTS = [
  ['skillList', 'skill', 'NetSkillData'],
  ['masteryList', 'mastery', 'NetMasteryData'],
  ['stageClearList', 'stage_clear', 'NetStageClearData'],
  ['questList', 'quest', 'NetQuestData'],
  ['benefitList', 'benefit', 'NetBenefitData'],
  ['battlePassList', 'battle_pass', 'NetBattlePassData'],
  ['portraitList', 'portrait', 'NetPortraitData'],
  ['borderList', 'border', 'NetBorderData'],
  ['monsterCardList', 'monster_card', 'NetMonsterCardData'],
  ['collectionList', 'collection', 'NetCollectionData'],
  ['itemAssembleList', 'item_assemble', 'NetItemAssembleData'],
  ['playHistoryList', 'play_history', 'NetPlayHistoryData'],
];

/// The full snapshot reply of a stored player: the record and every list, as the client decodes them.
function snapshot(store, pid, now = new Date()) {
  const player = store.player(pid);
  if (!player) return { resultCode: RESULT_CODE.ERR_NOT_EXIST_PLAYER };
  const reply = { resultCode: RESULT_CODE.OK, player: toJson('NetPlayerData', player) };
  const bag = store.list('bag', pid);
  for (const [key, type] of BAG_LISTS) reply[key] = bag.filter((e) => e.type === type).map((e) => toJson('NetBagData', e));
  for (const [key, table, record] of OTHER_LISTS) reply[key] = store.list(table, pid).map((r) => toJson(record, r));
  const daily = store.list('daily_quest', pid)[0] || blank('NetDailyQuestData', { pid, day_count: dayCount(player, now) });
  const weekly = store.list('weekly_quest', pid)[0] || blank('NetWeeklyQuestData', { pid, week_count: weekCount(player, now) });
  reply.dailyQuest = toJson('NetDailyQuestData', daily);
  reply.weeklyQuest = toJson('NetWeeklyQuestData', weekly);
  return reply;
}

/// Another player's public summary.
function overview(player) {
  return toJson('NetPlayerOverviewData', { ...player, gamedb_idx: 0, guild_role: 0 });
}

module.exports = { createPlayer, wornEntries, snapshot, overview, dayCount, weekCount };
