// The arena, raid rooms and the town world over the wire with several players at once: ranks that results move,
// a raid room started with one seed for all, other players entering, moving and leaving the town, and which
// players each push reaches.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { start, stop, tempRunDir } = require('./support/devServer');
const { newPlayer, relogin, setPlayer, pause, unclaimedPushes } = require('./support/players');
const { RECORDS } = require('../lib/netRecords');
const { R } = require('../lib/social/codes');

const A = (name) => `center.arenaHandler.${name}`;
const ROOM = (name) => `room.roomHandler.${name}`;
const W = (name) => `room.worldHandler.${name}`;

let server;
test.before(async () => {
  server = await start(tempRunDir());
});
test.after(async () => {
  await stop(server.runDir);
  fs.rmSync(server.runDir, { recursive: true, force: true });
});

const players = [];
async function player(name) {
  const p = await newPlayer(server.connector, name);
  players.push(p);
  return p;
}
test.afterEach(() => {
  while (players.length) players.pop().c.close();
});

function assertRecord(json, recordName) {
  const fields = RECORDS[recordName].fields.filter((f) => f.type !== 'date' || json[f.name] !== undefined).map((f) => f.name);
  assert.deepStrictEqual(Object.keys(json), RECORDS[recordName].kind === null ? fields : ['_type', ...fields], recordName);
}

const rankOf = async (p) => (await p.c.request(A('getMyArenaRankingAndScore'))).ranking;

test('an arena result against an offered opponent moves both ranks, is paid for and joins both histories', async () => {
  const first = await player('먼저온이');
  const second = await player('도전자');
  assert.deepStrictEqual([await rankOf(first), await rankOf(second)], [1, 2], 'equal scores: the earlier entrant first');

  const offered = await second.c.request(A('getArenaTargetList'));
  assert.deepStrictEqual([offered.rankingList, offered.scoreList, offered.battlePointList], [[1], [1000], [0]]);
  const target = offered.playerSnapshotList[0];
  assertRecord(target, 'NetPlayerSnapshotData');
  assert.deepStrictEqual([target.pid, target.name, target.equip_list], [first.pid, '먼저온이', '[0,101001]'], 'a copy of the stored player');

  const win = { targetPid: first.pid, winFlag: 1, arenaBattleCount: 1, myBattlePoint: 1234 };
  assert.strictEqual((await second.c.request(A('submitArenaBattleResult'), { ...win, targetPid: second.pid })).resultCode, R.ERR_WRONG_TARGET, 'not offered');
  const result = await second.c.request(A('submitArenaBattleResult'), win);
  assertRecord(result.arenaRankData, 'NetArenaRankData');
  assert.deepStrictEqual(
    [result.resultCode, result.updatedRanking, result.updatedDiamond, result.arenaRankData.score, result.arenaRankData.battle_point],
    [R.OK, 1, 0, 1020, 1234],
  );
  assert.deepStrictEqual([await rankOf(second), await rankOf(first)], [1, 2], 'both ranks moved');
  assert.strictEqual((await second.c.request(A('submitArenaBattleResult'), win)).resultCode, R.ERR_WRONG_TARGET, 'one result per offer');

  const ranking = await first.c.request(A('getArenaRankList'), { page: 1, countPerPage: 10 });
  assert.deepStrictEqual([ranking.list.map((r) => [r.pid, r.score]), ranking.page, ranking.totalPage], [[[second.pid, 1020], [first.pid, 980]], 1, 1]);
  for (const p of [first, second]) {
    const history = await p.c.request('connector.arenaHistoryHandler.getArenaHistoryList');
    assert.deepStrictEqual(history.list.map((h) => [h.attacker_pid, h.defender_pid, h.win_flag, h.attacker_score, h.defender_score]), [[second.pid, first.pid, 1, 1020, 980]], p.name);
    assertRecord(history.list[0], 'NetArenaHistoryData');
  }

  // The first two battles of a day are free, the third costs 20 diamonds.
  await second.c.request(A('getArenaTargetList'));
  assert.strictEqual((await second.c.request(A('submitArenaBattleResult'), { ...win, winFlag: 0, arenaBattleCount: 2 })).updatedDiamond, 0);
  await second.c.request(A('getArenaTargetList'));
  assert.strictEqual((await second.c.request(A('submitArenaBattleResult'), { ...win, arenaBattleCount: 3 })).resultCode, R.ERR_NO_DIAMOND);
  await second.c.request('data.devHandler.grant', { rewards: [{ type: 3, idx: 0, amount: 25 }] });
  assert.strictEqual((await second.c.request(A('submitArenaBattleResult'), { ...win, arenaBattleCount: 3 })).updatedDiamond, 5);
  assert.strictEqual((await second.c.request('data.playerHandler.getFullPlayerData')).player.today_arena_battle_count, 3);
});

async function roomOfTwo(raidAttrIdx, level) {
  const leader = await player('방장');
  const member = await player('파티원');
  const bystander = await player('구경꾼');
  for (const p of [leader, member]) setPlayer(server.runDir, p.pid, { level });
  const made = await leader.c.request('data.gameHandler.createRaidRoom', { raidAttrIdx, password: '1234', title: '같이 가요' });
  assert.deepStrictEqual(made, { resultCode: R.OK, newRoomId: made.newRoomId, password: '1234', serverId: 'room-server-1' });
  const enter = { roomId: made.newRoomId, roomServerId: made.serverId, password: made.password };
  const mine = await leader.c.request(ROOM('enterRaidRoom'), enter);
  assert.deepStrictEqual([mine.leaderPid, mine.playerInfoList.map((p) => p.pid), mine.title, mine.raidAttrIdx], [leader.pid, [leader.pid], '같이 가요', raidAttrIdx]);
  return { leader, member, bystander, made, enter };
}

test('a raid room of two is entered, readied and started with one seed for both, and waits again when both finish', async () => {
  const { leader, member, bystander, made, enter } = await roomOfTwo(1, 10);
  assert.strictEqual((await member.c.request(ROOM('enterRaidRoom'), { ...enter, password: '' })).resultCode, R.ERR_NO_PERMISSION, 'a locked room');
  const listed = await bystander.c.request('center.raidInfoHandler.getRaidInfoList', { page: 1, countPerPage: 20 });
  assert.deepStrictEqual(listed.list.map((r) => [r.roomId, r.playerCount, r.leaderName, r.locked]), [[made.newRoomId, 1, '방장', 1]]);
  assertRecord(listed.list[0], 'NetRaidInfo');

  const joined = await member.c.request(ROOM('enterRaidRoom'), enter);
  assert.deepStrictEqual(joined.playerInfoList.map((p) => p.pid), [leader.pid, member.pid]);
  assertRecord(joined.playerInfoList[1], 'NetGamePlayerInfo');
  assert.strictEqual((await leader.c.push('playerEnter', 1000)).playerData.pid, member.pid);

  leader.c.notify(ROOM('startRoomGame'));
  assert.deepStrictEqual(await unclaimedPushes(member.c, 200), [], 'a start before the others are ready does nothing');
  member.c.notify(ROOM('readyRoomGame'), { flag: 1 });
  for (const p of [leader, member]) assert.deepStrictEqual(await p.c.push('playerReady', 1000), { route: 'jsonPush', PKT: 'playerReady', pid: member.pid, ready: 1 });

  member.c.notify(ROOM('startRoomGame'));
  leader.c.notify(ROOM('startRoomGame'));
  const prepared = [await leader.c.push('raidPrepare', 1000), await member.c.push('raidPrepare', 1000)];
  assert.strictEqual(prepared[0].randomSeed, prepared[1].randomSeed, 'one seed for the room');
  assert.ok(Number.isSafeInteger(prepared[0].randomSeed) && prepared[0].randomSeed > 0);
  assert.deepStrictEqual(prepared.map((p) => [p.raidAttrIdx, p.playerInfoList.map((i) => i.pid)]), [[1, [member.pid]], [1, [leader.pid]]], 'each gets the others');
  assert.strictEqual((await bystander.c.request(ROOM('enterRaidRoom'), enter)).resultCode, R.ERR_DENY, 'under way');

  leader.c.notify(ROOM('readyRoomGame'), { flag: 1 });
  assert.deepStrictEqual(await unclaimedPushes(member.c, 100), [], 'the raid waits for every battle');
  member.c.notify(ROOM('readyRoomGame'), { flag: 1 });
  for (const p of [leader, member]) assert.strictEqual((await p.c.push('raidStart', 1000)).PKT, 'raidStart');

  const seed = prepared[0].randomSeed;
  leader.c.notify(ROOM('finishRaid'), { authValue: seed + 1, clearFlag: 1 });
  member.c.notify(ROOM('finishRaid'), { authValue: seed, clearFlag: 1 });
  const reward = await member.c.push('raidClearReward', 1000);
  assert.deepStrictEqual(reward.insertedObjects.map((o) => [o._type, o.attr_idx, o.amount]), [[13, 601, 5]]);
  assert.deepStrictEqual(reward.updatedPlayerProperties, [{ first: 7, second: '10000' }]);
  leader.c.notify(ROOM('finishRaid'), { authValue: seed, clearFlag: 0 });
  for (const p of [leader, member]) {
    const state = await p.c.push('raidRoomState', 1000);
    assert.deepStrictEqual([state.leaderPid, state.playerInfoList.map((i) => [i.pid, i.ready]), state.password], [leader.pid, [[leader.pid, 0], [member.pid, 0]], '1234']);
  }
  assert.strictEqual((await member.c.request('data.playerHandler.getFullPlayerData')).player.today_raid_count, 1);
  for (const p of [leader, member, bystander]) assert.deepStrictEqual(await unclaimedPushes(p.c, p === leader ? 200 : 0), [], `${p.name}: no other push`);
});

test('a member who leaves or drops out of a raid room is taken out and the leadership moves on', async () => {
  const { leader, member, bystander, enter } = await roomOfTwo(2, 20);
  assert.strictEqual((await bystander.c.request('data.gameHandler.createRaidRoom', { raidAttrIdx: 2, password: '', title: '' })).resultCode, R.ERR_NOT_ENOUGH, 'below the level');
  assert.strictEqual((await bystander.c.request('data.gameHandler.createRaidRoom', { raidAttrIdx: 9, password: '', title: '' })).resultCode, R.ERR_INVALID_PARAMETER);
  await member.c.request(ROOM('enterRaidRoom'), enter);
  await leader.c.push('playerEnter', 1000);

  leader.c.close();
  assert.deepStrictEqual(await member.c.push('playerLeave', 2000), { route: 'jsonPush', PKT: 'playerLeave', pid: leader.pid, leaderPid: member.pid });
  member.c.notify(ROOM('changeRoomPassword'), { password: '' });
  assert.strictEqual((await member.c.push('passwordChange', 1000)).password, '', 'the new leader sets the password');
  const back = await relogin(server.connector, leader);
  players.push(back);
  const reentered = await back.c.request(ROOM('enterRaidRoom'), { ...enter, password: '' });
  assert.deepStrictEqual([reentered.leaderPid, reentered.playerInfoList.map((p) => p.pid)], [member.pid, [member.pid, leader.pid]]);
  await member.c.push('playerEnter', 1000);
  member.c.notify(ROOM('leaveRoom'));
  assert.deepStrictEqual((await back.c.push('playerLeave', 1000)).leaderPid, leader.pid);
});

test('the town shows a second player entering, moving, changing its look and leaving to the players of its channel only', async () => {
  const resident = await player('주민');
  const visitor = await player('방문객');
  const elsewhere = await player('딴채널');
  assert.deepStrictEqual(await resident.c.request(W('enterWorld'), { worldIdx: 1, channelIndex: 1, position: 100 }), { resultCode: R.OK, channelName: 'world_1', channelIndex: 1 });
  assert.deepStrictEqual(await elsewhere.c.request(W('enterWorld'), { worldIdx: 1, channelIndex: 2, position: 100 }), { resultCode: R.OK, channelName: 'world_1', channelIndex: 2 });
  assert.strictEqual((await visitor.c.request(W('enterWorld'), { worldIdx: 7, channelIndex: 1, position: 0 })).resultCode, R.ERR_INVALID_PARAMETER);
  assert.strictEqual((await visitor.c.request(W('movePlayer'), { position: 5, moveType: 1 })).resultCode, R.ERR_NOT_EXIST, 'not in a world');

  await visitor.c.request(W('enterWorld'), { worldIdx: 1, channelIndex: 1, position: 300 });
  const arrived = await resident.c.push('playerEnter', 1000);
  assertRecord(arrived.playerData, 'NetGamePlayerInfo');
  assert.deepStrictEqual([arrived.playerData.pid, arrived.playerData.name, arrived.playerData.position], [visitor.pid, '방문객', 300]);
  assert.deepStrictEqual([(await visitor.c.push('playerEnter', 1000)).playerData.pid], [resident.pid], 'the newcomer sees who is there');

  assert.deepStrictEqual(await visitor.c.request(W('movePlayer'), { position: 800, moveType: 1 }), { resultCode: R.OK });
  assert.deepStrictEqual(await resident.c.push('playerMove', 1000), { route: 'jsonPush', PKT: 'playerMove', pid: visitor.pid, oldPosition: 300, newPosition: 800, moveType: 1 });
  assert.deepStrictEqual(await visitor.c.request(W('updatePlayerShape')), { resultCode: R.OK });
  assert.strictEqual((await resident.c.push('playerUpdate', 1000)).playerData.position, 800);

  resident.c.notify('chat.chatHandler.chat', { channelName: 'world_1', channelIndex: 1, message: '마을 인사' });
  assert.deepStrictEqual([(await visitor.c.push('chat', 1000)).chatInfo.type], [3], 'the town chat of the channel');
  await resident.c.push('chat', 1000);

  visitor.c.notify(W('leaveWorld'));
  assert.deepStrictEqual(await resident.c.push('playerLeave', 1000), { route: 'jsonPush', PKT: 'playerLeave', pid: visitor.pid, leaderPid: 0 });
  const list = await elsewhere.c.request('center.worldServiceHandler.getWorldList');
  assert.deepStrictEqual(list.list.map((w) => [w.worldIdx, w.channelIndex, w.playerCount, w.playerMax]), [[1, 1, 1, 100], [1, 2, 1, 100]]);

  await visitor.c.request(W('enterWorld'), { worldIdx: 1, channelIndex: 1, position: 50 });
  await resident.c.push('playerEnter', 1000);
  await visitor.c.push('playerEnter', 1000);
  visitor.c.close();
  assert.strictEqual((await resident.c.push('playerLeave', 2000)).pid, visitor.pid, 'a lost connection leaves the town');
  for (const p of [resident, elsewhere]) assert.deepStrictEqual(await unclaimedPushes(p.c, 0), [], `${p.name}: no other push`);
  await pause(0);
});
