// Server-side notification counters of a player (guest book entries, likes), read and cleared by the player.
'use strict';
const { toJson } = require('../netRecords');
const { RESULT_CODE } = require('../protocol');
const { refuse } = require('./context');
const { NOTIFICATION_TYPE } = require('./kinds');

function checkType(type) {
  if (!Object.values(NOTIFICATION_TYPE).includes(type)) refuse(RESULT_CODE.ERR_INVALID_PARAMETER, `notification type ${type}`);
}

/// Counts `count` more notifications of a type for a player (what writes a guest book entry or gives a like calls).
function addNotification(store, pid, type, count = 1) {
  checkType(type);
  store.run(
    'INSERT INTO notification (pid, type, count) VALUES (?, ?, ?) ON CONFLICT (pid, type) DO UPDATE SET count = count + excluded.count',
    pid,
    type,
    count,
  );
}

/// "getNotifications": the counters above 0.
function getNotifications(env) {
  const rows = env.store.all('SELECT * FROM notification WHERE pid = ? AND count > 0 ORDER BY type', env.pid);
  return { resultCode: RESULT_CODE.OK, notificationList: rows.map((r) => toJson('NetNotificationData', r)) };
}

/// "removeNotification": the counter of a type back to none.
function removeNotification(env, type) {
  checkType(type);
  env.store.run('DELETE FROM notification WHERE pid = ? AND type = ?', env.pid, type);
  return { resultCode: RESULT_CODE.OK };
}

module.exports = { addNotification, getNotifications, removeNotification };
