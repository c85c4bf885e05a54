// The game's sample tables as the server reads them: one XML file per table (root "rows", one "row" per data
// row, one element per column holding the cell text), and the cell forms the server needs.
'use strict';
const fs = require('fs');
const path = require('path');
const { REWARD_TYPE } = require('./protocol');

const DEFAULT_DIR = path.join(__dirname, '..', '..', 'content', 'tables');

const ENTITIES = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };

function decodeText(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (whole, name) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return Number.isFinite(code) ? String.fromCodePoint(code) : whole;
    }
    return ENTITIES[name] !== undefined ? ENTITIES[name] : whole;
  });
}

/// The rows of one table file: an array of objects from column name to cell text.
function parseRows(xml, where) {
  const body = /<rows\s*>([\s\S]*)<\/rows>|<rows\s*\/>/.exec(xml);
  if (!body) throw new Error(`${where}: no <rows> root`);
  const rows = [];
  const rowPattern = /<row\s*>([\s\S]*?)<\/row>|<row\s*\/>/g;
  const cellPattern = /<([A-Za-z_][\w.-]*)\s*(?:\/>|>([^<]*)<\/\1\s*>)/g;
  for (const match of (body[1] || '').matchAll(rowPattern)) {
    const row = {};
    for (const cell of (match[1] || '').matchAll(cellPattern)) row[cell[1]] = decodeText(cell[2] || '');
    rows.push(row);
  }
  return rows;
}

/// The bracketed groups of a cell, "[A,B][C]" → [["A","B"],["C"]]; blanks around items are dropped.
function groups(text) {
  const out = [];
  for (const match of String(text || '').matchAll(/\[([^\[\]]*)\]/g)) out.push(match[1].split(',').map((s) => s.trim()));
  return out;
}

function toInt(text, where) {
  if (!/^-?\d+$/.test(String(text).trim())) throw new Error(`${where}: "${text}" is not an integer`);
  return Number(text);
}

function rewardType(name, where) {
  if (/^-?\d+$/.test(name)) return Number(name);
  if (REWARD_TYPE[name] === undefined) throw new Error(`${where}: unknown reward type ${name}`);
  return REWARD_TYPE[name];
}

const AMOUNT_ONLY = new Set(
  ['RED_GOLD', 'GOLD', 'DIAMOND', 'SKILL_POINT', 'STAT_POINT', 'GUILD_COIN', 'FRIEND_COIN', 'ARENA_COIN', 'EXP'].map((n) => REWARD_TYPE[n]),
);
const UNIQUE = new Set(['COSTUME', 'SKILL', 'EQUIPMENT'].map((n) => REWARD_TYPE[n]));

/// A reward list cell as the client reads it: currencies and points carry an amount, costumes, skills and
/// equipment an id, everything else an id and an amount (1 when left out).
function rewards(text, where = 'reward') {
  return groups(text).map((g) => {
    const type = rewardType(g[0], where);
    if (AMOUNT_ONLY.has(type)) return { type, idx: 0, amount: toInt(g[1], where) };
    if (UNIQUE.has(type)) return { type, idx: toInt(g[1], where), amount: 0 };
    return { type, idx: toInt(g[1], where), amount: g.length > 2 ? toInt(g[2], where) : 1 };
  });
}

/// A cost list cell: [TYPE,amount] or [TYPE,table id,amount].
function costs(text, where = 'cost') {
  return groups(text).map((g) => {
    const type = rewardType(g[0], where);
    if (g.length > 2) return { type, tableId: toInt(g[1], where), amount: toInt(g[2], where) };
    return { type, tableId: 0, amount: toInt(g[1], where) };
  });
}

/// A list of names cell, "[FIGHTER,MAGE]" → ["FIGHTER","MAGE"].
function names(text) {
  return groups(text).flat().filter((n) => n.length > 0);
}

/// Every table of a folder, read once. Rows keep their cell texts; lookups are built on first use.
class Tables {
  constructor(dir = process.env.DEVSERVER_TABLES || DEFAULT_DIR) {
    this.dir = dir;
    this.byName = new Map();
    let files;
    try {
      files = fs.readdirSync(dir).filter((f) => f.endsWith('.xml'));
    } catch (err) {
      throw new Error(`the table folder ${dir} cannot be read: ${err.message}`);
    }
    if (files.length === 0) throw new Error(`${dir}: no table files`);
    for (const file of files) {
      const where = path.join(dir, file);
      this.byName.set(path.basename(file, '.xml'), parseRows(fs.readFileSync(where, 'utf8'), where));
    }
    this.indexes = new Map();
  }

  /// The rows of a table; a table the folder lacks is an error of the data.
  rows(name) {
    const rows = this.byName.get(name);
    if (!rows) throw new Error(`table ${name} is missing in ${this.dir}`);
    return rows;
  }

  /// The row whose key columns hold `values` (as texts), or null.
  find(name, columns, ...values) {
    const key = `${name}|${columns}`;
    let index = this.indexes.get(key);
    if (!index) {
      index = new Map();
      const cols = columns.split(',');
      for (const row of this.rows(name)) {
        const k = cols.map((c) => row[c]).join('|');
        if (!index.has(k)) index.set(k, row);
      }
      this.indexes.set(key, index);
    }
    return index.get(values.map(String).join('|')) || null;
  }
}

module.exports = { Tables, parseRows, groups, rewards, costs, names, toInt, DEFAULT_DIR };
