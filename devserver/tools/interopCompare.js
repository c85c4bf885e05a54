// Interop check run by the C++ test suite: encodes the cases the C++ codec encoded with pomelo-protocol,
// compares byte for byte, decodes the C++ bytes, and writes pomelo-protocol's own encodings for C++ to decode.
// Usage: node interopCompare.js CASES_IN.json RESULT_OUT.json
'use strict';
const fs = require('fs');
const { Package, Message } = require('pomelo-protocol');

const [inFile, outFile] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(inFile, 'utf8'));
const result = { mismatches: [], encodings: [] };

for (const c of cases.requests) {
  const body = Buffer.from(c.body, 'utf8');
  const compressed = c.code !== undefined;
  const route = compressed ? c.code : c.route;
  const type = c.id ? Message.TYPE_REQUEST : Message.TYPE_NOTIFY;
  const message = Message.encode(c.id, type, compressed ? 1 : 0, route, body);
  const framed = Package.encode(Package.TYPE_DATA, message);
  if (framed.toString('hex') !== c.cpp) result.mismatches.push({ case: c.name, node: framed.toString('hex'), cpp: c.cpp });
  const decoded = Message.decode(Package.decode(Buffer.from(c.cpp, 'hex')).body);
  if (decoded.id !== c.id || decoded.route !== route || decoded.body.toString('utf8') !== c.body)
    result.mismatches.push({ case: c.name, decoded: { id: decoded.id, route: decoded.route } });
}
for (const c of cases.packages) {
  const framed = Package.encode(c.type, c.body ? Buffer.from(c.body, 'hex') : undefined);
  if (framed.toString('hex') !== c.cpp) result.mismatches.push({ case: 'package ' + c.type, node: framed.toString('hex'), cpp: c.cpp });
}
for (const c of cases.incoming) {
  const body = Buffer.from(c.body, 'utf8');
  const bytes =
    c.id !== undefined
      ? Message.encode(c.id, Message.TYPE_RESPONSE, 0, null, body)
      : Message.encode(0, Message.TYPE_PUSH, c.code !== undefined ? 1 : 0, c.code !== undefined ? c.code : c.route, body);
  result.encodings.push({ name: c.name, hex: Package.encode(Package.TYPE_DATA, bytes).toString('hex') });
}
fs.writeFileSync(outFile, JSON.stringify(result));
