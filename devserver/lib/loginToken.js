// The login token: Base64 of AES-256-CBC with zero padding over "platform|password|account|device".
'use strict';
const crypto = require('crypto');

function decrypt(keys, token) {
  const bytes = Buffer.from(String(token || ''), 'base64');
  if (bytes.length === 0 || bytes.length % 16 !== 0) return null;
  const decipher = crypto.createDecipheriv('aes-256-cbc', keys.aesKey, keys.aesIv);
  decipher.setAutoPadding(false);
  let plain = Buffer.concat([decipher.update(bytes), decipher.final()]);
  let end = plain.length;
  while (end > 0 && plain[end - 1] === 0) end--;
  plain = plain.subarray(0, end);
  const parts = plain.toString('utf8').split('|');
  if (parts.length !== 4) return null;
  const [platformType, password, uid, udid] = parts;
  if (!/^-?\d+$/.test(platformType) || !/^-?\d+$/.test(uid) || !/^-?\d+$/.test(udid)) return null;
  return { platformType: Number(platformType), password, uid: BigInt(uid), udid: BigInt(udid) };
}

function encrypt(keys, text) {
  const plain = Buffer.from(text, 'utf8');
  const padded = Buffer.alloc(Math.ceil(plain.length / 16) * 16);
  plain.copy(padded);
  if (padded.length === 0) return '';
  const cipher = crypto.createCipheriv('aes-256-cbc', keys.aesKey, keys.aesIv);
  cipher.setAutoPadding(false);
  return Buffer.concat([cipher.update(padded), cipher.final()]).toString('base64');
}

module.exports = { decrypt, encrypt };
