// The server's record and action-record layouts against the client's own declarations in the source tree: a
// field the two spell differently would be dropped by the client without a word.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { RECORDS, toJson } = require('../lib/netRecords');
const actionRecords = require('../lib/actionRecords');

const SOURCE = path.join(__dirname, '..', '..');

// "#define NAME(X) X(type, field) ... OTHER(X)" lists of a set of headers, continuation lines joined.
function fieldLists(files) {
  const text = files.map((f) => fs.readFileSync(path.join(SOURCE, f), 'utf8')).join('\n').replace(/\\\n/g, ' ');
  const defs = {};
  for (const m of text.matchAll(/^#define (\w+)\(X\)(.*)$/gm)) defs[m[1]] = m[2];
  const expand = (name) =>
    [...defs[name].matchAll(/X\(([\w:]+), (\w+)\)|(\w+)\(X\)/g)].flatMap((t) => (t[3] ? expand(t[3]) : [{ type: t[1], name: t[2] }]));
  return { text, defs, expand };
}

const CPP_TYPES = { int32_t: 'i32', int64_t: 'i64', 'std::string': 'text', DateTime: 'date' };

// Records the server already sends whose client declaration is still to come. Once the client declares one, it
// must leave this list, and its fields are checked like the others'.
const NOT_YET_IN_CLIENT = new Set([]);

test('every server record has the fields of the client record of the same name, in the same order', () => {
  const headers = fs.readdirSync(path.join(SOURCE, 'records')).filter((f) => f.endsWith('.h')).map((h) => `records/${h}`);
  const { text, expand } = fieldLists(headers);
  const client = {};
  for (const m of text.matchAll(/^NET_(KIND|PLAIN)_RECORD\((\w+), (\w+)\)/gm)) {
    client[m[2]] = { kind: m[1] === 'KIND', fields: expand(m[3]).map((f) => `${f.name}:${CPP_TYPES[f.type]}`) };
  }
  for (const name of NOT_YET_IN_CLIENT) assert.ok(!client[name], `the client declares ${name} now: take it off the list`);
  for (const [name, record] of Object.entries(RECORDS)) {
    if (NOT_YET_IN_CLIENT.has(name)) continue;
    assert.ok(client[name], `the client has no record ${name}`);
    assert.deepStrictEqual(record.fields.map((f) => `${f.name}:${f.type}`), client[name].fields, name);
    assert.strictEqual(record.kind !== null, client[name].kind, `${name}: kind record or plain`);
  }
  const kinds = fs.readFileSync(path.join(SOURCE, 'records/NetData.h'), 'utf8');
  for (const [name, record] of Object.entries(RECORDS)) {
    if (record.kind === null) continue;
    const kindName = name.replace(/^Net|Data$/g, '').replace(/([a-z])([A-Z])/g, '$1_$2').toUpperCase();
    const declared = new RegExp(`^\\s*${kindName} = (\\d+),`, 'm').exec(kinds);
    assert.ok(declared, `${name}: no kind ${kindName}`);
    assert.strictEqual(record.kind, Number(declared[1]), name);
  }
});

test('record JSON: kinds first, empty dates left out, 64-bit values beyond a JSON number as text', () => {
  assert.deepStrictEqual(toJson('NetStageClearData', { pid: 1, attr_idx: 2, clear_date: new Date(0) }), {
    _type: 47,
    pid: 1,
    attr_idx: 2,
    difficulty: 0,
    time_stamp: 0,
    clear_date: '1970-01-01T00:00:00.000Z',
  });
  assert.deepStrictEqual(toJson('NetIntPairInfo', { first: 3, second: 4 }), { first: 3, second: 4 });
  assert.strictEqual(toJson('NetBagData', { serial_code: 2n ** 60n }).serial_code, '1152921504606846976');
  assert.strictEqual(toJson('NetBagData', { serial_code: 2n ** 40n }).serial_code, 2 ** 40);
});

test('every action record kind has the client layout; bodies are read back and bad ones refused', () => {
  const { text, expand } = fieldLists(['player/record/RecordKinds.h']);
  const NESTED_OF = { EquipmentRecordData: actionRecords.NESTED.E, BagRecordData: actionRecords.NESTED.B };
  const wire = (fields) => fields.flatMap((f) => (NESTED_OF[f.type] ? NESTED_OF[f.type].map((n) => `${f.name}.${n}`) : [f.name]));
  const kinds = [...text.matchAll(/\bK\((\w+), (\w+), (\w+)\)/g)];
  assert.strictEqual(kinds.length, 39);
  kinds.forEach((m, i) => {
    const kind = i + 1;
    assert.strictEqual(actionRecords.KINDS[kind][0], m[2], `kind ${kind}`);
    const ours = actionRecords.fieldsOf(kind).flatMap((f) => (f.nested ? f.nested.map((n) => `${f.name}.${n}`) : [f.name]));
    assert.deepStrictEqual(ours, wire(expand(m[3])), m[2]);
  });
  const recordData = fs.readFileSync(path.join(SOURCE, 'player/record/RecordData.h'), 'utf8');
  for (const [struct, names] of [['EquipmentRecordData', actionRecords.NESTED.E], ['BagRecordData', actionRecords.NESTED.B]]) {
    const body = new RegExp(`struct ${struct} \\{([\\s\\S]*?)\\n\\};`).exec(recordData)[1];
    assert.deepStrictEqual([...body.matchAll(/uint32_t (\w+) = 0;/g)].map((m) => m[1]), names, struct);
  }

  const sizes = { REWARD_LEVELUP: 28, CLEAR_STAGE: 40, ENHANCE_EQUIPMENT: 96, LOCK_BAG: 76, HIDE_COSTUME: 68, MIX_COSTUME_MULTIPLE: 668 };
  for (const [name, bytes] of Object.entries(sizes)) assert.strictEqual(actionRecords.bodyLength(actionRecords.kindOf(name)), bytes, name);
  const body = actionRecords.encode({ pid: 77, saveCount: 42, kind: 26, values: { TargetBag: { Type: 1, Idx: 9, Locked: 0 }, Lock: 1, Equipped: 1 } });
  assert.strictEqual(body.readBigInt64LE(16), 42n);
  const read = actionRecords.decode(body);
  assert.deepStrictEqual([read.logicVersion, read.dataVersion, read.pid, read.saveCount, read.name], [100, 100, 77, 42, 'LOCK_BAG']);
  assert.deepStrictEqual([read.values.TargetBag.Idx, read.values.Lock, read.values.Equipped], [9, 1, 1]);
  const huge = Buffer.from(body);
  huge.writeBigInt64LE(2n ** 62n, 8);
  assert.throws(() => actionRecords.decode(huge), actionRecords.RecordFormatError, 'a player id no JS number holds');
});
