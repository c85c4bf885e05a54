// Builds the Pomelo handlers of the social side from tables of request operations: each request runs for the
// player loaded on its session, in one transaction with its reply, and its pushes follow the reply.
'use strict';
const { guard } = require('../guard');
const { actorOf, respond } = require('./delivery');

/// A handler whose methods are `operations`: `(ctx, actor, msg, session)` run inside one transaction, or, given
/// as `{ async: fn }`, `fn(ctx, actor, msg, session)` that opens its own transactions (it waits on other servers).
/// `ctx` holds the store, the tables, the moment of the request and the application.
function socialHandler(app, name, operations) {
  function Handler() {}
  for (const [method, op] of Object.entries(operations)) {
    Handler.prototype[method] = function (msg, session, next) {
      respond(app, `${name}.${method}`, next, () => {
        const actor = actorOf(session);
        const ctx = { app, store: app.get('store'), tables: app.get('tables'), now: new Date() };
        if (typeof op === 'function') return ctx.store.transaction(() => op(ctx, actor, msg, session));
        return op.async(ctx, actor, msg, session);
      });
    };
  }
  return guard(new Handler(), name);
}

module.exports = { socialHandler };
