// The economy over the wire against a running server with a fixed seed: a draw, a purchase, an idle claim, a
// market sale between two players, mails, coupons and crafting; after each, the full snapshot holds what the
// reply described, and refusals change nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { start, stop, tempRunDir } = require('./support/devServer');
const { newPlayer, assertStored, bagOf, ok } = require('./support/economy');
const { Store } = require('../lib/store');
const { RESULT_CODE: R, REWARD_TYPE: T, BAG_TYPE } = require('../lib/protocol');

const ROUTE = {
  full: 'data.playerHandler.getFullPlayerData',
  grant: 'data.devHandler.grant',
  gacha: 'data.gachaHandler.gacha',
  buy: 'data.shopHandler.buyShopProduct',
  soldCount: 'data.shopHandler.getSoldCount',
  idleInfo: 'data.idleRewardHandler.getIdleRewardInfo',
  idleClaim: 'data.idleRewardHandler.receiveIdleReward',
  freeReward: 'data.idleRewardHandler.receiveDailyFreeReward',
  register: 'data.inventoryHandler.registerGoodsToMarket',
  unregister: 'data.inventoryHandler.unregisterGoodsFromMarket',
  categoryInfo: 'center.marketHandler.getMarketCategoryInfoList',
  goodsList: 'center.marketHandler.getMarketGoodsList',
  myGoods: 'center.marketHandler.getMyMarketGoodsList',
  soldList: 'center.marketHandler.getMyMarketGoodsSoldList',
  buyGoods: 'center.marketHandler.buyMarketGoods',
  bringGold: 'center.marketHandler.bringSaleGold',
  sendMail: 'data.economyDevHandler.sendMail',
  listMail: 'data.mailboxHandler.listMail',
  countNewMails: 'data.mailboxHandler.countNewMails',
  receiveMail: 'data.mailboxHandler.receiveMail',
  coupon: 'data.couponRewardHandler.receiveCouponReward',
  upgrade: 'data.itemHandler.upgradeEquipment',
  mix: 'data.itemHandler.mixEquipment',
};

let server;
let db;
test.before(async () => {
  server = await start(tempRunDir(), ['--seed', '20240601']);
  db = new Store(server.runDir);
});
test.after(async () => {
  db.close();
  await stop(server.runDir);
  fs.rmSync(server.runDir, { recursive: true, force: true });
});

async function grant(c, ...rewards) {
  ok(await c.request(ROUTE.grant, { rewards: rewards.map((r) => ({ idx: 0, amount: 0, ...r })) }));
  return c.request(ROUTE.full);
}

test('a multiple draw takes its price once and gives eleven costumes; short of diamonds nothing changes', async () => {
  const { c } = await newPlayer(server.connector, '뽑기용사');
  try {
    await grant(c, { type: T.DIAMOND, amount: 1500 });
    const draw = ok(await c.request(ROUTE.gacha, { gacha_idx: 3, free: 0 }));
    assert.strictEqual(draw.gacha_idx, 3);
    assert.strictEqual(draw.insertedObjects.length, 11);
    assert.ok(draw.insertedObjects.every((e) => e._type === 13 && e.type === BAG_TYPE.COSTUME && e.tradeable === 3));
    assert.deepStrictEqual([draw.updatedObjects, draw.deletedObjects], [[], []]);
    assert.deepStrictEqual(draw.updatedPlayerProperties, [], 'the client takes the diamonds from its own copy');
    const full = await c.request(ROUTE.full);
    assertStored(full, draw);
    assert.strictEqual(full.player.diamond, 500);
    const drawn = new Set(draw.insertedObjects.map((e) => e.attr_idx));
    assert.deepStrictEqual(full.collectionList.map((e) => e.attr_idx).sort(), [...drawn].sort(), 'new costumes join the collection');

    assert.deepStrictEqual(await c.request(ROUTE.gacha, { gacha_idx: 3, free: 0 }), { resultCode: R.ERR_NO_DIAMOND });
    assert.deepStrictEqual(await c.request(ROUTE.gacha, { gacha_idx: 2, free: 1 }), { resultCode: R.ERR_NOT_ENOUGH }, 'no free draws of a banner without any');
    assert.deepStrictEqual(await c.request(ROUTE.full), full);
  } finally {
    c.close();
  }
});

test('a shop purchase takes the price and gives the product, both reported; the stock counts it', async () => {
  const { c } = await newPlayer(server.connector, '상점용사');
  try {
    await grant(c, { type: T.DIAMOND, amount: 120 });
    const bought = ok(await c.request(ROUTE.buy, { shopProductIdx: 1 }));
    assert.strictEqual(bought.shopProductIdx, 1);
    assert.deepStrictEqual(bought.insertedObjects.map((e) => [e.type, e.attr_idx, e.amount]), [[BAG_TYPE.ITEM, 101, 1]]);
    assert.deepStrictEqual(bought.updatedPlayerProperties, [{ first: 6, second: '70' }]);
    const full = await c.request(ROUTE.full);
    assertStored(full, bought);
    assert.deepStrictEqual(await c.request(ROUTE.soldCount), { resultCode: R.OK, soldCountList: [{ first: 1, second: 1 }] });
    assert.deepStrictEqual(await c.request(ROUTE.buy, { shopProductIdx: 9 }), { resultCode: R.ERR_NO_PERMISSION }, 'a hunter product');
    assert.deepStrictEqual(await c.request(ROUTE.buy, { shopProductIdx: 2 }), { resultCode: R.ERR_NO_DIAMOND });
    assert.deepStrictEqual(await c.request(ROUTE.full), full);
  } finally {
    c.close();
  }
});

test('an idle claim gives what the look showed and restarts the idle clock', async () => {
  const { c, pid } = await newPlayer(server.connector, '방치용사');
  try {
    const now = Date.now();
    // Registered two hours ago, stage 1 cleared a minute later, last claim 50 minutes ago.
    db.transaction(() => {
      db.run('UPDATE players SET reg_date = ?, last_idle_reward_date = ? WHERE pid = ?', new Date(now - 7200000).toISOString(), new Date(now - 3000000).toISOString(), pid);
      db.insert('stage_clear', { pid, attr_idx: 1, time_stamp: 60, clear_date: new Date(now - 7140000) });
    });
    const before = await c.request(ROUTE.full);
    const look = ok(await c.request(ROUTE.idleInfo));
    assert.deepStrictEqual(look.commonRewardInfoList, [
      { type: T.RED_GOLD, idx: 0, amount: 600 },
      { type: T.EXP, idx: 0, amount: 300 },
      { type: T.SKILL_POINT, idx: 0, amount: 50 },
    ]);
    assert.strictEqual(look.rareRewardInfoList.length, 1, 'one whole hour since the last claim');
    const claim = ok(await c.request(ROUTE.idleClaim, { advertiseBonus: 0 }));
    for (const key of ['commonRewardInfoList', 'rareRewardInfoList', 'selectRewardInfoList', 'stagnantRewardInfoList']) assert.deepStrictEqual(claim[key], look[key], key);
    const full = await c.request(ROUTE.full);
    assertStored(full, claim, { inserted: 'insertedObjectList', updated: 'updatedObjectList', properties: 'updatedPlayerPropertyList' });
    const all = [...claim.commonRewardInfoList, ...claim.rareRewardInfoList];
    const sum = (type) => all.filter((r) => r.type === type).reduce((s, r) => s + r.amount, 0);
    assert.strictEqual(full.player.red_gold - before.player.red_gold, sum(T.RED_GOLD));
    assert.strictEqual(full.player.gold - before.player.gold, sum(T.GOLD));
    assert.strictEqual(full.player.skill_point - before.player.skill_point, sum(T.SKILL_POINT));
    assert.ok(Date.parse(full.player.last_idle_reward_date) >= now);

    const again = ok(await c.request(ROUTE.idleClaim, { advertiseBonus: 0 }));
    assert.deepStrictEqual(again.commonRewardInfoList, [], 'nothing built up in the same minute');
    assert.strictEqual((await c.request(ROUTE.full)).player.gold, full.player.gold);
  } finally {
    c.close();
  }
});

test('a costume sold on the market between two players: listed, found, bought, and its gold collected once', async () => {
  const seller = await newPlayer(server.connector, '판매용사');
  const buyer = await newPlayer(server.connector, '구매용사');
  try {
    await grant(seller.c, { type: T.DIAMOND, amount: 100 });
    const [costume] = ok(await seller.c.request(ROUTE.gacha, { gacha_idx: 2, free: 0 })).insertedObjects;
    const listed = ok(await seller.c.request(ROUTE.register, { serialCode: costume.serial_code, price: 700, amount: 1 }));
    assert.deepStrictEqual(listed, { resultCode: R.OK, updatedObjects: [], deletedObjects: [costume] });
    assertStored(await seller.c.request(ROUTE.full), listed);
    const [mine] = (await seller.c.request(ROUTE.myGoods)).marketObjectList;
    assert.deepStrictEqual([mine._type, mine.pid, mine.name, mine.state, mine.goods_attr_idx, mine.price, mine.tradeable], [28, seller.pid, '판매용사', 1, costume.attr_idx, 700, 3]);

    const [category] = require('../lib/economy/market').categoriesOf(new (require('../lib/tables').Tables)(), 2, costume.attr_idx);
    const info = await buyer.c.request(ROUTE.categoryInfo, { marketCategory: category });
    assert.deepStrictEqual(info.infoList.find((i) => i.attrIdx === costume.attr_idx), { attrIdx: costume.attr_idx, level: 0, lowPrice: 700, count: 1 });
    const page = await buyer.c.request(ROUTE.goodsList, { attrIdx: costume.attr_idx, level: 0, page: 1, countPerPage: 10, sortReverse: 0 });
    assert.deepStrictEqual([page.page, page.totalPage, page.marketObjectList.map((m) => m.serial_code)], [1, 1, [mine.serial_code]]);

    assert.deepStrictEqual(await seller.c.request(ROUTE.buyGoods, { marketSerialCode: mine.serial_code }), { resultCode: R.ERR_WRONG_TARGET });
    assert.deepStrictEqual(await buyer.c.request(ROUTE.buyGoods, { marketSerialCode: mine.serial_code }), { resultCode: R.ERR_NO_GOLD });
    const gold = (await grant(buyer.c, { type: T.GOLD, amount: 1000 })).player.gold;
    const bought = ok(await buyer.c.request(ROUTE.buyGoods, { marketSerialCode: mine.serial_code }));
    assert.deepStrictEqual([bought.marketSerialCode, bought.updatedGold, bought.goods.attr_idx, bought.goods.tradeable], [mine.serial_code, gold - 700, costume.attr_idx, 2]);
    assert.deepStrictEqual(bought.insertedObjects, [bought.goods]);
    const buyerFull = await buyer.c.request(ROUTE.full);
    assertStored(buyerFull, bought);
    assert.strictEqual(buyerFull.player.gold, bought.updatedGold);
    assert.deepStrictEqual(await buyer.c.request(ROUTE.buyGoods, { marketSerialCode: mine.serial_code }), { resultCode: R.ERR_NOT_EXIST }, 'sold already');

    const [sold] = (await seller.c.request(ROUTE.soldList)).marketObjectList;
    assert.deepStrictEqual([sold.serial_code, sold.state, sold.buyer_pid, sold.buyer_name], [mine.serial_code, 2, buyer.pid, '구매용사']);
    const sellerGold = (await seller.c.request(ROUTE.full)).player.gold;
    const collected = ok(await seller.c.request(ROUTE.bringGold, { marketSerialCode: mine.serial_code }));
    assert.deepStrictEqual(collected, { resultCode: R.OK, marketSerialCode: mine.serial_code, updatedGold: sellerGold + 700, addGold: 700 });
    assert.strictEqual((await seller.c.request(ROUTE.full)).player.gold, sellerGold + 700);
    assert.deepStrictEqual(await seller.c.request(ROUTE.bringGold, { marketSerialCode: mine.serial_code }), { resultCode: R.ERR_NOT_EXIST });
    assert.deepStrictEqual((await seller.c.request(ROUTE.soldList)).marketObjectList, []);
  } finally {
    seller.c.close();
    buyer.c.close();
  }
});

test('a mail reward is received once; coupons send their rewards by mail, once, and unknown codes answer 15', async () => {
  const { c } = await newPlayer(server.connector, '우편용사');
  try {
    const sent = ok(await c.request(ROUTE.sendMail, { rewardType: T.DIAMOND, rewardAmount: 70 }));
    assert.strictEqual((await c.request(ROUTE.countNewMails)).count, 1);
    const [mail] = (await c.request(ROUTE.listMail)).mails;
    assert.deepStrictEqual([mail._type, mail.serial_code, mail.reward_type, mail.reward_amount, mail.received, mail.target], [27, sent.serialCode, T.DIAMOND, 70, 0, 0]);
    assert.strictEqual((await c.request(ROUTE.countNewMails)).count, 0, 'listed mails are no longer new');
    const taken = ok(await c.request(ROUTE.receiveMail, { mailTarget: 0, mailboxSerialCode: sent.serialCode }));
    assert.deepStrictEqual([taken.mailTarget, taken.mailboxSerialCode, taken.updatedPlayerProperties], [0, sent.serialCode, [{ first: 6, second: '70' }]]);
    const full = await c.request(ROUTE.full);
    assertStored(full, taken);
    assert.deepStrictEqual(await c.request(ROUTE.receiveMail, { mailTarget: 0, mailboxSerialCode: sent.serialCode }), { resultCode: R.ERR_ALREADY_EXIST });
    assert.deepStrictEqual((await c.request(ROUTE.listMail)).mails, []);
    assert.strictEqual((await c.request(ROUTE.full)).player.diamond, 70);

    assert.deepStrictEqual(await c.request(ROUTE.coupon, { couponCode: '  welcome ' }), { resultCode: R.OK });
    const mails = (await c.request(ROUTE.listMail)).mails;
    assert.deepStrictEqual(mails.map((m) => [m.mail_type, m.reward_type, m.reward_idx, m.reward_amount]), [[5, T.DIAMOND, 0, 300], [5, T.ITEM, 101, 2]]);
    const item = ok(await c.request(ROUTE.receiveMail, { mailTarget: 0, mailboxSerialCode: mails[1].serial_code }));
    assert.deepStrictEqual(item.insertedObjects.map((e) => [e.attr_idx, e.amount]), [[101, 2]]);
    assertStored(await c.request(ROUTE.full), item);
    for (const code of ['WELCOME', 'NO-SUCH-CODE', 'EXPIRED', '']) {
      assert.deepStrictEqual(await c.request(ROUTE.coupon, { couponCode: code }), { resultCode: R.ERR_NOT_ONLINE }, code);
    }
  } finally {
    c.close();
  }
});

test('five pieces mix into one of the next grade; a level-5 piece upgrades; the costs are taken once', async () => {
  const { c } = await newPlayer(server.connector, '제작용사');
  try {
    const before = await grant(c, ...Array(6).fill({ type: T.EQUIPMENT, idx: 101001 }), { type: T.GOLD, amount: 15000 }, { type: T.ITEM, idx: 601, amount: 10 });
    const pieces = before.equipmentList.filter((e) => e.attr_idx === 101001 && e.serial_code !== before.player.equip_serial_0);
    const codes = Object.fromEntries(pieces.slice(0, 5).map((e, i) => [`serialCode${i + 1}`, e.serial_code]));
    const mixed = ok(await c.request(ROUTE.mix, codes));
    assert.deepStrictEqual(mixed.deletedObjects.map((e) => e.serial_code), pieces.slice(0, 5).map((e) => e.serial_code));
    assert.strictEqual(mixed.insertedObjects.length, 1);
    assert.strictEqual(Math.floor(mixed.insertedObjects[0].attr_idx / 1000), 102, 'a grade-2 piece');
    assert.deepStrictEqual(mixed.updatedPlayerProperties, [{ first: 7, second: String(before.player.gold - 5000) }]);
    assertStored(await c.request(ROUTE.full), mixed);

    const [rest] = pieces.slice(5);
    db.transaction(() => db.run('UPDATE bag SET level = 5 WHERE serial_code = ?', rest.serial_code));
    const upgraded = ok(await c.request(ROUTE.upgrade, { serialCode: rest.serial_code }));
    assert.deepStrictEqual(upgraded.deletedObjects.map((e) => [e.serial_code, e.level]), [[rest.serial_code, 5]]);
    assert.strictEqual(Math.floor(upgraded.insertedObjects[0].attr_idx / 1000), 102);
    const full = await c.request(ROUTE.full);
    assertStored(full, upgraded);
    assert.strictEqual(full.player.gold, before.player.gold - 5000 - 10000);
    assert.ok(!full.itemList.some((e) => e.attr_idx === 601), 'the upgrade took the ten materials (the client takes them itself)');
    assert.deepStrictEqual(await c.request(ROUTE.upgrade, { serialCode: mixed.insertedObjects[0].serial_code }), { resultCode: R.ERR_INVALID_PARAMETER }, 'below level 5');
    const serials = [...bagOf(full).keys()];
    assert.strictEqual(new Set(serials).size, serials.length);
  } finally {
    c.close();
  }
});

test('economy requests before a player is loaded, and list queries without a result code', async () => {
  const { c } = await newPlayer(server.connector, '확인용사');
  try {
    const page = await c.request(ROUTE.goodsList, { attrIdx: 999999, level: 0, page: 1, countPerPage: 10, sortReverse: 0 });
    assert.deepStrictEqual(page, { attrIdx: 999999, level: 0, marketObjectList: [], page: 0, totalPage: 0 });
    const first = await c.request(ROUTE.freeReward);
    assert.deepStrictEqual([first.resultCode, first.rewardInfoList], [R.OK, [{ type: T.DIAMOND, idx: 0, amount: 50 }]]);
    assert.deepStrictEqual(await c.request(ROUTE.freeReward), { resultCode: R.ERR_ALREADY_EXIST }, 'once per UTC day');
  } finally {
    c.close();
  }
  const { WireClient } = require('./support/wireClient');
  const bare = await WireClient.connect(server.connector, require('../lib/keys').load());
  try {
    assert.deepStrictEqual(await bare.request(ROUTE.gacha, { gacha_idx: 2, free: 0 }), { resultCode: R.ERR_NO_UID });
    assert.deepStrictEqual(await bare.request(ROUTE.myGoods), { marketObjectList: [] });
  } finally {
    bare.close();
  }
});
