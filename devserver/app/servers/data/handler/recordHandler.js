// "saveRecord": one enciphered action record in a binary body. The reply and the "recordResult" push carry the
// verdict; the push also carries the bag entries the record made, with their serial codes.
'use strict';
const { guard } = require('../../../../lib/guard');
const { saveRecord } = require('../../../../lib/recordService');
const { accountOf, playerOf, pushJson } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');

module.exports = function (app) {
  return guard(new RecordHandler(app), 'recordHandler');
};

function RecordHandler(app) {
  this.app = app;
}

// Binary bodies reach the data server through the framework's forwarding as a JSON image of the bytes.
function payloadOf(msg) {
  const p = msg ? msg.payload : null;
  if (!p) return Buffer.alloc(0);
  if (Buffer.isBuffer(p)) return p;
  if (Array.isArray(p.data)) return Buffer.from(p.data);
  return Buffer.alloc(0);
}

RecordHandler.prototype.saveRecord = function (msg, session, next) {
  const uid = accountOf(session);
  if (!uid) return next(null, { resultCode: RESULT_CODE.ERR_NO_UID });
  const result = saveRecord({
    uid,
    store: this.app.get('store'),
    tables: this.app.get('tables'),
    keys: this.app.get('keys'),
    pid: playerOf(session),
    payload: payloadOf(msg),
    log: (line) => console.log(line),
  });
  next(null, { resultCode: result.resultCode });
  pushJson(this.app, session, result);
};
