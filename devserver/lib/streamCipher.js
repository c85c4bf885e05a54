// The client's byte stream cipher: each byte XOR bits 8..15 of a running key advanced by the cipher-text byte.
'use strict';

function run(keys, input, encipher) {
  const out = Buffer.allocUnsafe(input.length);
  if (keys.multiplier === 1) {
    input.copy(out);
    return out;
  }
  const c1 = keys.multiplier >>> 0;
  const c2 = keys.addend >>> 0;
  let k = keys.initialKey >>> 0;
  for (let i = 0; i < input.length; i++) {
    const b = input[i] ^ ((k >>> 8) & 0xff);
    out[i] = b;
    const c = encipher ? b : input[i];
    k = (Math.imul(c1, (k + c) >>> 0) + c2) >>> 0;
  }
  return out;
}

module.exports = {
  encrypt: (keys, bytes) => run(keys, bytes, true),
  decrypt: (keys, bytes) => run(keys, bytes, false),
};
