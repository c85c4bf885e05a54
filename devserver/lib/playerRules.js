// What the server does to a stored player: rewards, costs, new bag entries and the new player's start, the same
// way the client changes its own copy, so a reload shows what the client had.
'use strict';
const { rewards: rewardCell, names } = require('./tables');
const { RESULT_CODE, REWARD_TYPE, BAG_TYPE, JOB_TYPE, EQUIP_SLOT, EQUIP_TYPE_SLOT, TWO_HANDED, tradeableOf } = require('./protocol');

/// A refusal with the result code the client gets; the transaction that raised it rolls back.
class RuleError extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

const JOB_NAMES = Object.fromEntries(Object.entries(JOB_TYPE).map(([name, value]) => [value, name]));

/// Bag entries are the same thing when table id, level, options and tradeable agree (amount and lock aside).
function sameContent(entry, values) {
  return (
    entry.attr_idx === values.Idx &&
    entry.level === values.Level &&
    entry.option_idx_0 === values.OptionIdx_0 &&
    entry.option_idx_1 === values.OptionIdx_1 &&
    entry.option_idx_2 === values.OptionIdx_2 &&
    entry.option_idx_3 === values.OptionIdx_3 &&
    entry.tradeable === values.Tradeable
  );
}

/// Merges stackable rewards of one list (first appearance keeps its place); costumes, skills and equipment stay apart.
function sortRewards(list) {
  const out = [];
  for (const r of list) {
    if (r.type === REWARD_TYPE.COSTUME || r.type === REWARD_TYPE.SKILL || r.type === REWARD_TYPE.EQUIPMENT) {
      out.push({ ...r });
      continue;
    }
    const add = r.amount === 0 ? 1 : r.amount;
    const earlier = out.find((o) => o.type === r.type && o.idx === r.idx);
    if (earlier) earlier.amount += add;
    else out.push({ type: r.type, idx: r.idx, amount: add });
  }
  return out;
}

const COST_SHORT = {
  [REWARD_TYPE.GOLD]: RESULT_CODE.ERR_NO_GOLD,
  [REWARD_TYPE.DIAMOND]: RESULT_CODE.ERR_NO_DIAMOND,
  [REWARD_TYPE.SKILL_POINT]: RESULT_CODE.ERR_NO_SKILL_POINT,
  [REWARD_TYPE.ITEM]: RESULT_CODE.ERR_NO_ITEM,
};

/// One player inside one transaction: the record, its lists read on first use, and the bag entries made since.
class PlayerContext {
  constructor(store, tables, pid, now = new Date()) {
    this.store = store;
    this.tables = tables;
    this.now = now;
    this.player = store.player(pid);
    if (!this.player) throw new RuleError(RESULT_CODE.ERR_NOT_EXIST_PLAYER, `no player ${pid}`);
    this.pid = this.player.pid;
    this.lists = new Map();
    this.inserted = [];
  }

  list(table) {
    if (!this.lists.has(table)) this.lists.set(table, this.store.list(table, this.pid));
    return this.lists.get(table);
  }

  insert(table, row) {
    const stored = this.store.insert(table, { ...row, pid: this.pid });
    this.list(table).push(stored);
    return stored;
  }

  update(table, row) {
    this.store.update(table, row);
  }

  remove(table, row) {
    this.store.remove(table, row);
    const rows = this.list(table);
    rows.splice(rows.indexOf(row), 1);
  }

  save() {
    this.store.savePlayer(this.player);
  }

  jobName() {
    return JOB_NAMES[this.player.job] || 'NONE';
  }

  // ---- bag entries ----

  bag(type) {
    return this.list('bag').filter((e) => e.type === type);
  }

  addBag(type, idx, amount, tradeable) {
    const entry = this.insert('bag', { type, attr_idx: idx, amount, tradeable, reg_time: Math.floor(this.now.getTime() / 1000) });
    this.inserted.push(entry);
    return entry;
  }

  /// A new equipment entry; the first of its table id also opens its mastery at level 1.
  addEquipment(idx, tradeable) {
    const entry = this.addBag(BAG_TYPE.EQUIPMENT, idx, 1, tradeable);
    if (!this.list('mastery').some((m) => m.attr_idx === idx)) {
      this.insert('mastery', { attr_idx: idx, level: 1, reg_time: Math.floor(this.now.getTime() / 1000) });
    }
    return entry;
  }

  /// A new costume entry, always tradeable; the first of its table id joins the collection.
  addCostume(idx) {
    const entry = this.addBag(BAG_TYPE.COSTUME, idx, 1, 3);
    if (!this.list('collection').some((c) => c.attr_idx === idx)) {
      this.insert('collection', { attr_idx: idx, reg_time: Math.floor(this.now.getTime() / 1000) });
    }
    return entry;
  }

  addSkill(idx, level = 1) {
    if (this.list('skill').some((s) => s.attr_idx === idx)) return;
    this.insert('skill', { attr_idx: idx, level });
  }

  // ---- rewards ----

  /// One reward, as the client applies it. Experience only adds up here: the client reports each level it
  /// gains as a level-up record of its own.
  addReward(eventType, reward) {
    const p = this.player;
    const { type, idx, amount } = reward;
    switch (type) {
      case REWARD_TYPE.RED_GOLD: p.red_gold += amount; break;
      case REWARD_TYPE.GOLD: p.gold += amount; break;
      case REWARD_TYPE.DIAMOND: p.diamond += amount; break;
      case REWARD_TYPE.COSTUME: this.addCostume(idx); break;
      case REWARD_TYPE.ITEM: this.addBag(BAG_TYPE.ITEM, idx, amount, tradeableOf(eventType)); break;
      case REWARD_TYPE.SKILL: this.addSkill(idx); break;
      case REWARD_TYPE.SKILL_POINT: p.skill_point += amount; break;
      case REWARD_TYPE.STAT_POINT: p.stat_point += amount; break;
      case REWARD_TYPE.EQUIPMENT: this.addEquipment(idx, tradeableOf(eventType)); break;
      case REWARD_TYPE.EXP: if (amount > 0) p.exp += amount; break;
      default: break;
    }
  }

  addRewards(eventType, list) {
    for (const r of sortRewards(list)) this.addReward(eventType, r);
  }

  // ---- costs ----

  amountOf(type, tableId) {
    const p = this.player;
    switch (type) {
      case REWARD_TYPE.RED_GOLD: return p.red_gold;
      case REWARD_TYPE.GOLD: return p.gold;
      case REWARD_TYPE.DIAMOND: return p.diamond;
      case REWARD_TYPE.SKILL_POINT: return p.skill_point;
      case REWARD_TYPE.ITEM: { const e = this.bag(BAG_TYPE.ITEM).find((x) => x.attr_idx === tableId); return e ? e.amount : 0; }
      case REWARD_TYPE.TOKEN: { const e = this.bag(BAG_TYPE.TOKEN).find((x) => x.attr_idx === tableId); return e ? e.amount : 0; }
      default: return 0;
    }
  }

  requireCosts(list) {
    for (const c of list) {
      if (this.amountOf(c.type, c.tableId) < c.amount) {
        throw new RuleError(COST_SHORT[c.type] || RESULT_CODE.ERR_NOT_ENOUGH, `cost ${c.type}/${c.tableId} x${c.amount} not covered`);
      }
    }
  }

  /// Takes what the client takes for the same cost, gold included.
  consumeCosts(list) {
    const p = this.player;
    for (const c of list) {
      switch (c.type) {
        case REWARD_TYPE.RED_GOLD: p.red_gold -= c.amount; break;
        case REWARD_TYPE.GOLD: p.gold -= c.amount; break;
        case REWARD_TYPE.DIAMOND: p.diamond -= c.amount; break;
        case REWARD_TYPE.SKILL_POINT: if (p.skill_point >= c.amount) p.skill_point -= c.amount; break;
        case REWARD_TYPE.ITEM: this.consumeStack(BAG_TYPE.ITEM, c.tableId, c.amount); break;
        case REWARD_TYPE.TOKEN: this.consumeStack(BAG_TYPE.TOKEN, c.tableId, c.amount); break;
        default: break;
      }
    }
  }

  consumeStack(type, tableId, amount) {
    const entry = this.bag(type).find((x) => x.attr_idx === tableId);
    if (!entry) return;
    entry.amount -= amount;
    if (entry.amount <= 0) this.remove('bag', entry);
    else this.update('bag', entry);
  }

  // ---- equipment ----

  tableRowOf(entry) {
    const table = entry.type === BAG_TYPE.COSTUME ? 'Costume' : 'Equipment';
    return this.tables.find(table, 'idx', entry.attr_idx);
  }

  /// A two-handed main-hand weapon leaves the sub-hand slot empty.
  settleHands() {
    const main = this.player.equip_serial_0;
    if (!main) return;
    const entry = this.bag(BAG_TYPE.EQUIPMENT).find((e) => e.serial_code === main);
    const row = entry && this.tableRowOf(entry);
    if (row && TWO_HANDED.has(row.equip_type)) this.player.equip_serial_1 = 0;
  }
}

/// The stat points the level-ups from level 1 to `level` gave.
function levelUpStatPoints(tables, level) {
  let sum = 0;
  for (let l = 1; l < level; l++) {
    const row = tables.find('PlayerLevel', 'level', l);
    if (!row) throw new RuleError(RESULT_CODE.ERR_INVALID_PARAMETER, `no level row ${l}`);
    sum += Number(row.stat_point);
  }
  return sum;
}

/// A new player's start, from the tables: the first level of the level table; the skills the job has without
/// learning them (its skills that the skill acquire table does not list, the potions); and, worn in the main
/// hand, the job's lowest-grade main-hand weapon that needs no more than that level.
function startOf(tables, job) {
  const jobName = JOB_NAMES[job];
  const levels = tables.rows('PlayerLevel').map((r) => Number(r.level));
  const level = Math.min(...levels);
  const skills = tables
    .rows('PlayerSkill')
    .filter((r) => r.job === jobName && !tables.find('SkillAcquire', 'skill_idx', r.skill_idx))
    .map((r) => Number(r.skill_idx));
  const weapons = tables.rows('Equipment').filter((r) => {
    const slots = EQUIP_TYPE_SLOT[r.equip_type];
    return slots && slots[0] === EQUIP_SLOT.MAIN_HAND && names(r.require_job).includes(jobName) && Number(r.require_level) <= level;
  });
  weapons.sort((a, b) => Number(a.grade) - Number(b.grade) || Number(a.idx) - Number(b.idx));
  return { level, skills, weapon: weapons.length ? Number(weapons[0].idx) : 0 };
}

/// The reward list of a table row's cell.
function rowRewards(row, column, where) {
  return rewardCell(row[column], where);
}

module.exports = { PlayerContext, RuleError, sameContent, sortRewards, levelUpStatPoints, startOf, rowRewards, JOB_NAMES };
