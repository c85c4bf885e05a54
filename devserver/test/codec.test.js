// The server side of the client's ciphers and binary request layout.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const streamCipher = require('../lib/streamCipher');
const loginToken = require('../lib/loginToken');
const keyFile = require('../lib/keys');
const { decodePlaintext } = require('../lib/cipherConnector');

test('stream cipher matches the client known answer and round-trips', () => {
  const keys = { multiplier: 3, addend: 5, initialKey: 0x100 };
  assert.deepStrictEqual([...streamCipher.encrypt(keys, Buffer.from([0, 0]))], [0x01, 0x03]);
  const dev = keyFile.load();
  const text = Buffer.from('{"name":"무명의용사"}');
  assert.deepStrictEqual(streamCipher.decrypt(dev, streamCipher.encrypt(dev, text)), text);
  assert.deepStrictEqual(streamCipher.encrypt({ multiplier: 1, addend: 9, initialKey: 9 }, text), text);
});

test('login token matches the client known answer and splits into its four fields', () => {
  const keys = { aesKey: Buffer.from('testkey0testkey1testkey2testkey3'), aesIv: Buffer.from('abcdefghijklmnop') };
  assert.strictEqual(loginToken.encrypt(keys, '5|비밀번호|42|42'), 'mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU=');
  const t = loginToken.decrypt(keys, 'mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU=');
  assert.deepStrictEqual(t, { platformType: 5, password: '비밀번호', uid: 42n, udid: 42n });
  assert.strictEqual(loginToken.decrypt(keys, 'not base64 of blocks'), null);
  assert.strictEqual(loginToken.decrypt(keys, loginToken.encrypt(keys, 'a|b')), null);
});

test('binary request layout: route length, 4-byte varint id, route, payload', () => {
  const body = Buffer.concat([Buffer.from([2, 0xac, 0x02, 0, 0]), Buffer.from('ab'), Buffer.from([9, 8])]);
  const m = decodePlaintext(body);
  assert.strictEqual(m.id, 300);
  assert.strictEqual(m.route, 'ab');
  assert.deepStrictEqual([...m.body.payload], [9, 8]);
  assert.strictEqual(decodePlaintext(Buffer.from([9, 0, 0, 0, 0, 1])), null);
});
