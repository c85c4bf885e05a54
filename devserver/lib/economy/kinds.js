// The numbers of the economy's wire and tables: goods, mail, market, notification, item and stock-period kinds.
'use strict';

/// What a market listing or a stored goods entry holds.
const GOODS_TYPE = { ITEM: 0, EQUIPMENT: 1, COSTUME: 2 };

const MAIL_TYPE = {
  NORMAL: 1,
  ADMIN: 2,
  SERVER_CHECK: 3,
  PURCHASE_REWARD: 4,
  COUPON_REWARD: 5,
  TUTORIAL_REWARD: 6,
  COMPETITION_REWARD: 7,
  INVITE_GUILD: 8,
  ARENA_DAILY_REWARD: 9,
  ARENA_SEASON_REWARD: 10,
  BAN_GUILD: 11,
};

/// A mail's `target`, which the client sends back as "mailTarget": the player's own mail, or a mail to every player.
const MAIL_TARGET = { PERSONAL: 0, COLLECTIVE: 1 };

const MARKET_STATE = { NONE: 0, SALE: 1, SOLD: 2, EXPIRED: 3 };

const MARKET_CATEGORY = {
  NONE: 0,
  HEAD_FIGHTER: 1,
  HEAD_HUNTER: 2,
  HEAD_MAGE: 3,
  CHEST_FIGHTER: 4,
  CHEST_HUNTER: 5,
  CHEST_MAGE: 6,
  LOOK_MAIN_HAND: 7,
  LOOK_SUB_HAND: 8,
  LOOK_HEAD: 9,
  LOOK_CHEST: 10,
  LOOK_CAPE: 11,
  LOOK_HAIR: 12,
  LOOK_BODY: 13,
  LOOK_FACE: 14,
  FACE_UP: 15,
  FACE_DOWN: 16,
  RING: 17,
  EARRING: 18,
  NECKLACE: 19,
  SWORD: 20,
  TWOHAND_SWORD: 21,
  SHIELD: 22,
  BOW: 23,
  CROSSBOW: 24,
  STAFF: 25,
  WAND: 26,
  ORB: 27,
  PET: 28,
  ITEM_CONSUME: 29,
  ITEM_MATERIAL: 30,
  ITEM_SCROLL: 31,
  QUIVER: 32,
};

const NOTIFICATION_TYPE = { GUEST_BOOK: 1, LIKE: 2 };

module.exports = { GOODS_TYPE, MAIL_TYPE, MAIL_TARGET, MARKET_STATE, MARKET_CATEGORY, NOTIFICATION_TYPE };
