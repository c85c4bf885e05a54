// The upload of one action record: decipher, read, check, apply and store it in one transaction, and the verdict
// the client gets as the "recordResult" push.
'use strict';
const streamCipher = require('./streamCipher');
const { decode, RecordFormatError, LOGIC_VERSION, DATA_VERSION } = require('./actionRecords');
const { applyRecord } = require('./recordRules');
const { RuleError } = require('./playerRules');
const { toJson } = require('./netRecords');
const { RESULT_CODE } = require('./protocol');

function verdict(resultCode, thisSaveCount, serverSaveCount, insertedObjects = []) {
  return { PKT: 'recordResult', resultCode, thisSaveCount, serverSaveCount, insertedObjects };
}

/// `uid` is the sending session's account, `pid` the player it loaded (0 when none: a client resending its kept
/// records right after logging in again, before it loads the player, may name any player of its account).
/// Returns the verdict push; its result code is also the reply's. A record whose save count is not the next
/// one is refused, except the exact record already stored under that count (a resend after a lost verdict),
/// which is acknowledged again unchanged.
function saveRecord({ store, tables, keys, uid, pid, payload, now = new Date(), log = () => {} }) {
  const bytes = streamCipher.decrypt(keys, Buffer.from(payload || []));
  const serverCount = () => (pid ? Number(store.player(pid).save_count) : 0);

  let record;
  try {
    record = decode(bytes);
  } catch (err) {
    if (!(err instanceof RecordFormatError)) throw err;
    log(`record of player ${pid} refused: ${err.message}`);
    store.transaction(() => store.addRefusedRecord(pid, 0, 0, bytes, RESULT_CODE.ERR_INVALID_PARAMETER, now));
    return verdict(RESULT_CODE.ERR_INVALID_PARAMETER, 0, serverCount());
  }
  if (!pid) {
    const named = store.player(record.pid);
    if (!named || named.uid !== uid) return verdict(RESULT_CODE.ERR_DATA_NOT_LOADED, record.saveCount, 0);
    pid = named.pid;
  }

  const refuse = (code, why) => {
    log(`record ${record.name} ${record.saveCount} of player ${pid} refused (${code}): ${why}`);
    store.transaction(() => store.addRefusedRecord(pid, record.saveCount, record.kind, bytes, code, now));
    return verdict(code, record.saveCount, serverCount());
  };
  if (record.logicVersion !== LOGIC_VERSION) return refuse(RESULT_CODE.ERR_WRONG_LOGIC_VERSION, `logic version ${record.logicVersion}`);
  if (record.dataVersion !== DATA_VERSION) return refuse(RESULT_CODE.ERR_WRONG_ATTR_VERSION, `data version ${record.dataVersion}`);
  if (record.pid !== pid) return refuse(RESULT_CODE.ERR_NO_PERMISSION, `the record names player ${record.pid}`);

  try {
    return store.transaction(() => {
      const server = Number(store.player(pid).save_count);
      if (record.saveCount !== server + 1) {
        const stored = record.saveCount <= server ? store.record(pid, record.saveCount) : null;
        if (stored && Buffer.compare(Buffer.from(stored.body), bytes) === 0) {
          return verdict(RESULT_CODE.OK, record.saveCount, server, JSON.parse(stored.result).insertedObjects);
        }
        throw new RuleError(RESULT_CODE.ERR_SAVE_COUNT_ERROR, `save count ${record.saveCount} after ${server}`);
      }
      const { inserted, applied } = applyRecord(store, tables, record, now);
      const insertedObjects = inserted.map((e) => toJson('NetBagData', e));
      store.addRecord(pid, record.saveCount, record.kind, bytes, applied, { insertedObjects }, now);
      return verdict(RESULT_CODE.OK, record.saveCount, record.saveCount, insertedObjects);
    });
  } catch (err) {
    if (!(err instanceof RuleError)) throw err;
    return refuse(err.code, err.message);
  }
}

module.exports = { saveRecord };
