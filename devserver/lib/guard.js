// Every request answers: a handler method that throws (a database failure, a bug) still replies ERR_FAIL once,
// and the failure is logged instead of reaching the process's last-resort handler with the client left waiting.
'use strict';
const { RESULT_CODE } = require('./protocol');

/// Wraps the request methods of a handler object in place and returns it.
function guard(handler, name) {
  const proto = Object.getPrototypeOf(handler);
  for (const method of Object.getOwnPropertyNames(proto)) {
    const fn = proto[method];
    if (method === 'constructor' || typeof fn !== 'function') continue;
    handler[method] = function (msg, session, next) {
      let answered = false;
      const once = (...args) => {
        if (answered) return;
        answered = true;
        next(...args);
      };
      try {
        return fn.call(this, msg, session, once);
      } catch (err) {
        console.error(`${name}.${method} failed: ${err && err.stack ? err.stack : err}`);
        once(null, { resultCode: RESULT_CODE.ERR_FAIL });
      }
    };
  }
  return handler;
}

module.exports = { guard };
