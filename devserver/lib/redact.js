// Keeps the accounts' secrets out of the server's log: the passwords the protocol hands back to their owners, the
// login tokens that carry them, and the platform tokens that prove a platform login. The framework logs whole
// messages at its debug level, so every line a server process writes is cleaned before it is written.
'use strict';

/// Message keys whose values are secrets, in any message, request or reply.
const SECRET_KEYS = ['pw', 'password', 'token', 'platformToken', 'guestPlatformId'];
const MARK = '[redacted]';

const keys = SECRET_KEYS.join('|');
// A JSON member ("pw":"..."), the same inside a JSON text that was itself quoted (\"pw\":\"...\"), and the
// inspected form of an object (pw: '...').
const JSON_MEMBER = new RegExp(`("(?:${keys})"\\s*:\\s*)"(?:[^"\\\\]|\\\\.)*"`, 'g');
const QUOTED_MEMBER = new RegExp(`(\\\\"(?:${keys})\\\\"\\s*:\\s*)\\\\"(?:[^"\\\\]|\\\\[^"])*\\\\"`, 'g');
const INSPECTED_MEMBER = new RegExp(`(\\b(?:${keys})\\s*:\\s*)'(?:[^'\\\\]|\\\\.)*'`, 'g');

/// The text with the value of every secret member replaced by a mark.
function redact(text) {
  return String(text)
    .replace(JSON_MEMBER, `$1"${MARK}"`)
    .replace(QUOTED_MEMBER, `$1\\"${MARK}\\"`)
    .replace(INSPECTED_MEMBER, `$1'${MARK}'`);
}

/// Cleans every write to the stream (the process's standard output or error) from now on.
function install(stream) {
  const write = stream.write.bind(stream);
  stream.write = (chunk, ...rest) => {
    if (typeof chunk === 'string') return write(redact(chunk), ...rest);
    if (Buffer.isBuffer(chunk)) return write(redact(chunk.toString('utf8')), ...rest.filter((a) => typeof a !== 'string'));
    return write(chunk, ...rest);
  };
}

module.exports = { redact, install, SECRET_KEYS, MARK };
