// The client's action records: a little-endian header (logic and data version, player id, save count, kind)
// and the kind's fixed list of u32 fields, some of them nested bag-entry values.
'use strict';

const LOGIC_VERSION = 100;
const DATA_VERSION = 100;
const HEADER_BYTES = 28;

/// Nested values: an equipment or costume entry, and a bag entry of any bag type.
const NESTED = {
  E: ['Idx', 'Level', 'OptionIdx_0', 'OptionIdx_1', 'OptionIdx_2', 'OptionIdx_3', 'Tradeable', 'Locked'],
  B: ['Type', 'Idx', 'Level', 'OptionIdx_0', 'OptionIdx_1', 'OptionIdx_2', 'OptionIdx_3', 'Tradeable', 'Amount', 'Locked'],
};

const SOURCES_5 = [1, 2, 3, 4, 5].map((i) => `SourceEquipment${i}:E`).join(' ');
const SOURCES_20 = Array.from({ length: 20 }, (_, i) => `SourceEquipment${i + 1}:E`).join(' ');

/// Every kind, by RECORD_TYPE number: its name and its fields in wire order ("Name:E" and "Name:B" are nested).
const KINDS = {
  1: ['ACQUIRE_SKILL', 'SkillIdx'],
  2: ['START_ITEM_ASSEMBLE', 'TargetEquipment:E AssembleIdx TimeStamp Diamond'],
  3: ['BLESS_EQUIPMENT', 'TargetEquipment:E ItemIdx Equipped'],
  4: ['BUY_SHOP_PRODUCT', 'ShopIdx'],
  5: ['CLEAR_STAGE', 'StageIdx Difficulty TimeStamp'],
  6: ['ENHANCE_EQUIPMENT', 'TargetEquipment:E SourceEquipment:E Equipped'],
  7: ['ENHANCE_SKILL', 'SkillIdx count'],
  8: ['ENHANCE_STAT', 'StrAdd ConAdd DexAdd AgiAdd IntAdd WisAdd'],
  9: ['MIX_EQUIPMENT', SOURCES_5],
  10: ['REWARD_BATTLE_PASS', 'BattlePassIdx Step IsPayReward'],
  11: ['REWARD_DAILY_QUEST', 'DayCount RewardIndex'],
  12: ['REWARD_LEVELUP', ''],
  13: ['REWARD_MAIN_QUEST', 'QuestIdx Sequence'],
  14: ['REWARD_WEEKLY_QUEST', 'WeekCount RewardIndex'],
  15: ['UPDATE_DAILY_QUEST', 'DayCount QuestSlotIndex ProgressCount'],
  16: ['UPDATE_MAIN_QUEST', 'QuestIdx Sequence ProgressCount'],
  17: ['UPDATE_WEEKLY_QUEST', 'WeekCount QuestSlotIndex ProgressCount'],
  18: ['ENHANCE_MASTERY', 'EquipmentIdx count'],
  19: ['MIX_COSTUME', 'SourceEquipment1:E SourceEquipment2:E'],
  20: ['USE_RESOURCE_BOX', 'ItemIdx'],
  21: ['UPGRADE_EQUIPMENT', 'TargetEquipment:E Equipped'],
  22: ['SET_SKILL', 'SkillIdx SlotIdx'],
  23: ['ACQUIRE_MONSTER_CARD', 'ItemIdx'],
  24: ['EQUIP_EQUIPMENT', 'TargetEquipment:E SlotIdx'],
  25: ['UNEQUIP_EQUIPMENT', 'SlotIdx'],
  26: ['LOCK_BAG', 'TargetBag:B Lock Equipped'],
  27: ['FINISH_ITEM_ASSEMBLE', 'AssembleIdx TimeStamp Diamond'],
  28: ['CLEAR_INFINITE_TOWER', 'step TimeStamp'],
  29: ['USE_SELECTIVE_BOX', 'ItemIdx SelectedIndex'],
  30: [
    'HIDE_COSTUME',
    'hideLookMainHand hideLookSubHand hideLookHead hideLookChest hideLookCape hideLookHair hideLookBody hideLookFace hideFaceUp hideFaceDown',
  ],
  31: ['RESET_STAT', ''],
  32: ['ENHANCE_MONSTER_CARD', 'ItemIdx count'],
  33: ['COMPLETE_DAILY_QUEST', 'DayCount QuestSlotIndex'],
  34: ['COMPLETE_WEEKLY_QUEST', 'WeekCount QuestSlotIndex'],
  35: ['REWARD_TUTORIAL', 'TutorialIdx'],
  36: ['MIX_COSTUME_MULTIPLE', SOURCES_20],
  37: ['DELETE_SKILL', 'SlotIdx'],
  38: ['REWARD_EQUIPMENT_MASTERY', 'MasteryIdx RewardStep'],
  39: ['REWARD_SKILL_MASTERY', 'SkillIdx RewardStep'],
};

function fieldsOf(kind) {
  const spec = KINDS[kind];
  if (!spec) return null;
  return spec[1]
    .split(/\s+/)
    .filter((f) => f.length > 0)
    .map((f) => {
      const [name, nested] = f.split(':');
      return { name, nested: nested ? NESTED[nested] : null };
    });
}

/// The whole body length of a kind, header included.
function bodyLength(kind) {
  const fields = fieldsOf(kind);
  if (!fields) return null;
  return HEADER_BYTES + 4 * fields.reduce((n, f) => n + (f.nested ? f.nested.length : 1), 0);
}

class RecordFormatError extends Error {}

function readI64(bytes, at) {
  const v = bytes.readBigInt64LE(at);
  if (v < BigInt(Number.MIN_SAFE_INTEGER) || v > BigInt(Number.MAX_SAFE_INTEGER)) {
    throw new RecordFormatError(`64-bit value ${v} at byte ${at} is out of range`);
  }
  return Number(v);
}

/// Reads one record body (already deciphered). Throws RecordFormatError for a short, long or unknown body;
/// the versions are returned as read, for the caller to judge.
function decode(bytes) {
  if (!Buffer.isBuffer(bytes) || bytes.length < HEADER_BYTES) {
    throw new RecordFormatError(`a record needs ${HEADER_BYTES} bytes, got ${bytes ? bytes.length : 0}`);
  }
  const header = {
    logicVersion: bytes.readUInt32LE(0),
    dataVersion: bytes.readUInt32LE(4),
    pid: readI64(bytes, 8),
    saveCount: readI64(bytes, 16),
    kind: bytes.readUInt32LE(24),
  };
  const fields = fieldsOf(header.kind);
  if (!fields) throw new RecordFormatError(`unknown record kind ${header.kind}`);
  const expected = bodyLength(header.kind);
  if (bytes.length !== expected) throw new RecordFormatError(`${KINDS[header.kind][0]} takes ${expected} bytes, got ${bytes.length}`);
  const values = {};
  let at = HEADER_BYTES;
  for (const f of fields) {
    if (f.nested) {
      const nested = {};
      for (const n of f.nested) {
        nested[n] = bytes.readUInt32LE(at);
        at += 4;
      }
      values[f.name] = nested;
    } else {
      values[f.name] = bytes.readUInt32LE(at);
      at += 4;
    }
  }
  return { ...header, name: KINDS[header.kind][0], values };
}

/// Writes a record body the way the client does; the tests make records with it.
function encode({ logicVersion = LOGIC_VERSION, dataVersion = DATA_VERSION, pid, saveCount, kind, values = {} }) {
  const fields = fieldsOf(kind);
  if (!fields) throw new Error(`unknown record kind ${kind}`);
  const bytes = Buffer.alloc(bodyLength(kind));
  bytes.writeUInt32LE(logicVersion, 0);
  bytes.writeUInt32LE(dataVersion, 4);
  bytes.writeBigInt64LE(BigInt(pid), 8);
  bytes.writeBigInt64LE(BigInt(saveCount), 16);
  bytes.writeUInt32LE(kind, 24);
  let at = HEADER_BYTES;
  for (const f of fields) {
    for (const n of f.nested || [null]) {
      const v = n ? (values[f.name] || {})[n] : values[f.name];
      bytes.writeUInt32LE((v || 0) >>> 0, at);
      at += 4;
    }
  }
  return bytes;
}

/// The kind number of a record name ("CLEAR_STAGE" → 5).
function kindOf(name) {
  for (const [kind, spec] of Object.entries(KINDS)) if (spec[0] === name) return Number(kind);
  throw new Error(`unknown record kind ${name}`);
}

module.exports = { KINDS, NESTED, LOGIC_VERSION, DATA_VERSION, HEADER_BYTES, RecordFormatError, decode, encode, bodyLength, fieldsOf, kindOf };
