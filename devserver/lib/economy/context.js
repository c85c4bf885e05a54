// One player inside one economy request: the player context of the login half, plus what the reply reports of the
// change (bag entries inserted, updated and deleted; player fields changed) and exact 64-bit currencies.
'use strict';
const { PlayerContext, RuleError, sortRewards } = require('../playerRules');
const { toJson } = require('../netRecords');
const { RESULT_CODE, REWARD_TYPE, BAG_TYPE, PLAYER_PROPERTY_TYPE, EQUIP_SLOT, tradeableOf } = require('../protocol');
const amounts = require('./amounts');

/// The player field of each currency-like reward or cost type.
const CURRENCY_FIELD = {
  [REWARD_TYPE.RED_GOLD]: 'red_gold',
  [REWARD_TYPE.GOLD]: 'gold',
  [REWARD_TYPE.DIAMOND]: 'diamond',
  [REWARD_TYPE.SKILL_POINT]: 'skill_point',
  [REWARD_TYPE.STAT_POINT]: 'stat_point',
  [REWARD_TYPE.GUILD_COIN]: 'guild_coin',
  [REWARD_TYPE.FRIEND_COIN]: 'friend_coin',
  [REWARD_TYPE.ARENA_COIN]: 'arena_coin',
  [REWARD_TYPE.EXP]: 'exp',
};

/// The result code of a cost the player cannot cover, by its type.
const SHORT_OF = {
  [REWARD_TYPE.RED_GOLD]: RESULT_CODE.ERR_NO_GOLD,
  [REWARD_TYPE.GOLD]: RESULT_CODE.ERR_NO_GOLD,
  [REWARD_TYPE.DIAMOND]: RESULT_CODE.ERR_NO_DIAMOND,
  [REWARD_TYPE.SKILL_POINT]: RESULT_CODE.ERR_NO_SKILL_POINT,
  [REWARD_TYPE.STAT_POINT]: RESULT_CODE.ERR_NO_STAT_POINT,
  [REWARD_TYPE.ITEM]: RESULT_CODE.ERR_NO_ITEM,
  [REWARD_TYPE.TOKEN]: RESULT_CODE.ERR_NO_COIN,
  [REWARD_TYPE.GUILD_COIN]: RESULT_CODE.ERR_NO_COIN,
  [REWARD_TYPE.FRIEND_COIN]: RESULT_CODE.ERR_NO_COIN,
  [REWARD_TYPE.ARENA_COIN]: RESULT_CODE.ERR_NO_COIN,
};

/// The reward types the client's own reward routine applies; the others it passes over.
const CLIENT_REWARD_TYPES = new Set(
  ['RED_GOLD', 'GOLD', 'DIAMOND', 'COSTUME', 'ITEM', 'SKILL', 'SKILL_POINT', 'STAT_POINT', 'EQUIPMENT', 'EXP'].map((n) => REWARD_TYPE[n]),
);

const STACKED = { [REWARD_TYPE.ITEM]: BAG_TYPE.ITEM, [REWARD_TYPE.TOKEN]: BAG_TYPE.TOKEN };

function refuse(code, message) {
  throw new RuleError(code, message);
}

class EconomyContext extends PlayerContext {
  constructor(store, tables, pid, now = new Date()) {
    super(store, tables, pid, now);
    this.updatedEntries = new Map();
    this.deletedEntries = [];
    this.changedFields = new Set();
    this.insertedOther = [];
  }

  // ---- player fields ----

  /// Adds `delta` to a 64-bit field of the player; `report` puts the field into the reply's property list.
  addField(field, delta, report = true) {
    this.player[field] = amounts.add(this.player[field], delta);
    if (report && PLAYER_PROPERTY_TYPE[field] !== undefined) this.changedFields.add(field);
  }

  // ---- bag entries ----

  /// The entry of the player's bag with this serial code, or null.
  entry(serialCode) {
    if (serialCode === null || serialCode === undefined) return null;
    const wanted = amounts.big(serialCode);
    return this.list('bag').find((e) => amounts.big(e.serial_code) === wanted) || null;
  }

  /// The equipment slot that wears the entry, or -1.
  slotOf(entry) {
    const serial = amounts.big(entry.serial_code);
    for (let s = 0; s <= EQUIP_SLOT.PET_3; s++) if (amounts.big(this.player[`equip_serial_${s}`]) === serial) return s;
    return -1;
  }

  /// Writes back a changed entry; one made by this request stays in the inserted list only.
  changeEntry(entry, report = true) {
    this.update('bag', entry);
    if (report && !this.inserted.includes(entry)) this.updatedEntries.set(String(entry.serial_code), entry);
  }

  /// Deletes an entry (a slot wearing it is emptied, as the client does when the entry goes).
  removeEntry(entry, report = true) {
    const slot = this.slotOf(entry);
    if (slot >= 0) this.player[`equip_serial_${slot}`] = 0;
    this.remove('bag', entry);
    const made = this.inserted.indexOf(entry);
    if (made >= 0) {
      this.inserted.splice(made, 1);
      return;
    }
    this.updatedEntries.delete(String(entry.serial_code));
    if (report) this.deletedEntries.push({ ...entry });
  }

  // ---- rewards ----

  /// One reward as the server grants it: every type the player record or the bag can hold, 64-bit exact.
  addReward(eventType, reward) {
    const { type, idx, amount } = reward;
    const field = CURRENCY_FIELD[type];
    if (field) {
      // Experience only adds up, as on the client; the levels come with their own records.
      if (type !== REWARD_TYPE.EXP || amount > 0) this.addField(field, amount);
      return;
    }
    switch (type) {
      case REWARD_TYPE.COSTUME: this.addCostume(idx); break;
      case REWARD_TYPE.SKILL: this.addSkill(idx); break;
      case REWARD_TYPE.EQUIPMENT: this.addEquipment(idx, tradeableOf(eventType)); break;
      case REWARD_TYPE.ITEM: this.addBag(BAG_TYPE.ITEM, idx, amount, tradeableOf(eventType)); break;
      case REWARD_TYPE.TOKEN: this.addBag(BAG_TYPE.TOKEN, idx, amount, tradeableOf(eventType)); break;
      case REWARD_TYPE.BENEFIT: this.addBenefit(idx, amount); break;
      default: break;
    }
  }

  /// A bag entry with all its values (goods coming back from the market or the storage, a recovered reward); a new
  /// piece opens its mastery and a new costume joins the collection, as new entries always do.
  addGoods(values) {
    const { type, attr_idx, amount } = values;
    let entry;
    if (type === BAG_TYPE.EQUIPMENT) entry = this.addEquipment(attr_idx, values.tradeable);
    else if (type === BAG_TYPE.COSTUME) entry = this.addCostume(attr_idx);
    else entry = this.addBag(type, attr_idx, amount, values.tradeable);
    for (const k of ['level', 'option_idx_0', 'option_idx_1', 'option_idx_2', 'option_idx_3', 'tradeable', 'amount']) {
      if (values[k] !== undefined) entry[k] = values[k];
    }
    this.update('bag', entry);
    return entry;
  }

  /// A timed bonus of `minutes` from now.
  addBenefit(idx, minutes) {
    const expire = new Date(this.now.getTime() + Math.max(0, minutes) * 60000);
    const row = this.insert('benefit', { uid: this.player.uid, attr_idx: idx, start_date: this.now, expire_date: expire, infinite: 0 });
    this.insertedOther.push(toJson('NetBenefitData', row));
  }

  /// Rewards the client also applies to its own copy: only the types its reward routine knows, merged (`merge`)
  /// the way it merges them, so the stored player ends up where the client's copy does.
  addClientRewards(eventType, list, merge = true) {
    for (const r of merge ? sortRewards(list) : list) if (CLIENT_REWARD_TYPES.has(r.type)) this.addReward(eventType, r);
  }

  // ---- costs ----

  /// What the player holds of a cost's type (items and tokens summed over their stacks).
  holding(type, tableId) {
    const field = CURRENCY_FIELD[type];
    if (field) return this.player[field];
    const bagType = STACKED[type];
    if (bagType === undefined) return 0;
    let sum = 0n;
    for (const e of this.bag(bagType)) if (e.attr_idx === tableId) sum += amounts.big(e.amount);
    return sum;
  }

  /// Refuses, with the code of the first cost not covered, unless the player holds every cost.
  requireCosts(list) {
    for (const c of list) {
      if (c.amount < 0 || amounts.less(this.holding(c.type, c.tableId), c.amount)) {
        refuse(SHORT_OF[c.type] || RESULT_CODE.ERR_CAN_NOT_PAY_COST, `cost ${c.type}/${c.tableId} x${c.amount} not covered`);
      }
    }
  }

  /// Takes the costs. `clientPays`: the client takes these costs from its own copy as well (everything but gold,
  /// which it only ever takes from the server's value), so they are left out of the reply; gold is always reported.
  payCosts(list, clientPays) {
    this.requireCosts(list);
    for (const c of list) {
      const field = CURRENCY_FIELD[c.type];
      if (field) this.addField(field, -c.amount, !clientPays || c.type === REWARD_TYPE.GOLD);
      else if (STACKED[c.type] !== undefined) this.takeStacks(STACKED[c.type], c.tableId, c.amount, !clientPays);
    }
  }

  /// Takes the costs the way the client takes them from its own copy for an action it records itself: gold too;
  /// the coins are checked but not taken (the client changes them only from the server's values).
  payAsClient(list) {
    this.requireCosts(list);
    for (const c of list) {
      if (
        c.type === REWARD_TYPE.RED_GOLD ||
        c.type === REWARD_TYPE.GOLD ||
        c.type === REWARD_TYPE.DIAMOND ||
        c.type === REWARD_TYPE.SKILL_POINT
      ) {
        this.addField(CURRENCY_FIELD[c.type], -c.amount);
      } else if (STACKED[c.type] !== undefined) {
        this.takeStacks(STACKED[c.type], c.tableId, c.amount);
      }
    }
  }

  /// Takes `amount` of a table id from its stacks in bag order, emptied stacks deleted (as the client takes them).
  takeStacks(bagType, tableId, amount, report = true) {
    let left = amount;
    for (const e of [...this.bag(bagType)]) {
      if (left <= 0) break;
      if (e.attr_idx !== tableId) continue;
      const take = Math.min(left, Math.max(0, e.amount));
      e.amount -= take;
      left -= take;
      if (e.amount <= 0) this.removeEntry(e, report);
      else this.changeEntry(e, report);
    }
  }

  // ---- the reply ----

  /// The object-delta lists and the property list of everything reported, as the client decodes them.
  delta() {
    return {
      insertedObjects: [...this.inserted.map((e) => toJson('NetBagData', e)), ...this.insertedOther],
      updatedObjects: [...this.updatedEntries.values()].map((e) => toJson('NetBagData', e)),
      deletedObjects: this.deletedEntries.map((e) => toJson('NetBagData', e)),
      updatedPlayerProperties: [...this.changedFields].map((f) => ({ first: PLAYER_PROPERTY_TYPE[f], second: String(this.player[f]) })),
    };
  }
}

module.exports = { EconomyContext, CURRENCY_FIELD, CLIENT_REWARD_TYPES, refuse };
