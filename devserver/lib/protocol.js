// The numbers the game's wire and tables share: result codes, reward, bag, job and equipment kinds.
'use strict';

const RESULT_CODE = {
  ERR_FAIL: 0,
  OK: 1,
  ERR_INVALID_PARAMETER: 3,
  ERR_TIME_EXPIRED: 4,
  ERR_DUPLICATE: 12,
  ERR_NOT_EXIST: 13,
  ERR_NOT_ONLINE: 15,
  ERR_FULL: 17,
  ERR_NOT_ENOUGH: 18,
  ERR_NO_PERMISSION: 19,
  ERR_ALREADY_EXIST: 24,
  ERR_NO_UID: 50,
  ERR_NO_GOLD: 52,
  ERR_NO_DIAMOND: 53,
  ERR_NO_SKILL_POINT: 57,
  ERR_NO_STAT_POINT: 58,
  ERR_SAVE_COUNT_ERROR: 59,
  ERR_CAN_NOT_PAY_COST: 61,
  ERR_NO_ITEM: 62,
  ERR_DATA_NOT_LOADED: 63,
  ERR_WRONG_LOGIC_VERSION: 64,
  ERR_WRONG_ATTR_VERSION: 65,
  ERR_NOT_EXIST_USER: 102,
  ERR_DATABASE_QUERY: 103,
  ERR_NOT_EXIST_PLAYER: 104,
  ERR_LOW_VERSION: 130,
  ERR_INVALID_PLATFORM_TOKEN: 200,
};

const REWARD_TYPE = {
  NONE: 0,
  RED_GOLD: 1,
  GOLD: 2,
  DIAMOND: 3,
  COSTUME: 4,
  ITEM: 5,
  SKILL: 6,
  SKILL_POINT: 7,
  STAT_POINT: 8,
  GUILD_COIN: 9,
  FRIEND_COIN: 10,
  ARENA_COIN: 11,
  EQUIPMENT: 12,
  EXP: 13,
  BENEFIT: 14,
  TOKEN: 15,
};

/// Why a reward is given; the first six make tradeable (3) bag entries, the others untradeable (0) ones.
const REWARD_EVENT_TYPE = {
  IDLE_BOX: 0,
  GACHA: 1,
  UPGRADE_EQUIPMENT: 2,
  MIX_EQUIPMENT: 3,
  MIX_COSTUME: 4,
  ITEM_ASSEMBLE: 5,
  STAGE_CLEAR: 6,
  TOWER_CLEAR: 7,
  SELECTIVE_BOX: 8,
  LEVEL_UP: 9,
  FREE_DIAMOND: 10,
  EQUIPMENT_MASTERY: 11,
  SKILL_MASTERY: 12,
  QUEST_CLEAR: 13,
  TUTORIAL_CLEAR: 14,
  RESOURCE_BOX: 15,
  MAX: 16,
};

function tradeableOf(eventType) {
  return eventType >= REWARD_EVENT_TYPE.IDLE_BOX && eventType <= REWARD_EVENT_TYPE.ITEM_ASSEMBLE ? 3 : 0;
}

const BAG_TYPE = { ITEM: 0, EQUIPMENT: 1, COSTUME: 2, TOKEN: 3 };

const JOB_TYPE = { NONE: 0, FIGHTER: 1, HUNTER: 2, MAGE: 3 };

const LOGIN_PLATFORM_TYPE = {
  NONE: 0,
  KAKAO: 1,
  LINE: 2,
  BAND: 3,
  FACEBOOK: 4,
  GUEST: 5,
  GAMECENTER: 6,
  GOOGLEPLAY: 7,
  STEAM: 8,
  OWN: 9,
};

/// Equipment slots, in the order of the player record's equip_serial_N fields.
const EQUIP_SLOT = {
  MAIN_HAND: 0,
  SUB_HAND: 1,
  HEAD: 2,
  CHEST: 3,
  LOOK_MAIN_HAND: 4,
  LOOK_SUB_HAND: 5,
  LOOK_HEAD: 6,
  LOOK_CHEST: 7,
  LOOK_CAPE: 8,
  LOOK_HAIR: 9,
  LOOK_BODY: 10,
  LOOK_FACE: 11,
  FACE_UP: 12,
  FACE_DOWN: 13,
  RING_1: 14,
  RING_2: 15,
  EARRING: 16,
  NECKLACE: 17,
  PET_1: 18,
  PET_2: 19,
  PET_3: 20,
};

/// The slot an equipment or costume kind goes into, and whether a weapon takes both hands.
const EQUIP_TYPE_SLOT = {
  HEAD: [EQUIP_SLOT.HEAD],
  CHEST: [EQUIP_SLOT.CHEST],
  LOOK_MAIN_HAND: [EQUIP_SLOT.LOOK_MAIN_HAND],
  LOOK_SUB_HAND: [EQUIP_SLOT.LOOK_SUB_HAND],
  LOOK_HEAD: [EQUIP_SLOT.LOOK_HEAD],
  LOOK_CHEST: [EQUIP_SLOT.LOOK_CHEST],
  LOOK_CAPE: [EQUIP_SLOT.LOOK_CAPE],
  LOOK_HAIR: [EQUIP_SLOT.LOOK_HAIR],
  LOOK_BODY: [EQUIP_SLOT.LOOK_BODY],
  LOOK_FACE: [EQUIP_SLOT.LOOK_FACE],
  FACE_UP: [EQUIP_SLOT.FACE_UP],
  FACE_DOWN: [EQUIP_SLOT.FACE_DOWN],
  RING: [EQUIP_SLOT.RING_1, EQUIP_SLOT.RING_2],
  EARRING: [EQUIP_SLOT.EARRING],
  NECKLACE: [EQUIP_SLOT.NECKLACE],
  SWORD: [EQUIP_SLOT.MAIN_HAND],
  TWOHAND_SWORD: [EQUIP_SLOT.MAIN_HAND],
  SHIELD: [EQUIP_SLOT.SUB_HAND],
  BOW: [EQUIP_SLOT.MAIN_HAND],
  CROSSBOW: [EQUIP_SLOT.MAIN_HAND],
  STAFF: [EQUIP_SLOT.MAIN_HAND],
  WAND: [EQUIP_SLOT.MAIN_HAND],
  ORB: [EQUIP_SLOT.SUB_HAND],
  QUIVER: [EQUIP_SLOT.SUB_HAND],
};
const TWO_HANDED = new Set(['TWOHAND_SWORD', 'CROSSBOW', 'STAFF']);

/// Slots 4 to 13 hold costumes; 0 to 3 and 14 to 17 equipment; the pet slots are not kept.
function bagTypeOfSlot(slot) {
  if (slot >= EQUIP_SLOT.LOOK_MAIN_HAND && slot <= EQUIP_SLOT.FACE_DOWN) return BAG_TYPE.COSTUME;
  if (slot >= EQUIP_SLOT.MAIN_HAND && slot <= EQUIP_SLOT.NECKLACE) return BAG_TYPE.EQUIPMENT;
  return null;
}

function resultName(code) {
  for (const [name, value] of Object.entries(RESULT_CODE)) if (value === code) return name;
  return String(code);
}

module.exports = {
  RESULT_CODE,
  REWARD_TYPE,
  REWARD_EVENT_TYPE,
  BAG_TYPE,
  JOB_TYPE,
  LOGIN_PLATFORM_TYPE,
  EQUIP_SLOT,
  EQUIP_TYPE_SLOT,
  TWO_HANDED,
  tradeableOf,
  bagTypeOfSlot,
  resultName,
};
