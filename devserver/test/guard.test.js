// A request whose handler fails still gets exactly one answer.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { guard } = require('../lib/guard');

test('a throwing handler answers ERR_FAIL once; one that answered before throwing answers nothing more', () => {
  function Handler() {}
  Handler.prototype.broken = function () {
    throw new Error('database is locked');
  };
  Handler.prototype.lateFailure = function (msg, session, next) {
    next(null, { resultCode: 1 });
    throw new Error('after the reply');
  };
  Handler.prototype.fine = function (msg, session, next) {
    next(null, { resultCode: 1, echo: msg.v });
  };
  const handler = guard(new Handler(), 'testHandler');
  const error = console.error;
  console.error = () => {};
  try {
    for (const [method, expected] of [['broken', [{ resultCode: 0 }]], ['lateFailure', [{ resultCode: 1 }]], ['fine', [{ resultCode: 1, echo: 7 }]]]) {
      const answers = [];
      handler[method]({ v: 7 }, {}, (err, reply) => answers.push(reply));
      assert.deepStrictEqual(answers, expected, method);
    }
  } finally {
    console.error = error;
  }
});
