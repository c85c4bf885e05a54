// The connector's side of presence: it starts with nobody anywhere, and a session that closes (a lost
// connection, a kick, a newer login of the account) leaves its town world, its raid room and its chat channels,
// the others being told as if it had left itself.
'use strict';
const { clearPresence } = require('./schema');
const { deliver } = require('./delivery');
const world = require('./world');
const rooms = require('./rooms');

/// Everything one connector session was in, left; returns the pushes to the players who stay.
function leaveSession(store, frontendId, sessionId) {
  const mine = (table) => store.all(`SELECT pid FROM ${table} WHERE frontend_id = ? AND session_id = ?`, frontendId, sessionId).map((r) => r.pid);
  const pushes = [];
  for (const pid of mine('presence_world')) pushes.push(...world.leave({ store }, pid));
  for (const pid of mine('room_members')) pushes.push(...rooms.leave({ store }, pid));
  store.run('DELETE FROM presence_chat WHERE frontend_id = ? AND session_id = ?', frontendId, sessionId);
  return pushes;
}

/// Run once by the connector: clears the presence of an earlier run and follows its sessions from now on.
function install(app) {
  const store = app.get('store');
  clearPresence(store);
  app.event.on('close_session', (session) => {
    try {
      const pushes = store.transaction(() => leaveSession(store, app.getServerId(), Number(session.id)));
      deliver(app, store, pushes).catch((err) => console.error(`presence pushes failed: ${err && err.stack ? err.stack : err}`));
    } catch (err) {
      console.error(`presence of closed session ${session.id} not cleared: ${err && err.stack ? err.stack : err}`);
    }
  });
}

module.exports = { install, leaveSession };
