// The mailbox: mails to one player or to every player, each with at most one reward that is received once;
// coupons, whose rewards arrive as mails; and rewards a player lost, held until recovered.
'use strict';
const { toJson, wireInteger } = require('../netRecords');
const { RESULT_CODE, REWARD_TYPE, REWARD_EVENT_TYPE, BAG_TYPE } = require('../protocol');
const { EconomyContext, refuse } = require('./context');
const { MAIL_TYPE, MAIL_TARGET } = require('./kinds');
const { settings, couponKey } = require('./settings');
const { exact } = require('./amounts');

const INVALID = RESULT_CODE.ERR_INVALID_PARAMETER;
// Year 2100 or later reads as "does not expire" to the client.
const NEVER = new Date(Date.UTC(2100, 0, 1));
const REWARD_TABLE = {
  [REWARD_TYPE.ITEM]: 'Item',
  [REWARD_TYPE.EQUIPMENT]: 'Equipment',
  [REWARD_TYPE.COSTUME]: 'Costume',
  [REWARD_TYPE.TOKEN]: 'Token',
  [REWARD_TYPE.SKILL]: 'Skill',
};
const BAG_OF_REWARD = {
  [REWARD_TYPE.ITEM]: BAG_TYPE.ITEM,
  [REWARD_TYPE.EQUIPMENT]: BAG_TYPE.EQUIPMENT,
  [REWARD_TYPE.COSTUME]: BAG_TYPE.COSTUME,
  [REWARD_TYPE.TOKEN]: BAG_TYPE.TOKEN,
};

/// Refuses a reward whose table id its table does not hold (the client would not list such a mail).
function checkReward(tables, reward) {
  if (!reward || reward.type === REWARD_TYPE.NONE) return;
  if (!Object.values(REWARD_TYPE).includes(reward.type)) refuse(INVALID, `reward type ${reward.type}`);
  const table = REWARD_TABLE[reward.type];
  if (table && !tables.find(table, 'idx', reward.idx)) refuse(RESULT_CODE.ERR_NOT_EXIST, `${table} has no ${reward.idx}`);
}

/// Puts a mail into the mailbox and returns its serial code. A personal mail names its receiver; a collective one
/// goes to every player.
function sendMail(store, tables, mail) {
  const { receiverPid = 0, senderPid = 0, senderName = '', mailType, reward = null, message = '' } = mail;
  const { expireDate = NEVER, target = MAIL_TARGET.PERSONAL, now = new Date() } = mail;
  if (!Object.values(MAIL_TYPE).includes(mailType)) refuse(INVALID, `mail type ${mailType}`);
  if (!Object.values(MAIL_TARGET).includes(target)) refuse(INVALID, `mail target ${target}`);
  if (target === MAIL_TARGET.PERSONAL && !store.player(receiverPid)) refuse(RESULT_CODE.ERR_NOT_EXIST_PLAYER, `no player ${receiverPid}`);
  checkReward(tables, reward);
  const r = reward || { type: REWARD_TYPE.NONE, idx: 0, amount: 0 };
  const info = store.run(
    `INSERT INTO mailbox (receiver_pid, sender_pid, sender_name, mail_type, reward_type, reward_idx, reward_amount, message,
       expire_date, reg_date, target) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    target === MAIL_TARGET.PERSONAL ? receiverPid : 0,
    senderPid,
    senderName,
    mailType,
    r.type,
    r.idx,
    r.amount,
    message,
    expireDate.toISOString(),
    now.toISOString(),
    target,
  );
  return exact(info.lastInsertRowid);
}

/// The mails a player may still receive: theirs and every player's, not received, not expired, oldest first.
function openMails(store, pid, now) {
  return store.all(
    `SELECT m.* FROM mailbox m WHERE (m.receiver_pid = ? OR m.target = ?) AND m.expire_date > ?
       AND NOT EXISTS (SELECT 1 FROM mail_receipt r WHERE r.serial_code = m.serial_code AND r.pid = ?) ORDER BY m.serial_code`,
    pid,
    MAIL_TARGET.COLLECTIVE,
    now.toISOString(),
    pid,
  );
}

function mailJson(row, pid) {
  return toJson('NetMailboxData', { ...row, receiver_pid: row.receiver_pid || pid, received: 0 });
}

/// "listMail": the open mails; the newest listed is remembered, so "countNewMails" counts only later ones.
function listMail(env) {
  const { store, pid, now } = env;
  const rows = openMails(store, pid, now);
  if (rows.length > 0) {
    const newest = rows[rows.length - 1].serial_code;
    store.run(
      'INSERT INTO mail_seen (pid, last_serial) VALUES (?, ?) ON CONFLICT (pid) DO UPDATE SET last_serial = MAX(last_serial, excluded.last_serial)',
      pid,
      newest,
    );
  }
  return { resultCode: RESULT_CODE.OK, mails: rows.map((r) => mailJson(r, pid)) };
}

/// "countNewMails": open mails that arrived after the last listing.
function countNewMails(env) {
  const { store, pid, now } = env;
  const seen = store.get('SELECT last_serial FROM mail_seen WHERE pid = ?', pid);
  const after = seen ? seen.last_serial : 0;
  return { resultCode: RESULT_CODE.OK, count: openMails(store, pid, now).filter((m) => m.serial_code > after).length };
}

/// Gives one mail's reward and marks the mail received by the player.
function takeMail(ctx, row) {
  if (row.reward_type !== REWARD_TYPE.NONE) {
    ctx.addReward(REWARD_EVENT_TYPE.MAX, { type: row.reward_type, idx: row.reward_idx, amount: row.reward_amount });
  }
  ctx.store.run('INSERT INTO mail_receipt (serial_code, pid, received_date) VALUES (?, ?, ?)', row.serial_code, ctx.pid, ctx.now.toISOString());
}

/// "receiveMail": one mail, named by its target and serial code, received once.
function receiveMail(env, mailTarget, serialCode) {
  const { store, tables, pid, now } = env;
  if (mailTarget === null || serialCode === null) refuse(INVALID, 'mailTarget and mailboxSerialCode');
  const row = store.get('SELECT * FROM mailbox WHERE serial_code = ?', serialCode);
  const mine = row && row.target === mailTarget && (row.target === MAIL_TARGET.COLLECTIVE || row.receiver_pid === pid);
  if (!mine) refuse(RESULT_CODE.ERR_NOT_EXIST, `no mail ${serialCode} of target ${mailTarget} for player ${pid}`);
  if (store.get('SELECT 1 AS x FROM mail_receipt WHERE serial_code = ? AND pid = ?', row.serial_code, pid)) {
    refuse(RESULT_CODE.ERR_ALREADY_EXIST, `mail ${serialCode} was received`);
  }
  if (new Date(row.expire_date) <= now) refuse(RESULT_CODE.ERR_TIME_EXPIRED, `mail ${serialCode} expired`);
  const ctx = new EconomyContext(store, tables, pid, now);
  takeMail(ctx, row);
  ctx.save();
  const { insertedObjects, updatedObjects, updatedPlayerProperties } = ctx.delta();
  return {
    resultCode: RESULT_CODE.OK,
    insertedObjects,
    updatedObjects,
    updatedPlayerProperties,
    mailTarget: row.target,
    mailboxSerialCode: wireInteger(row.serial_code),
  };
}

/// "receiveAllMails": every open mail but guild invitations (taken one by one, with the join request).
function receiveAllMails(env) {
  const { store, tables, pid, now } = env;
  const ctx = new EconomyContext(store, tables, pid, now);
  const personal = [];
  const collective = [];
  for (const row of openMails(store, pid, now)) {
    if (row.mail_type === MAIL_TYPE.INVITE_GUILD) continue;
    takeMail(ctx, row);
    (row.target === MAIL_TARGET.COLLECTIVE ? collective : personal).push(wireInteger(row.serial_code));
  }
  ctx.save();
  const { insertedObjects, updatedObjects, updatedPlayerProperties } = ctx.delta();
  return {
    resultCode: RESULT_CODE.OK,
    insertedObjects,
    updatedObjects,
    updatedPlayerProperties,
    receivedMailSerialCodeList: personal,
    receivedCollectiveMailSerialCodeList: collective,
  };
}

/// "receiveCouponReward": a coupon of the coupon table, once per player; its rewards arrive as coupon mails. An
/// unknown, expired or used code answers 15, the code the client reads as "used or unknown".
function receiveCouponReward(env, code, coupons = settings().coupons) {
  const { store, tables, pid, now } = env;
  const coupon = typeof code === 'string' ? coupons.get(couponKey(code)) : null;
  const unusable = (why) => refuse(RESULT_CODE.ERR_NOT_ONLINE, `coupon ${JSON.stringify(code)}: ${why}`);
  if (!coupon) unusable('unknown');
  if (coupon.expire && coupon.expire <= now) unusable('expired');
  if (store.get('SELECT 1 AS x FROM coupon_use WHERE code = ? AND pid = ?', coupon.code, pid)) unusable('used');
  store.run('INSERT INTO coupon_use (code, pid, used_date) VALUES (?, ?, ?)', coupon.code, pid, now.toISOString());
  for (const reward of coupon.rewards) sendMail(store, tables, { receiverPid: pid, mailType: MAIL_TYPE.COUPON_REWARD, reward, now });
  return { resultCode: RESULT_CODE.OK };
}

// ---- lost rewards ----

const LOST_FIELDS = [
  'reward_type',
  'reward_attr_idx',
  'reward_amount',
  'level',
  'option_idx_0',
  'option_idx_1',
  'option_idx_2',
  'option_idx_3',
  'tradeable',
];

/// Keeps a reward the player could not be given, with the entry values it would have had.
function addLostReward(store, pid, lost, now = new Date()) {
  store.run(
    `INSERT INTO lost_reward (pid, ${LOST_FIELDS.join(', ')}, reg_date) VALUES (?, ${LOST_FIELDS.map(() => '?').join(', ')}, ?)`,
    pid,
    ...LOST_FIELDS.map((f) => lost[f] || 0),
    now.toISOString(),
  );
}

/// Gives back the player's kept lost reward that has exactly these nine values; none is a refusal.
function recoverLost(env, lost) {
  const { store, tables, pid, now } = env;
  if (LOST_FIELDS.some((f) => lost[f] === null || lost[f] === undefined)) refuse(INVALID, 'the nine reward fields');
  const match = LOST_FIELDS.map((f) => `${f} = ?`).join(' AND ');
  const row = store.get(`SELECT * FROM lost_reward WHERE pid = ? AND ${match} ORDER BY id LIMIT 1`, pid, ...LOST_FIELDS.map((f) => lost[f]));
  if (!row) refuse(RESULT_CODE.ERR_NOT_EXIST, `no lost reward ${JSON.stringify(lost)}`);
  store.run('DELETE FROM lost_reward WHERE id = ?', row.id);
  const ctx = new EconomyContext(store, tables, pid, now);
  const bagType = BAG_OF_REWARD[row.reward_type];
  if (bagType === undefined) {
    ctx.addReward(REWARD_EVENT_TYPE.MAX, { type: row.reward_type, idx: row.reward_attr_idx, amount: row.reward_amount });
  } else {
    ctx.addGoods({
      type: bagType,
      attr_idx: row.reward_attr_idx,
      amount: bagType === BAG_TYPE.ITEM || bagType === BAG_TYPE.TOKEN ? row.reward_amount : 1,
      level: row.level,
      option_idx_0: row.option_idx_0,
      option_idx_1: row.option_idx_1,
      option_idx_2: row.option_idx_2,
      option_idx_3: row.option_idx_3,
      tradeable: row.tradeable,
    });
  }
  ctx.save();
  return ctx;
}

/// "recoverLostReward": the reward back, with the deltas under the "...List" keys of this reply.
function recoverLostReward(env, lost) {
  const d = recoverLost(env, lost).delta();
  return {
    resultCode: RESULT_CODE.OK,
    insertedObjectList: d.insertedObjects,
    updatedObjectList: d.updatedObjects,
    updatedPlayerPropertyList: d.updatedPlayerProperties,
  };
}

/// "recoverLostRewardManually": the same recovery, answered with the result code only (the caller pushes
/// "dataRefresh" so the client takes the new state).
function recoverLostRewardManually(env, lost) {
  recoverLost(env, lost);
  return { resultCode: RESULT_CODE.OK };
}

module.exports = {
  sendMail,
  listMail,
  countNewMails,
  receiveMail,
  receiveAllMails,
  receiveCouponReward,
  addLostReward,
  recoverLostReward,
  recoverLostRewardManually,
  LOST_FIELDS,
  NEVER,
};
