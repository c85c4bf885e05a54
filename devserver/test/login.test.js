// The login road over the wire against a running server: enter, the player list, creating and loading a player,
// the snapshot and its follow-ups, and the account and profile requests around them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { start, stop, tempRunDir } = require('./support/devServer');
const { WireClient } = require('./support/wireClient');
const keys = require('../lib/keys').load();
const loginToken = require('../lib/loginToken');
const { RECORDS } = require('../lib/netRecords');
const { RESULT_CODE: R } = require('../lib/protocol');

const ROUTE = {
  enter: 'connector.entryHandler.enter',
  ping: 'connector.connectionHandler.ping',
  listMyPlayers: 'data.playerHandler.listMyPlayers',
  createPlayer: 'data.playerHandler.createPlayer',
  loadPlayer: 'data.playerHandler.loadPlayer',
  getFullPlayerData: 'data.playerHandler.getFullPlayerData',
  changePlayerName: 'data.playerHandler.changePlayerName',
  changePlayerGender: 'data.playerHandler.changePlayerGender',
  getSanctionList: 'data.playerHandler.getSanctionList',
  getPlayerOverviewByName: 'data.profileHandler.getPlayerOverviewByName',
  listPlatformBindType: 'data.accountHandler.listPlatformBindType',
  bindLoginPlatform: 'data.accountHandler.bindLoginPlatform',
  loadLoginPlatformBind: 'data.accountHandler.loadLoginPlatformBind',
  getFreeGachaCount: 'data.gachaHandler.getFreeGachaCount',
  grant: 'data.devHandler.grant',
};

function enterBody(uid, password) {
  return { version: 100, token: loginToken.encrypt(keys, `5|${password}|${uid}|${uid}`), os_type: 2, store: 12, push_alarm: 1 };
}

// A record as the client decodes it: "_type" and then its fields in order; empty dates are left out.
function assertShape(json, recordName) {
  const fields = RECORDS[recordName].fields;
  const expected = ['_type', ...fields.filter((f) => f.type !== 'date' || json[f.name] !== undefined).map((f) => f.name)];
  assert.deepStrictEqual(Object.keys(json), expected, recordName);
}

let server;
test.before(async () => {
  server = await start(tempRunDir());
});
test.after(async () => {
  await stop(server.runDir);
  fs.rmSync(server.runDir, { recursive: true, force: true });
});

async function connect() {
  return WireClient.connect(server.connector, keys);
}

test('a new guest walks enter, the empty list, create, load and the snapshot; a second login goes straight to its player', async () => {
  const c = await connect();
  try {
    const entered = await c.request(ROUTE.enter, enterBody(0, ''));
    assert.strictEqual(entered.resultCode, R.OK);
    assert.ok(entered.uid > 0 && entered.pw.length > 0);
    assert.strictEqual(entered.lastPid, 0);
    assert.ok(!Number.isNaN(Date.parse(entered.serverDate)) && !Number.isNaN(Date.parse(entered.lastLoginDate)));

    assert.deepStrictEqual(await c.request(ROUTE.listMyPlayers), { resultCode: R.OK, playerList: [], equipmentList: [] });
    const created = await c.request(ROUTE.createPlayer, { name: '무명의용사', job: 2, gender: 1, hairIdx: 2, faceIdx: 3, colorIdx: 5 });
    assert.strictEqual(created.resultCode, R.OK);
    assertShape(created.player, 'NetPlayerData');
    assert.ok(created.player.reg_date && created.player.last_login_date);
    assert.deepStrictEqual([created.player.name, created.player.job, created.player.gender, created.player.uid], ['무명의용사', 2, 1, entered.uid]);
    assert.deepStrictEqual(created.equipmentList.map((e) => [e._type, e.attr_idx, e.serial_code]), [[13, 101002, created.player.equip_serial_0]]);

    const loaded = await c.request(ROUTE.loadPlayer, { pid: created.player.pid, udid: entered.uid });
    assert.deepStrictEqual(loaded, { resultCode: R.OK, last_login_version: 100, last_save_count: 0 });
    const full = await c.request(ROUTE.getFullPlayerData);
    assert.strictEqual(full.resultCode, R.OK);
    assert.strictEqual(full.player.pid, created.player.pid);
    const emptyLists = ['itemList', 'costumeList', 'tokenList', 'stageClearList', 'questList', 'benefitList', 'battlePassList'];
    emptyLists.push('portraitList', 'borderList', 'monsterCardList', 'collectionList', 'itemAssembleList', 'playHistoryList');
    for (const key of emptyLists) {
      assert.deepStrictEqual(full[key], [], key);
    }
    assert.deepStrictEqual(full.equipmentList, created.equipmentList);
    assert.deepStrictEqual(full.skillList.map((s) => [s._type, s.attr_idx, s.level]), [[45, 1000, 1], [45, 1100, 1]]);
    assertShape(full.dailyQuest, 'NetDailyQuestData');
    assert.strictEqual(full.weeklyQuest._type, 50);

    assert.deepStrictEqual(await c.request(ROUTE.getFreeGachaCount), { freeGachaCountList: [{ first: 1, second: 1 }] }, 'the costume advert draw is free once a day');
    assert.deepStrictEqual(await c.request(ROUTE.listPlatformBindType), { resultCode: R.OK, platformTypeList: [] });
    assert.deepStrictEqual(await c.request(ROUTE.getSanctionList), { resultCode: R.OK, sanctionList: [] });
    c.notify(ROUTE.ping, { value: 10000 });

    const again = await connect();
    try {
      const second = await again.request(ROUTE.enter, enterBody(entered.uid, entered.pw));
      assert.strictEqual(second.resultCode, R.OK);
      assert.deepStrictEqual([second.uid, second.pw, second.lastPid], [entered.uid, entered.pw, created.player.pid]);
      assert.strictEqual(second.lastLoginDate, entered.serverDate, 'the login before this one');
      await new Promise((r) => setTimeout(r, 300));
      assert.ok(c.kicked || c.closed, 'the older connection of the account is closed');
      assert.strictEqual((await again.request(ROUTE.loadPlayer, { pid: second.lastPid, udid: second.uid })).resultCode, R.OK);
      assert.strictEqual((await again.request(ROUTE.getFullPlayerData)).player.pid, created.player.pid);
    } finally {
      again.close();
    }
  } finally {
    c.close();
  }
});

test('requests are refused without a login, a loaded player, a readable token or the right password', async () => {
  const c = await connect();
  const other = await connect();
  try {
    assert.strictEqual((await c.request(ROUTE.listMyPlayers)).resultCode, R.ERR_NO_UID);
    assert.strictEqual((await c.request(ROUTE.createPlayer, { name: 'a', job: 1, gender: 0 })).resultCode, R.ERR_NO_UID);
    assert.strictEqual((await c.request(ROUTE.enter, { ...enterBody(0, ''), token: 'not a token' })).resultCode, R.ERR_INVALID_PARAMETER);
    assert.strictEqual((await c.request(ROUTE.enter, { ...enterBody(0, ''), version: 99 })).resultCode, R.ERR_LOW_VERSION);

    const mine = await c.request(ROUTE.enter, enterBody(0, ''));
    assert.strictEqual((await c.request(ROUTE.getFullPlayerData)).resultCode, R.ERR_DATA_NOT_LOADED);
    for (const bad of [{ job: 4, gender: 0 }, { job: 1, gender: 2 }, { job: 1, gender: 0, name: '' }]) {
      assert.strictEqual((await c.request(ROUTE.createPlayer, { name: '용사', ...bad })).resultCode, R.ERR_INVALID_PARAMETER, JSON.stringify(bad));
    }
    const theirs = await other.request(ROUTE.enter, enterBody(0, ''));
    const theirPlayer = (await other.request(ROUTE.createPlayer, { name: '남의용사', job: 1, gender: 0 })).player;
    assert.strictEqual((await c.request(ROUTE.loadPlayer, { pid: theirPlayer.pid, udid: 0 })).resultCode, R.ERR_NOT_EXIST_PLAYER, "another account's player");

    const third = await connect();
    try {
      assert.strictEqual((await third.request(ROUTE.enter, enterBody(theirs.uid, mine.pw))).resultCode, R.ERR_NOT_EXIST_USER);
    } finally {
      third.close();
    }
  } finally {
    c.close();
    other.close();
  }
});

async function loggedInPlayer(name) {
  const c = await connect();
  const entered = await c.request(ROUTE.enter, enterBody(0, ''));
  const { player } = await c.request(ROUTE.createPlayer, { name: '무명의용사', job: 1, gender: 0 });
  await c.request(ROUTE.loadPlayer, { pid: player.pid, udid: entered.uid });
  if (name) assert.strictEqual((await c.request(ROUTE.changePlayerName, { name })).resultCode, R.OK);
  return { c, entered, player };
}

test('names: the first change is free, later ones cost diamonds; bad and taken names are refused; search finds them', async () => {
  const { c } = await loggedInPlayer();
  const { c: other } = await loggedInPlayer('검색대상');
  try {
    assert.deepStrictEqual(await c.request(ROUTE.changePlayerName, { name: '첫이름' }), { resultCode: R.OK, name: '첫이름', updatedDiamond: 0 });
    assert.strictEqual((await c.request(ROUTE.changePlayerName, { name: '둘째이름' })).resultCode, R.ERR_NO_DIAMOND);
    assert.strictEqual((await c.request(ROUTE.grant, { rewards: [{ type: 3, idx: 0, amount: 300 }] })).resultCode, R.OK);
    assert.deepStrictEqual(await c.push('dataRefresh'), { route: 'jsonPush', PKT: 'dataRefresh' });
    assert.deepStrictEqual(await c.request(ROUTE.changePlayerName, { name: '둘째이름' }), { resultCode: R.OK, name: '둘째이름', updatedDiamond: 50 });
    for (const bad of ['가', '아홉글자가넘는이름', '   ', 'ㄱㄴ', '바보왕', 12]) {
      assert.strictEqual((await c.request(ROUTE.changePlayerName, { name: bad })).resultCode, R.ERR_INVALID_PARAMETER, String(bad));
    }
    assert.strictEqual((await c.request(ROUTE.changePlayerName, { name: '검색대상' })).resultCode, R.ERR_DUPLICATE);
    assert.deepStrictEqual(await c.request(ROUTE.changePlayerGender, { gender: 1 }), { resultCode: R.OK, gender: 1 });

    const found = await c.request(ROUTE.getPlayerOverviewByName, { targetName: '검색', page: 1, countPerPage: 4 });
    assert.deepStrictEqual([found.resultCode, found.page, found.countPerPage, found.totalCount], [R.OK, 1, 4, 1]);
    assertShape(found.overviewList[0], 'NetPlayerOverviewData');
    assert.strictEqual(found.overviewList[0].name, '검색대상');
    const none = await c.request(ROUTE.getPlayerOverviewByName, { targetName: '%', page: 1, countPerPage: 4 });
    assert.deepStrictEqual([none.overviewList, none.totalCount], [[], 0], 'the text is matched literally');
  } finally {
    c.close();
    other.close();
  }
});

test('a game-service login binds to an account once it proves its user, and finds that account later', async () => {
  const { c, entered } = await loggedInPlayer();
  try {
    const bad = await c.request(ROUTE.bindLoginPlatform, { platformType: 7, platformToken: 'forged', platformUserId: 'g-1' });
    assert.strictEqual(bad.resultCode, R.ERR_INVALID_PLATFORM_TOKEN);
    const refused = await c.push('platformBindFinish');
    assert.deepStrictEqual([refused.resultCode, refused.platformType], [R.ERR_INVALID_PLATFORM_TOKEN, 0]);

    const login = { platformType: 7, platformToken: 'dev-auth:g-1', platformUserId: 'g-1' };
    assert.deepStrictEqual(await c.request(ROUTE.bindLoginPlatform, login), { resultCode: R.OK, platformType: 7 });
    assert.deepStrictEqual(await c.push('platformBindFinish'), { route: 'jsonPush', PKT: 'platformBindFinish', resultCode: R.OK, platformType: 7 });
    assert.deepStrictEqual(await c.request(ROUTE.listPlatformBindType), { resultCode: R.OK, platformTypeList: [7] });

    const device = await connect();
    try {
      const find = (body) => device.request(ROUTE.loadLoginPlatformBind, body);
      assert.deepStrictEqual(await find(login), { resultCode: R.OK, bindUid: entered.uid, guestPlatformId: entered.pw });
      assert.strictEqual((await find({ ...login, platformToken: 'dev-auth:g-2' })).resultCode, R.ERR_INVALID_PLATFORM_TOKEN);
      assert.strictEqual((await find({ ...login, platformToken: 'dev-auth:g-2', platformUserId: 'g-2' })).resultCode, R.ERR_NOT_EXIST);
      await device.request(ROUTE.enter, enterBody(0, ''));
      assert.strictEqual((await device.request(ROUTE.bindLoginPlatform, login)).resultCode, R.ERR_ALREADY_EXIST, "another account's login");
    } finally {
      device.close();
    }
  } finally {
    c.close();
  }
});
