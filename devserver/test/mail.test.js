// The mailbox, lost rewards and notifications against stored players: personal and every-player mails received
// once each, expiry, receive-all, new-mail counts, lost rewards recovered with their entry values, and counters.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EconomyHarness, ok } = require('./support/economy');
const mail = require('../lib/economy/mail');
const notifications = require('../lib/economy/notifications');
const { MAIL_TYPE, MAIL_TARGET } = require('../lib/economy/kinds');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

const NOW = new Date(Date.UTC(2025, 5, 1, 12));

function withHarness(fn) {
  const h = new EconomyHarness({ now: NOW });
  try {
    return fn(h);
  } finally {
    h.close();
  }
}

function send(h, fields) {
  return h.store.transaction(() => mail.sendMail(h.store, h.tables, { receiverPid: h.pid, mailType: MAIL_TYPE.NORMAL, now: NOW, ...fields }));
}

test('a mail to every player is received once by each; expired, foreign and mistargeted mails are refused', () => {
  withHarness((h) => {
    const other = h.other();
    const everyone = send(h, { target: MAIL_TARGET.COLLECTIVE, reward: { type: T.GOLD, idx: 0, amount: 100 } });
    const expired = send(h, { reward: { type: T.GOLD, idx: 0, amount: 5 }, expireDate: new Date(NOW.getTime() - 1) });
    const foreign = send(h, { receiverPid: other.pid, reward: { type: T.GOLD, idx: 0, amount: 5 } });
    assert.deepStrictEqual(ok(h.call(mail.listMail)).mails.map((m) => [m.serial_code, m.receiver_pid, m.target]), [[everyone, h.pid, 1]]);
    const CASES = [
      [[MAIL_TARGET.PERSONAL, everyone], R.ERR_NOT_EXIST, 'the wrong target'],
      [[MAIL_TARGET.PERSONAL, foreign], R.ERR_NOT_EXIST, 'another player\'s mail'],
      [[MAIL_TARGET.PERSONAL, expired], R.ERR_TIME_EXPIRED, 'an expired mail'],
      [[MAIL_TARGET.PERSONAL, 99999999], R.ERR_NOT_EXIST, 'no such mail'],
    ];
    for (const [args, code, what] of CASES) assert.deepStrictEqual(h.call(mail.receiveMail, ...args), { resultCode: code }, what);
    ok(h.call(mail.receiveMail, MAIL_TARGET.COLLECTIVE, everyone));
    assert.deepStrictEqual(h.call(mail.receiveMail, MAIL_TARGET.COLLECTIVE, everyone), { resultCode: R.ERR_ALREADY_EXIST });
    ok(h.call(mail.receiveMail, MAIL_TARGET.COLLECTIVE, everyone, { env: { pid: other.pid, uid: other.uid } }));
    assert.deepStrictEqual([h.player().gold, h.store.player(other.pid).gold], [100, 100]);
  });
});

test('receive-all takes every open mail but guild invitations, and names what it took by target', () => {
  withHarness((h) => {
    const a = send(h, { reward: { type: T.ITEM, idx: 601, amount: 3 } });
    const b = send(h, { target: MAIL_TARGET.COLLECTIVE, reward: { type: T.DIAMOND, idx: 0, amount: 9 } });
    const invite = send(h, { mailType: MAIL_TYPE.INVITE_GUILD, message: '{"guildId":5,"guildName":"길드","guildMark":1}' });
    const all = ok(h.call(mail.receiveAllMails));
    assert.deepStrictEqual([all.receivedMailSerialCodeList, all.receivedCollectiveMailSerialCodeList], [[a], [b]]);
    assert.deepStrictEqual(all.insertedObjects.map((e) => [e.type, e.attr_idx, e.amount]), [[BAG_TYPE.ITEM, 601, 3]]);
    assert.deepStrictEqual(all.updatedPlayerProperties, [{ first: 6, second: '9' }]);
    assert.deepStrictEqual(ok(h.call(mail.listMail)).mails.map((m) => m.serial_code), [invite]);
    assert.deepStrictEqual(ok(h.call(mail.receiveAllMails)).receivedMailSerialCodeList, []);
  });
});

test('new mails are those after the last listing', () => {
  withHarness((h) => {
    send(h, {});
    send(h, {});
    assert.strictEqual(ok(h.call(mail.countNewMails)).count, 2);
    ok(h.call(mail.listMail));
    assert.strictEqual(ok(h.call(mail.countNewMails)).count, 0);
    send(h, {});
    assert.strictEqual(ok(h.call(mail.countNewMails)).count, 1);
  });
});

test('a mail whose reward its table lacks is not sent', () => {
  withHarness((h) => {
    assert.throws(() => send(h, { reward: { type: T.ITEM, idx: 424242, amount: 1 } }), (e) => e.code === R.ERR_NOT_EXIST);
    assert.throws(() => send(h, { mailType: 99 }), (e) => e.code === R.ERR_INVALID_PARAMETER);
  });
});

test('a lost reward comes back once, only by its exact values, as the entry it would have been', () => {
  withHarness((h) => {
    const lost = { reward_type: T.EQUIPMENT, reward_attr_idx: 102001, reward_amount: 1, level: 4, option_idx_0: 3, option_idx_1: 1, option_idx_2: 0, option_idx_3: 0, tradeable: 2 };
    h.store.transaction(() => mail.addLostReward(h.store, h.pid, lost, NOW));
    assert.deepStrictEqual(h.call(mail.recoverLostReward, { ...lost, level: 5 }), { resultCode: R.ERR_NOT_EXIST }, 'other values');
    const back = ok(h.call(mail.recoverLostReward, lost));
    assert.deepStrictEqual(back.insertedObjectList.map((e) => [e.attr_idx, e.level, e.option_idx_0, e.option_idx_1, e.tradeable]), [[102001, 4, 3, 1, 2]]);
    assert.deepStrictEqual([back.updatedObjectList, back.updatedPlayerPropertyList], [[], []]);
    assert.deepStrictEqual(h.call(mail.recoverLostReward, lost), { resultCode: R.ERR_NOT_EXIST }, 'once');
    const gold = { ...lost, reward_type: T.GOLD, reward_attr_idx: 0, reward_amount: 777, level: 0, option_idx_0: 0, option_idx_1: 0, tradeable: 0 };
    h.store.transaction(() => mail.addLostReward(h.store, h.pid, gold, NOW));
    assert.deepStrictEqual(h.call(mail.recoverLostRewardManually, gold), { resultCode: R.OK });
    assert.strictEqual(h.player().gold, 777);
  });
});

test('notification counters add up, are listed above 0, and are cleared by type', () => {
  withHarness((h) => {
    h.store.transaction(() => {
      notifications.addNotification(h.store, h.pid, 1, 2);
      notifications.addNotification(h.store, h.pid, 1);
      notifications.addNotification(h.store, h.pid, 2, 4);
    });
    assert.deepStrictEqual(ok(h.call(notifications.getNotifications)).notificationList, [{ _type: 33, pid: h.pid, type: 1, count: 3 }, { _type: 33, pid: h.pid, type: 2, count: 4 }]);
    ok(h.call(notifications.removeNotification, 1));
    assert.deepStrictEqual(ok(h.call(notifications.getNotifications)).notificationList.map((n) => n.type), [2]);
    assert.deepStrictEqual(h.call(notifications.removeNotification, 3), { resultCode: R.ERR_INVALID_PARAMETER });
  });
});
