// Guilds: creation for the table's price, search and the joinable list, joining (at once, by application or by
// invitation), answering applicants, roles, bans, leaving and disbanding, and the guild board. Each operation
// runs inside the caller's transaction and returns the reply and the pushes it causes.
'use strict';
const { toJson } = require('../netRecords');
const { PlayerContext, RuleError } = require('../playerRules');
const { costs } = require('../tables');
const { R } = require('./codes');
const { int, id, text, serialText, hasFilteredWord, invalid } = require('./fields');
const { overview, properties } = require('./profiles');

const ROLE = { NONE: 0, SUB_MASTER: 1, MASTER: 99 };
const JOIN_TYPE = { FREE: 0, PERMISSION: 1, DENIAL: 2 };
const JOIN_RESULT = { OK: 0, APPLIED: 1 };
const BOARD = { TEXT: 1, CREATE: 2, JOIN: 3, LEAVE: 4, APPOINT: 5, BAN: 6, APPLICATION: 7 };
const MEMBER_MAX = 30;
const NAME_MAX = 12;
const GREET_MAX = 100;
const POST_MAX = 200;
const LIST_MAX = 50;

// Board posts carry unsigned 64-bit serial codes from 2^63 + 1 up, so every code the client sees lies beyond
// the signed range and only an unsigned reading keeps it.
const BOARD_BASE = 2n ** 63n;
const boardSerial = (rowId) => (BOARD_BASE + BigInt(rowId)).toString();
const boardRowId = (serial) => (serial > BOARD_BASE && serial - BOARD_BASE <= 2n ** 53n ? Number(serial - BOARD_BASE) : null);

function ok(fields = {}) {
  return { resultCode: R.OK, ...fields };
}

function playerOrRefuse(store, pid) {
  const player = store.player(pid);
  if (!player) throw new RuleError(R.ERR_NOT_EXIST_PLAYER, `no player ${pid}`);
  return player;
}

function membershipOf(store, pid) {
  return store.get('SELECT * FROM guild_members WHERE pid = ?', pid) || null;
}

function guildRow(store, guildId) {
  return store.get('SELECT * FROM guilds WHERE guild_id = ?', guildId) || null;
}

function memberCount(store, guildId) {
  return store.get('SELECT COUNT(*) AS n FROM guild_members WHERE guild_id = ?', guildId).n;
}

/// The guild as the client reads it (NetGuildData): master and member count from the member list.
function guildRecord(store, guild) {
  const master = store.get(
    'SELECT p.pid, p.name, p.last_login_date FROM guild_members m JOIN players p ON p.pid = m.pid WHERE m.guild_id = ? AND m.role = ?',
    guild.guild_id,
    ROLE.MASTER,
  );
  return toJson('NetGuildData', {
    ...guild,
    type: 0,
    state: 1,
    master_pid: master ? master.pid : 0,
    master_name: master ? master.name : '',
    master_last_play_date: master ? master.last_login_date : null,
    member_num: memberCount(store, guild.guild_id),
    rand_key: 0,
  });
}

function members(store, guildId) {
  return store.all('SELECT p.* FROM guild_members m JOIN players p ON p.pid = m.pid WHERE m.guild_id = ? ORDER BY m.joined, m.pid', guildId);
}

/// The acting player's guild and role; a refusal when the player is in none.
function myGuild(store, pid) {
  const membership = membershipOf(store, pid);
  if (!membership) throw new RuleError(R.ERR_NO_GUILD_JOINED_USER, `player ${pid} is in no guild`);
  return { membership, guild: guildRow(store, membership.guild_id) };
}

function requireOfficer(membership) {
  if (membership.role < ROLE.SUB_MASTER) throw new RuleError(R.ERR_NO_PERMISSION_TO_GUILD, 'a member may not manage the guild');
}

function setPlayerGuild(store, pid, guild) {
  store.run('UPDATE players SET guild_id = ?, guild_name = ?, guild_mark = ? WHERE pid = ?', guild ? guild.guild_id : 0, guild ? guild.name : '', guild ? guild.mark : 0, pid);
}

function post(store, now, guildId, author, type, message) {
  const info = store.run(
    'INSERT INTO guild_board (guild_id, pid, name, type, message, reg_date, state) VALUES (?, ?, ?, ?, ?, ?, 1)',
    guildId,
    author.pid,
    author.name,
    type,
    message,
    now.toISOString(),
  );
  return Number(info.lastInsertRowid);
}

function boardRecord(row) {
  return toJson('NetGuildBoardData', { ...row, serial_code: boardSerial(row.id) });
}

function addMember(store, now, guild, player, role) {
  const joined = store.get('SELECT COALESCE(MAX(joined), 0) + 1 AS n FROM guild_members').n;
  store.run('INSERT INTO guild_members (pid, guild_id, role, joined) VALUES (?, ?, ?, ?)', player.pid, guild.guild_id, role, joined);
  store.run('DELETE FROM guild_applicants WHERE pid = ?', player.pid);
  store.run('DELETE FROM guild_invitations WHERE pid = ?', player.pid);
  setPlayerGuild(store, player.pid, guild);
  if (role !== ROLE.MASTER) post(store, now, guild.guild_id, player, BOARD.JOIN, '');
}

function removeMember(store, pid) {
  store.run('DELETE FROM guild_members WHERE pid = ?', pid);
  setPlayerGuild(store, pid, null);
}

function disband(store, guildId) {
  for (const table of ['guild_members', 'guild_applicants', 'guild_invitations', 'guild_board', 'guilds']) {
    store.run(`DELETE FROM ${table} WHERE guild_id = ?`, guildId);
  }
}

/// The shared reply of appoint, ban and answer: the guild after the change and both players' overviews.
function changeReply(store, guild, actorPid, targetPid) {
  return ok({
    guild: guildRecord(store, guildRow(store, guild.guild_id) || guild),
    playerOverview: overview(store, store.player(actorPid)),
    targetPlayerOverview: overview(store, store.player(targetPid)),
  });
}

// ---- requests ----

function createGuild({ store, tables, now }, actor, msg) {
  const name = text(msg, 'name', { min: 1, max: NAME_MAX, blank: false });
  const mark = int(msg, 'mark');
  const joinType = int(msg, 'joinType', JOIN_TYPE.FREE, JOIN_TYPE.DENIAL);
  if (!tables.find('GuildMark', 'idx', mark)) throw invalid(`no guild mark ${mark}`);
  if (hasFilteredWord(tables, name)) throw invalid('a filtered word in the guild name');
  if (membershipOf(store, actor.pid)) throw new RuleError(R.ERR_ALREADY_JOINED_GUILD, 'already in a guild');
  if (store.get('SELECT guild_id FROM guilds WHERE name = ?', name)) throw new RuleError(R.ERR_DUPLICATE, 'guild name taken');

  const ctx = new PlayerContext(store, tables, actor.pid, now);
  const price = tables.find('TicketCost', 'idx', 'CREATE_GUILD');
  const cost = price ? costs(price.cost_list, 'TicketCost CREATE_GUILD') : [];
  ctx.requireCosts(cost);
  ctx.consumeCosts(cost);
  const info = store.run(
    'INSERT INTO guilds (name, mark, reg_date, greet_message, join_type, member_max) VALUES (?, ?, ?, ?, ?, ?)',
    name,
    mark,
    now.toISOString(),
    '',
    joinType,
    MEMBER_MAX,
  );
  const guild = guildRow(store, Number(info.lastInsertRowid));
  Object.assign(ctx.player, { guild_id: guild.guild_id, guild_name: guild.name, guild_mark: guild.mark });
  ctx.save();
  addMember(store, now, guild, ctx.player, ROLE.MASTER);
  post(store, now, guild.guild_id, ctx.player, BOARD.CREATE, '');
  return {
    reply: ok({
      guildId: guild.guild_id,
      guildName: guild.name,
      guildMark: guild.mark,
      updatedPlayerProperties: properties(ctx.player, ['diamond', 'guild_id', 'guild_name', 'guild_mark']),
    }),
  };
}

function getGuildData({ store }, actor, msg) {
  const guild = guildRow(store, id(msg, 'guildId'));
  if (!guild) throw new RuleError(R.ERR_GUILD_IS_NOT_EXIST, 'no such guild');
  return { reply: ok({ guild: guildRecord(store, guild), guildPlayers: members(store, guild.guild_id).map((p) => overview(store, p)) }) };
}

function getJoinableGuildList({ store }, actor, msg) {
  const count = int(msg, 'count', 1, LIST_MAX);
  const own = membershipOf(store, actor.pid);
  const rows = store.all(
    `SELECT g.*, (SELECT COUNT(*) FROM guild_members m WHERE m.guild_id = g.guild_id) AS n FROM guilds g
     WHERE g.join_type != ? AND g.guild_id != ? AND n < g.member_max ORDER BY n DESC, g.guild_id LIMIT ?`,
    JOIN_TYPE.DENIAL,
    own ? own.guild_id : 0,
    count,
  );
  return { reply: ok({ guildList: rows.map((g) => guildRecord(store, g)) }) };
}

function searchGuildByName({ store }, actor, msg) {
  const guild = store.get('SELECT * FROM guilds WHERE name = ?', text(msg, 'guildName', { min: 1, max: 64 }));
  if (!guild) throw new RuleError(R.ERR_GUILD_IS_NOT_EXIST, 'no guild of that name');
  return { reply: ok({ guild: guildRecord(store, guild) }) };
}

function searchGuildById({ store }, actor, msg) {
  const guild = guildRow(store, id(msg, 'guildId'));
  if (!guild) throw new RuleError(R.ERR_GUILD_IS_NOT_EXIST, 'no such guild');
  return { reply: ok({ guild: guildRecord(store, guild) }) };
}

function updateGuildInfo({ store, tables }, actor, msg) {
  const mark = int(msg, 'mark');
  const greet = text(msg, 'greet_message', { max: GREET_MAX });
  const joinType = int(msg, 'join_type', JOIN_TYPE.FREE, JOIN_TYPE.DENIAL);
  if (!tables.find('GuildMark', 'idx', mark)) throw invalid(`no guild mark ${mark}`);
  const { membership, guild } = myGuild(store, actor.pid);
  requireOfficer(membership);
  store.run('UPDATE guilds SET mark = ?, greet_message = ?, join_type = ? WHERE guild_id = ?', mark, greet, joinType, guild.guild_id);
  store.run('UPDATE players SET guild_mark = ? WHERE guild_id = ?', mark, guild.guild_id);
  return { reply: ok({ guild: guildRecord(store, guildRow(store, guild.guild_id)) }) };
}

function joinGuild({ store, now }, actor, msg) {
  const guildId = id(msg, 'guildId');
  const invited = int(msg, 'invitationJoin', 0, 1) === 1;
  const message = text(msg, 'applicationJoinMessage', { max: GREET_MAX });
  if (membershipOf(store, actor.pid)) throw new RuleError(R.ERR_ALREADY_JOINED_GUILD, 'already in a guild');
  const guild = guildRow(store, guildId);
  if (!guild) throw new RuleError(R.ERR_GUILD_IS_NOT_EXIST, 'no such guild');
  const player = store.player(actor.pid);
  const joined = ok({ joinResult: JOIN_RESULT.OK, guildId: guild.guild_id, guildName: guild.name, guildMark: guild.mark });
  if (invited) {
    if (!store.get('SELECT 1 FROM guild_invitations WHERE guild_id = ? AND pid = ?', guildId, actor.pid)) {
      throw new RuleError(R.ERR_NO_INVITATION_GUILD, 'not invited');
    }
  } else if (guild.join_type === JOIN_TYPE.DENIAL) {
    throw new RuleError(R.ERR_DENY, 'the guild takes no one');
  }
  if (memberCount(store, guildId) >= guild.member_max) throw new RuleError(R.ERR_FULL, 'the guild is full');
  if (invited || guild.join_type === JOIN_TYPE.FREE) {
    addMember(store, now, guild, player, ROLE.NONE);
    return { reply: joined };
  }
  if (store.get('SELECT 1 FROM guild_applicants WHERE guild_id = ? AND pid = ?', guildId, actor.pid)) {
    throw new RuleError(R.ERR_ALREADY_APPLIED_TO_GUILD, 'already applied');
  }
  store.run('INSERT INTO guild_applicants (guild_id, pid, message, reg_date) VALUES (?, ?, ?, ?)', guildId, actor.pid, message, now.toISOString());
  post(store, now, guildId, player, BOARD.APPLICATION, JSON.stringify({ message }));
  return { reply: ok({ joinResult: JOIN_RESULT.APPLIED, guildId: guild.guild_id, guildName: guild.name, guildMark: guild.mark }) };
}

function leaveGuild({ store, now }, actor) {
  const { membership, guild } = myGuild(store, actor.pid);
  const left = ok({ guildId: guild.guild_id, guildName: guild.name });
  if (membership.role === ROLE.MASTER) {
    if (memberCount(store, guild.guild_id) > 1) throw new RuleError(R.ERR_CANNOT_LEAVE_GUILD_MASTER, 'the master of a guild with members');
    removeMember(store, actor.pid);
    disband(store, guild.guild_id);
    return { reply: left };
  }
  removeMember(store, actor.pid);
  post(store, now, guild.guild_id, store.player(actor.pid), BOARD.LEAVE, '');
  return { reply: left };
}

/// The target of a management action: a member of the actor's guild other than the actor, that the actor's
/// role reaches (the master everyone else; a sub-master ordinary members only).
function managedTarget(store, actor, msg) {
  const targetPid = id(msg, 'targetPid');
  const { membership, guild } = myGuild(store, actor.pid);
  requireOfficer(membership);
  const target = membershipOf(store, targetPid);
  if (!target || target.guild_id !== guild.guild_id || targetPid === actor.pid) {
    throw new RuleError(R.ERR_NOT_FOUND_GUILD_PLAYER, `player ${targetPid} is no other member of guild ${guild.guild_id}`);
  }
  if (target.role >= ROLE.SUB_MASTER && membership.role !== ROLE.MASTER) {
    throw new RuleError(R.ERR_NO_PERMISSION_TO_GUILD, 'only the master manages officers');
  }
  return { membership, guild, target, targetPid };
}

function appointGuildRole({ store, now }, actor, msg) {
  const role = int(msg, 'targetRole');
  if (!Object.values(ROLE).includes(role)) throw invalid(`no guild role ${role}`);
  const { membership, guild, target, targetPid } = managedTarget(store, actor, msg);
  if (role === ROLE.MASTER && membership.role !== ROLE.MASTER) throw new RuleError(R.ERR_NO_PERMISSION_TO_GUILD, 'only the master hands the guild over');
  if (role === ROLE.NONE && membership.role !== ROLE.MASTER) throw new RuleError(R.ERR_NO_PERMISSION_TO_GUILD, 'only the master demotes');
  const actorPlayer = store.player(actor.pid);
  const changes = [[targetPid, target.role, role]];
  // Handing the guild over makes the old master an ordinary member: one master at a time.
  if (role === ROLE.MASTER) changes.push([actor.pid, membership.role, ROLE.NONE]);
  for (const [pid, before, after] of changes) {
    if (before === after) continue;
    store.run('UPDATE guild_members SET role = ? WHERE pid = ?', after, pid);
    const { name } = store.player(pid);
    post(store, now, guild.guild_id, actorPlayer, BOARD.APPOINT, JSON.stringify({ pid, name, beforeRole: before, afterRole: after }));
  }
  return { reply: changeReply(store, guild, actor.pid, targetPid) };
}

function banGuildPlayer({ store, now }, actor, msg) {
  const { guild, targetPid } = managedTarget(store, actor, msg);
  const { name } = store.player(targetPid);
  removeMember(store, targetPid);
  post(store, now, guild.guild_id, store.player(actor.pid), BOARD.BAN, JSON.stringify({ pid: targetPid, name }));
  const reply = changeReply(store, guild, actor.pid, targetPid);
  return { reply, pushes: [{ pid: targetPid, msg: { PKT: 'banResultFromGuild', guild: reply.guild } }] };
}

function answerApplicant({ store, now }, actor, msg) {
  const targetPid = id(msg, 'targetPid');
  const accept = int(msg, 'answer', 0, 1) === 1;
  const { membership, guild } = myGuild(store, actor.pid);
  requireOfficer(membership);
  // Joining any guild withdraws a player's applications, so one who joined meanwhile is told apart first.
  if (membershipOf(store, targetPid)) throw new RuleError(R.ERR_ALREADY_JOINED_GUILD, `${targetPid} is in a guild`);
  if (!store.get('SELECT 1 FROM guild_applicants WHERE guild_id = ? AND pid = ?', guild.guild_id, targetPid)) {
    throw new RuleError(R.ERR_NO_APPLICANT_GUILD, `no application of ${targetPid}`);
  }
  store.run('DELETE FROM guild_applicants WHERE guild_id = ? AND pid = ?', guild.guild_id, targetPid);
  if (!accept) return { reply: changeReply(store, guild, actor.pid, targetPid) };
  if (memberCount(store, guild.guild_id) >= guild.member_max) throw new RuleError(R.ERR_FULL, 'the guild is full');
  addMember(store, now, guild, playerOrRefuse(store, targetPid), ROLE.NONE);
  const reply = changeReply(store, guild, actor.pid, targetPid);
  return { reply, pushes: [{ pid: targetPid, msg: { PKT: 'applyResultFromGuild', guild: reply.guild, playerOverview: reply.targetPlayerOverview } }] };
}

function inviteGuildPlayer({ store, now }, actor, msg) {
  const targetPid = id(msg, 'targetPid');
  const { membership, guild } = myGuild(store, actor.pid);
  requireOfficer(membership);
  playerOrRefuse(store, targetPid);
  if (membershipOf(store, targetPid)) throw new RuleError(R.ERR_ALREADY_JOINED_GUILD, `${targetPid} is in a guild`);
  if (store.get('SELECT 1 FROM guild_invitations WHERE guild_id = ? AND pid = ?', guild.guild_id, targetPid)) {
    throw new RuleError(R.ERR_ALREADY_INVITE, 'already invited');
  }
  store.run('INSERT INTO guild_invitations (guild_id, pid, host_pid, reg_date) VALUES (?, ?, ?, ?)', guild.guild_id, targetPid, actor.pid, now.toISOString());
  return { reply: ok() };
}

function addGuildBoard({ store, now }, actor, msg) {
  const message = text(msg, 'message', { min: 1, max: POST_MAX });
  if (int(msg, 'type') !== BOARD.TEXT) throw invalid('members post text messages only');
  const { guild } = myGuild(store, actor.pid);
  // A member post's message is the JSON object the client reads the text from; the text itself stays as sent.
  const rowId = post(store, now, guild.guild_id, store.player(actor.pid), BOARD.TEXT, JSON.stringify({ message }));
  return { reply: ok({ guildBoardData: boardRecord(store.get('SELECT * FROM guild_board WHERE id = ?', rowId)) }) };
}

function removeGuildBoard({ store }, actor, msg) {
  const serial = serialText(msg, 'serial_code');
  const { membership, guild } = myGuild(store, actor.pid);
  const rowId = boardRowId(serial);
  const row = rowId && store.get('SELECT * FROM guild_board WHERE id = ? AND guild_id = ? AND state = 1', rowId, guild.guild_id);
  if (!row) throw new RuleError(R.ERR_NO_GUILD_BOARD, `no post ${serial}`);
  if (row.pid !== actor.pid && membership.role < ROLE.SUB_MASTER) throw new RuleError(R.ERR_NO_PERMISSION_TO_BOARD, 'not the author');
  store.run('UPDATE guild_board SET state = 0 WHERE id = ?', rowId);
  return { reply: ok({ serial_code: boardSerial(rowId) }) };
}

function getGuildBoardList({ store }, actor, msg) {
  const last = serialText(msg, 'last_serial_code');
  const count = int(msg, 'count', 1, LIST_MAX);
  const { guild } = myGuild(store, actor.pid);
  let before = Number.MAX_SAFE_INTEGER;
  if (last !== 0n) before = last > BOARD_BASE ? boardRowId(last) ?? Number.MAX_SAFE_INTEGER : 0;
  const rows = store.all('SELECT * FROM guild_board WHERE guild_id = ? AND state = 1 AND id < ? ORDER BY id DESC LIMIT ?', guild.guild_id, before, count);
  return { reply: ok({ guildBoardList: rows.reverse().map(boardRecord) }) };
}

module.exports = {
  ROLE,
  BOARD,
  JOIN_RESULT,
  boardSerial,
  guildRecord,
  requests: {
    createGuild,
    getGuildData,
    getJoinableGuildList,
    searchGuildByName,
    searchGuildById,
    updateGuildInfo,
    joinGuild,
    leaveGuild,
    appointGuildRole,
    banGuildPlayer,
    answerApplicant,
    inviteGuildPlayer,
    addGuildBoard,
    removeGuildBoard,
    getGuildBoardList,
  },
};
