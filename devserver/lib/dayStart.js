// A new UTC day for a player: every "today_" counter of the player record starts again from 0, once per day,
// marked by the record's daily_update_date.
'use strict';
const { RECORDS } = require('./netRecords');

const TODAY_FIELDS = RECORDS.NetPlayerData.fields.map((f) => f.name).filter((n) => n.startsWith('today_'));

function utcDay(date) {
  return new Date(date).toISOString().slice(0, 10);
}

/// Zeroes the day counters of `player` (a stored row) when its last update was on another UTC day; returns
/// whether it did. The caller saves the row.
function startDay(player, now = new Date()) {
  if (player.daily_update_date && utcDay(player.daily_update_date) === utcDay(now)) return false;
  for (const field of TODAY_FIELDS) player[field] = 0;
  player.daily_update_date = now;
  return true;
}

/// The same for a stored player, saved in the caller's transaction.
function startStoredDay(store, pid, now = new Date()) {
  const player = store.player(pid);
  if (player && startDay(player, now)) store.savePlayer(player);
}

module.exports = { startDay, startStoredDay, TODAY_FIELDS };
