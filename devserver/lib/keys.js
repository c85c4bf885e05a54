// The development key set, read from the same key file the client reads (content/keys/ by default).
'use strict';
const fs = require('fs');
const path = require('path');

const DEFAULT_FILE = path.join(__dirname, '..', '..', 'content', 'keys', 'development.json');

function load(file) {
  const where = file || process.env.DEVSERVER_KEY_FILE || DEFAULT_FILE;
  const doc = JSON.parse(fs.readFileSync(where, 'utf8'));
  const s = doc.streamCipher || {};
  const t = doc.loginToken || {};
  for (const name of ['multiplier', 'addend', 'initialKey']) {
    if (!Number.isInteger(s[name])) throw new Error(`key file ${where}: "${name}" must be an integer`);
  }
  if (typeof t.aesKey !== 'string' || Buffer.byteLength(t.aesKey) !== 32) throw new Error(`key file ${where}: "aesKey" must be 32 bytes`);
  if (typeof t.aesIv !== 'string' || Buffer.byteLength(t.aesIv) !== 16) throw new Error(`key file ${where}: "aesIv" must be 16 bytes`);
  return {
    multiplier: s.multiplier | 0,
    addend: s.addend | 0,
    initialKey: s.initialKey | 0,
    aesKey: Buffer.from(t.aesKey, 'utf8'),
    aesIv: Buffer.from(t.aesIv, 'utf8'),
  };
}

module.exports = { load, DEFAULT_FILE };
