// Guilds, friends, chat and guest books over the wire with several players at once: what each request answers,
// which players its pushes reach, and the refusals.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { start, stop, tempRunDir } = require('./support/devServer');
const { WireClient } = require('./support/wireClient');
const { newPlayer, unclaimedPushes, enterBody } = require('./support/players');
const { RECORDS } = require('../lib/netRecords');
const keys = require('../lib/keys').load();
const { R } = require('../lib/social/codes');

const G = (name) => `guild.guildHandler.${name}`;
const F = (name) => `data.friendHandler.${name}`;
const C = (name) => `chat.chatHandler.${name}`;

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

async function diamonds(p, amount) {
  assert.strictEqual((await p.c.request('data.devHandler.grant', { rewards: [{ type: 3, idx: 0, amount }] })).resultCode, R.OK);
  await p.c.push('dataRefresh');
}

function assertRecord(json, recordName) {
  const fields = RECORDS[recordName].fields.filter((f) => f.type !== 'date' || json[f.name] !== undefined).map((f) => f.name);
  assert.deepStrictEqual(Object.keys(json), RECORDS[recordName].kind === null ? fields : ['_type', ...fields], recordName);
}

test('a guild made by one player is joined by another, answers an applicant, appoints, bans and changes hands', async () => {
  const master = await player('길드장');
  const joiner = await player('자유가입');
  const applicant = await player('신청자');
  const bystander = await player('구경꾼');

  const create = { name: '용사단', mark: 1, joinType: 0 };
  assert.strictEqual((await master.c.request(G('createGuild'), create)).resultCode, R.ERR_NO_DIAMOND, 'the price is 300 diamonds');
  await diamonds(master, 1000);
  const made = await master.c.request(G('createGuild'), create);
  assert.deepStrictEqual(made, {
    resultCode: R.OK,
    guildId: made.guildId,
    guildName: '용사단',
    guildMark: 1,
    updatedPlayerProperties: [{ first: 6, second: '700' }, { first: 3, second: String(made.guildId) }, { first: 2, second: '용사단' }, { first: 4, second: '1' }],
  });
  await diamonds(bystander, 1000);
  assert.strictEqual((await bystander.c.request(G('createGuild'), create)).resultCode, R.ERR_DUPLICATE);

  const joinable = await joiner.c.request(G('getJoinableGuildList'), { count: 10 });
  assert.deepStrictEqual(joinable.guildList.map((g) => [g.guild_id, g.name, g.member_num, g.master_name]), [[made.guildId, '용사단', 1, '길드장']]);
  assertRecord(joinable.guildList[0], 'NetGuildData');
  const join = { guildId: made.guildId, invitationJoin: 0, applicationJoinMessage: '' };
  assert.deepStrictEqual(await joiner.c.request(G('joinGuild'), join), { resultCode: R.OK, joinResult: 0, guildId: made.guildId, guildName: '용사단', guildMark: 1 });
  const data = await joiner.c.request(G('getGuildData'), { guildId: made.guildId });
  assert.strictEqual(data.guild.member_num, 2);
  assert.deepStrictEqual(data.guildPlayers.map((p) => [p.name, p.guild_role, p.guild_id]), [['길드장', 99, made.guildId], ['자유가입', 0, made.guildId]]);
  assert.strictEqual((await joiner.c.request('data.playerHandler.getFullPlayerData')).player.guild_name, '용사단', 'the snapshot names the guild');

  const info = { mark: 2, greet_message: '어서 오세요', join_type: 1 };
  assert.strictEqual((await joiner.c.request(G('updateGuildInfo'), info)).resultCode, R.ERR_NO_PERMISSION_TO_GUILD, 'a member');
  const updated = await master.c.request(G('updateGuildInfo'), info);
  assert.deepStrictEqual([updated.guild.mark, updated.guild.greet_message, updated.guild.join_type], [2, '어서 오세요', 1]);

  assert.strictEqual((await applicant.c.request(G('joinGuild'), { ...join, applicationJoinMessage: '받아 주세요' })).joinResult, 1, 'applied');
  assert.strictEqual((await applicant.c.request(G('joinGuild'), join)).resultCode, R.ERR_ALREADY_APPLIED_TO_GUILD);
  const board = await master.c.request(G('getGuildBoardList'), { last_serial_code: '0', count: 20 });
  const application = board.guildBoardList.find((b) => b.type === 7);
  assert.deepStrictEqual([application.pid, application.name], [applicant.pid, '신청자'], 'the application is a board post of the applicant');

  const answered = await master.c.request(G('answerApplicant'), { targetPid: applicant.pid, answer: 1 });
  assert.deepStrictEqual([answered.resultCode, answered.guild.member_num, answered.targetPlayerOverview.guild_id, answered.playerOverview.pid], [R.OK, 3, made.guildId, master.pid]);
  const accepted = await applicant.c.push('applyResultFromGuild', 1000);
  assert.deepStrictEqual([accepted.guild.guild_id, accepted.playerOverview.pid, accepted.playerOverview.guild_role], [made.guildId, applicant.pid, 0]);
  assert.strictEqual((await master.c.request(G('answerApplicant'), { targetPid: applicant.pid, answer: 1 })).resultCode, R.ERR_ALREADY_JOINED_GUILD, 'answered before');

  const appointed = await master.c.request(G('appointGuildRole'), { targetPid: joiner.pid, targetRole: 1 });
  assert.deepStrictEqual([appointed.targetPlayerOverview.guild_role, appointed.playerOverview.guild_role], [1, 99]);
  for (const [body, code, why] of [
    [{ targetPid: applicant.pid, targetRole: 99 }, R.ERR_NO_PERMISSION_TO_GUILD, 'a sub-master hands nothing over'],
    [{ targetPid: master.pid, targetRole: 0 }, R.ERR_NO_PERMISSION_TO_GUILD, 'a sub-master does not reach the master'],
    [{ targetPid: bystander.pid, targetRole: 1 }, R.ERR_NOT_FOUND_GUILD_PLAYER, 'not a member'],
    [{ targetPid: applicant.pid, targetRole: 5 }, R.ERR_INVALID_PARAMETER, 'no such role'],
  ]) {
    assert.strictEqual((await joiner.c.request(G('appointGuildRole'), body)).resultCode, code, why);
  }

  const banned = await joiner.c.request(G('banGuildPlayer'), { targetPid: applicant.pid });
  assert.deepStrictEqual([banned.resultCode, banned.guild.member_num, banned.targetPlayerOverview.guild_id], [R.OK, 2, 0]);
  assert.strictEqual((await applicant.c.push('banResultFromGuild', 1000)).guild.guild_id, made.guildId);
  assert.strictEqual((await applicant.c.request(G('getGuildBoardList'), { last_serial_code: '0', count: 5 })).resultCode, R.ERR_NO_GUILD_JOINED_USER);

  assert.strictEqual((await master.c.request(G('leaveGuild'))).resultCode, R.ERR_CANNOT_LEAVE_GUILD_MASTER);
  const handed = await master.c.request(G('appointGuildRole'), { targetPid: joiner.pid, targetRole: 99 });
  assert.deepStrictEqual([handed.targetPlayerOverview.guild_role, handed.playerOverview.guild_role, handed.guild.master_pid], [99, 0, joiner.pid]);
  assert.deepStrictEqual(await master.c.request(G('leaveGuild')), { resultCode: R.OK, guildId: made.guildId, guildName: '용사단' });
  assert.strictEqual((await joiner.c.request(G('leaveGuild'))).resultCode, R.OK, 'the last member disbands the guild');
  assert.strictEqual((await bystander.c.request(G('searchGuildByName'), { guildName: '용사단' })).resultCode, R.ERR_GUILD_IS_NOT_EXIST);
  assert.strictEqual((await joiner.c.request('data.playerHandler.getFullPlayerData')).player.guild_id, 0);

  for (const p of [master, joiner, bystander]) assert.deepStrictEqual(await unclaimedPushes(p.c, 0), [], `${p.name} got no guild push`);
  assert.deepStrictEqual(await unclaimedPushes(applicant.c, 0), []);
});

test('guild board posts keep their text as sent and unsigned serial codes beyond the signed range', async () => {
  const master = await player('게시판장');
  const outsider = await player('외부인');
  await diamonds(master, 300);
  const made = await master.c.request(G('createGuild'), { name: '게시판', mark: 3, joinType: 0 });
  const text = '안녕 "인용" \\ <color=red>빨강</color>';
  const added = await master.c.request(G('addGuildBoard'), { message: text, type: 1 });
  assertRecord(added.guildBoardData, 'NetGuildBoardData');
  assert.deepStrictEqual(JSON.parse(added.guildBoardData.message), { message: text });
  const serial = BigInt(added.guildBoardData.serial_code);
  assert.ok(serial > 2n ** 63n && serial < 2n ** 64n, `serial ${serial}`);

  const newest = await master.c.request(G('getGuildBoardList'), { last_serial_code: '0', count: 20 });
  assert.deepStrictEqual(newest.guildBoardList.map((b) => b.type), [2, 1], 'the creation post, then the message, oldest first');
  const older = await master.c.request(G('getGuildBoardList'), { last_serial_code: added.guildBoardData.serial_code, count: 20 });
  assert.deepStrictEqual(older.guildBoardList.map((b) => b.type), [2], 'posts before the given one');

  for (const bad of ['-1', '18446744073709551616', '1e3', ' 1', '', 5, null]) {
    assert.strictEqual((await master.c.request(G('removeGuildBoard'), { serial_code: bad })).resultCode, R.ERR_INVALID_PARAMETER, JSON.stringify(bad));
  }
  assert.strictEqual((await master.c.request(G('removeGuildBoard'), { serial_code: '18446744073709551615' })).resultCode, R.ERR_NO_GUILD_BOARD);
  assert.strictEqual((await outsider.c.request(G('removeGuildBoard'), { serial_code: added.guildBoardData.serial_code })).resultCode, R.ERR_NO_GUILD_JOINED_USER);
  assert.deepStrictEqual(await master.c.request(G('removeGuildBoard'), { serial_code: added.guildBoardData.serial_code }), {
    resultCode: R.OK,
    serial_code: added.guildBoardData.serial_code,
  });
  assert.strictEqual((await master.c.request(G('removeGuildBoard'), { serial_code: added.guildBoardData.serial_code })).resultCode, R.ERR_NO_GUILD_BOARD);
  assert.strictEqual((await master.c.request(G('addGuildBoard'), { message: '공지', type: 2 })).resultCode, R.ERR_INVALID_PARAMETER, 'members post text only');
  assert.strictEqual((await master.c.request(G('getGuildData'), { guildId: made.guildId + 100 })).resultCode, R.ERR_GUILD_IS_NOT_EXIST);
});

test('a friend request is accepted, greeted, listed online and ended, each side told by a push', async () => {
  const asker = await player('친구요청');
  const friend = await player('친구수락');
  const bystander = await player('옆사람');

  const asked = await asker.c.request(F('requestFriend'), { friendPid: friend.pid });
  assertRecord(asked.friend, 'NetFriendData');
  assert.deepStrictEqual([asked.resultCode, asked.friend.pid, asked.friend.friend_pid, asked.friend.state], [R.OK, friend.pid, asker.pid, 2], "the requested player's side");
  assert.deepStrictEqual(await friend.c.push('friendRequested', 1000), { route: 'jsonPush', PKT: 'friendRequested', name: '친구요청', pid: asker.pid });
  for (const [pid, code] of [[friend.pid, R.ERR_ALREADY_EXIST], [asker.pid, R.ERR_CANNT_FRIEND_MYSELF], [friend.pid + 1000, R.ERR_NOT_EXIST_PLAYER], ['x', R.ERR_INVALID_PARAMETER]]) {
    assert.strictEqual((await asker.c.request(F('requestFriend'), { friendPid: pid })).resultCode, code, String(pid));
  }
  const pending = await friend.c.request(F('listFriend'));
  assert.deepStrictEqual(pending.friendList.map((f) => [f.friend_pid, f.state]), [[asker.pid, 2]]);
  assert.deepStrictEqual(pending.friendOverviewList.map((o) => o.name), ['친구요청']);

  const accepted = await friend.c.request(F('requestFriend'), { friendPid: asker.pid });
  assert.deepStrictEqual([accepted.friend.pid, accepted.friend.friend_pid, accepted.friend.state], [friend.pid, asker.pid, 3], "the accepting player's side");
  assert.deepStrictEqual(await asker.c.push('friendAccepted', 1000), { route: 'jsonPush', PKT: 'friendAccepted', name: '친구수락', pid: friend.pid });
  assert.strictEqual((await asker.c.request(F('requestFriend'), { friendPid: friend.pid })).resultCode, R.ERR_ALREADY_FRIEND);
  const listed = await asker.c.request(F('listFriend'));
  assert.deepStrictEqual([listed.friendList.map((f) => f.state), listed.onlinePidList], [[3], [friend.pid]]);

  const greeted = await asker.c.request(F('greetFriends'));
  assert.deepStrictEqual(greeted, { resultCode: R.OK, insertedObjects: [], updatedObjects: [], updatedPlayerProperties: [{ first: 10, second: '10' }] });
  assert.strictEqual((await asker.c.request(F('greetFriends'))).resultCode, R.ERR_NO_TARGET, 'once a day');
  assert.ok((await asker.c.request(F('listFriend'))).friendList[0].last_greet_date);

  const ended = await friend.c.request(F('rejectFriend'), { friendPid: asker.pid });
  assert.deepStrictEqual([ended.resultCode, ended.friend.friend_pid, ended.friend.state], [R.OK, asker.pid, 3]);
  assert.strictEqual((await asker.c.push('friendRejected', 1000)).pid, friend.pid);
  assert.strictEqual((await friend.c.request(F('rejectFriend'), { friendPid: asker.pid })).resultCode, R.ERR_NOT_EXIST_FRIEND_REQUEST);
  assert.deepStrictEqual((await asker.c.request(F('listFriend'))).friendList, []);
  assert.deepStrictEqual(await unclaimedPushes(bystander.c), [], 'nothing reaches a third player');
});

test('a channel line reaches every member of that channel only, a whisper its partner only, and both stay as sent', async () => {
  const speaker = await player('말하는이');
  const listener = await player('듣는이');
  const global = await player('세계인');

  const entered = await speaker.c.request(C('enterChatChannel'), { channelName: 'KR', channelIndex: 0 });
  assert.deepStrictEqual(entered, { resultCode: R.OK, channelName: 'kr_1', channelIndex: 1 }, 'the table channel and its first instance');
  assert.deepStrictEqual(await listener.c.request(C('enterChatChannel'), { channelName: 'kr_1', channelIndex: 1 }), entered);
  assert.deepStrictEqual(await global.c.request(C('enterChatChannel'), { channelName: 'GL', channelIndex: 0 }), { resultCode: R.OK, channelName: 'global_1', channelIndex: 1 });
  assert.strictEqual((await global.c.request(C('enterChatChannel'), { channelName: 'guild', channelIndex: 0 })).resultCode, R.ERR_NOT_EXIST);

  const text = '<b>굵게</b> "따옴표" \\n';
  speaker.c.notify(C('chat'), { channelName: 'kr_1', channelIndex: 1, message: text });
  const heard = await listener.c.push('chat', 1000);
  assertRecord(heard.chatInfo, 'NetChatInfo');
  assert.deepStrictEqual([heard.chatInfo.message, heard.chatInfo.pid, heard.chatInfo.name, heard.chatInfo.type, heard.chatInfo.sequenceId], [text, speaker.pid, '말하는이', 0, 1]);
  assert.deepStrictEqual((await speaker.c.push('chat', 1000)).chatInfo, heard.chatInfo, 'the sender sees its line when the push comes');
  global.c.notify(C('chat'), { channelName: 'global_1', channelIndex: 1, message: '세계' });
  const elsewhere = (await global.c.push('chat', 1000)).chatInfo;
  assert.ok(elsewhere.sequenceId > heard.chatInfo.sequenceId, 'one sequence for all channels: the client files national and global lines together');
  // A request after a notify on the same connection reaches the chat server after it.
  global.c.notify(C('chat'), { channelName: 'kr_1', channelIndex: 1, message: '끼어들기' });
  assert.deepStrictEqual((await global.c.request(C('getChatHistory'), { channelName: 'kr_1', channelIndex: 1, lastSequenceId: 0 })).chatList, [], 'only members read it');

  const history = await listener.c.request(C('getChatHistory'), { channelName: 'kr_1', channelIndex: 1, lastSequenceId: 0 });
  assert.deepStrictEqual(history.chatList, [heard.chatInfo], 'a line of a non-member is dropped');
  assert.deepStrictEqual((await listener.c.request(C('getChatHistory'), { channelName: 'kr_1', channelIndex: 1, lastSequenceId: 1 })).chatList, []);

  assert.deepStrictEqual(await speaker.c.request(C('whisperChat'), { targetPid: listener.pid, portraitIdx: 1, message: '몰래' }), { resultCode: R.OK, targetName: '듣는이' });
  const whisper = await listener.c.push('chat', 1000);
  assert.deepStrictEqual([whisper.chatInfo.type, whisper.chatInfo.pid, whisper.chatInfo.name, whisper.chatInfo.message], [2, speaker.pid, '말하는이', '몰래']);

  speaker.c.notify(C('leaveChatChannel'), { channelName: 'kr_1', channelIndex: 1 });
  assert.deepStrictEqual((await speaker.c.request(C('getChatHistory'), { channelName: 'kr_1', channelIndex: 1, lastSequenceId: 0 })).chatList, [], 'left');
  listener.c.notify(C('chat'), { channelName: 'kr_1', channelIndex: 1, message: '남은 사람' });
  assert.strictEqual((await listener.c.push('chat', 1000)).chatInfo.message, '남은 사람');

  const away = await player('자리비움');
  away.c.close();
  await new Promise((r) => setTimeout(r, 200));
  for (const [body, code] of [
    [{ targetPid: away.pid, portraitIdx: 1, message: '있니' }, R.ERR_NOT_ONLINE],
    [{ targetPid: away.pid + 1000, portraitIdx: 1, message: '누구' }, R.ERR_NOT_EXIST_PLAYER],
    [{ targetPid: speaker.pid, portraitIdx: 1, message: '나' }, R.ERR_INVALID_PARAMETER],
    [{ targetPid: listener.pid, portraitIdx: 1, message: '' }, R.ERR_INVALID_PARAMETER],
    [{ targetPid: listener.pid, portraitIdx: 1, message: '가'.repeat(201) }, R.ERR_INVALID_PARAMETER],
  ]) {
    assert.strictEqual((await speaker.c.request(C('whisperChat'), body)).resultCode, code, JSON.stringify(body).slice(0, 60));
  }
  for (const p of [speaker, listener, global]) assert.deepStrictEqual(await unclaimedPushes(p.c, p === speaker ? 300 : 0), [], p.name);
});

test("a guest book keeps other players' messages as sent; likes count once a day", async () => {
  const owner = await player('방명록주인');
  const guest = await player('손님');
  const B = (name) => `data.guestBookHandler.${name}`;
  assert.deepStrictEqual(await guest.c.request(B('writeGuestBook'), { targetPid: owner.pid, message: '다녀감 <i>' }), { resultCode: R.OK });
  assert.deepStrictEqual(await guest.c.request(B('writeGuestBook'), { targetPid: owner.pid, message: '또 옴' }), { resultCode: R.OK });
  const page = await owner.c.request(B('listGuestBook'), { targetPid: owner.pid, page: 1 });
  assert.deepStrictEqual(
    page.guestBookList.map((e) => [e._type, e.pid, e.guest_pid, e.guest_name, e.message]),
    [[24, owner.pid, guest.pid, '손님', '또 옴'], [24, owner.pid, guest.pid, '손님', '다녀감 <i>']],
  );
  assert.deepStrictEqual([page.offset, (await owner.c.request(B('listGuestBook'), { targetPid: owner.pid, page: 2 })).guestBookList], [0, []]);
  assert.deepStrictEqual(await guest.c.request(B('giveLike'), { targetPid: owner.pid }), { resultCode: R.OK });
  assert.strictEqual((await guest.c.request(B('giveLike'), { targetPid: owner.pid })).resultCode, R.ERR_DUPLICATE);
  assert.strictEqual((await owner.c.request(B('giveLike'), { targetPid: owner.pid })).resultCode, R.ERR_INVALID_PARAMETER);
  assert.strictEqual((await owner.c.request('data.playerHandler.getFullPlayerData')).player.like, 1);
  assert.strictEqual((await guest.c.request(B('writeGuestBook'), { targetPid: owner.pid + 1000, message: '?' })).resultCode, R.ERR_NOT_EXIST_PLAYER);
});

test('social requests are refused before a login and before a player is loaded', async () => {
  const c = await WireClient.connect(server.connector, keys);
  try {
    const routes = [G('getJoinableGuildList'), F('listFriend'), C('enterChatChannel'), 'data.guestBookHandler.listGuestBook', 'center.arenaHandler.getArenaTargetList'];
    for (const route of routes) assert.strictEqual((await c.request(route, {})).resultCode, R.ERR_NO_UID, route);
    assert.strictEqual((await c.request('connector.entryHandler.enter', enterBody(0, ''))).resultCode, R.OK);
    for (const route of routes) assert.strictEqual((await c.request(route, {})).resultCode, R.ERR_DATA_NOT_LOADED, route);
  } finally {
    c.close();
  }
});
