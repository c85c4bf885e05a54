// Guest books: messages left on another player's page, read back a page at a time, and likes (one per player
// and target a day, counted on the target's player record).
'use strict';
const { RuleError } = require('../playerRules');
const { R } = require('./codes');
const { int, id, text } = require('./fields');
const { toJson } = require('../netRecords');

const MESSAGE_TYPE = 1;
const MESSAGE_MAX = 200;
const PAGE_SIZE = 10;

/// The guest book record (NetGuestBookData), laid out like the client's declaration.
const record = (row) => toJson('NetGuestBookData', row);

function targetOf(store, actor, msg) {
  const targetPid = id(msg, 'targetPid');
  if (!store.player(targetPid)) throw new RuleError(R.ERR_NOT_EXIST_PLAYER, `no player ${targetPid}`);
  return targetPid;
}

function writeGuestBook({ store, now }, actor, msg) {
  const targetPid = targetOf(store, actor, msg);
  const message = text(msg, 'message', { min: 1, max: MESSAGE_MAX });
  const me = store.player(actor.pid);
  store.run(
    'INSERT INTO guest_book (pid, guest_pid, guest_name, type, message, reg_date) VALUES (?, ?, ?, ?, ?, ?)',
    targetPid,
    actor.pid,
    me.name,
    MESSAGE_TYPE,
    message,
    now.toISOString(),
  );
  return { reply: { resultCode: R.OK } };
}

/// One page (from 1) of a player's guest book, newest first, and the offset of its first entry.
function listGuestBook({ store }, actor, msg) {
  const targetPid = targetOf(store, actor, msg);
  const page = int(msg, 'page', 1, 100000);
  const offset = (page - 1) * PAGE_SIZE;
  const rows = store.all('SELECT * FROM guest_book WHERE pid = ? ORDER BY serial_code DESC LIMIT ? OFFSET ?', targetPid, PAGE_SIZE, offset);
  return { reply: { resultCode: R.OK, offset, guestBookList: rows.map(record) } };
}

function giveLike({ store, now }, actor, msg) {
  const targetPid = targetOf(store, actor, msg);
  if (targetPid === actor.pid) throw new RuleError(R.ERR_INVALID_PARAMETER, 'a like for oneself');
  const day = Math.floor(now.getTime() / 86400000);
  if (store.get('SELECT 1 FROM likes WHERE pid = ? AND target_pid = ? AND day = ?', actor.pid, targetPid, day)) {
    throw new RuleError(R.ERR_DUPLICATE, 'already liked today');
  }
  store.run('INSERT INTO likes (pid, target_pid, day) VALUES (?, ?, ?)', actor.pid, targetPid, day);
  store.run('UPDATE players SET "like" = "like" + 1 WHERE pid = ?', targetPid);
  return { reply: { resultCode: R.OK } };
}

module.exports = { requests: { writeGuestBook, listGuestBook, giveLike } };
