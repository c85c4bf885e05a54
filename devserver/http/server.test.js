// Tests of the development CDN with Node's own test runner: files, the double slash, escapes, reports.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { start } = require('./server');

function request(port, method, urlPath, body) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: urlPath,
      headers: body ? { 'Content-Type': 'application/x-www-form-urlencoded' } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

test('serves the CDN folder, refuses escapes and records reports', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devcdn-'));
  const root = path.join(dir, 'root');
  fs.mkdirSync(path.join(root, 'CDN'), { recursive: true });
  fs.writeFileSync(path.join(root, 'CDN', 'AssetBundleData.txt'), 'AssetBundleData/1\n');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  const reportLog = path.join(dir, 'reports.log');
  const server = await new Promise((resolve) => {
    const s = start({ root, reportLog }, () => resolve(s));
  });
  const port = server.address().port;
  try {
    assert.deepStrictEqual(await request(port, 'GET', '/CDN//AssetBundleData.txt'), { status: 200, body: 'AssetBundleData/1\n' });
    assert.strictEqual((await request(port, 'GET', '/CDN/missing.bundle')).status, 404);
    assert.strictEqual((await request(port, 'GET', '/../secret.txt')).status, 404);
    assert.strictEqual((await request(port, 'GET', '/%2e%2e/secret.txt')).status, 404);
    assert.strictEqual((await request(port, 'GET', '/CDN')).status, 404);
    const posted = await request(port, 'POST', '/reportdebug', 'type=Error&name=n&debugMsg=%EB%A9%94');
    assert.strictEqual(posted.status, 200);
    await new Promise((r) => setTimeout(r, 50));
    const line = JSON.parse(fs.readFileSync(reportLog, 'utf8').trim());
    assert.deepStrictEqual(line.fields, { type: 'Error', name: 'n', debugMsg: '메' });
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
