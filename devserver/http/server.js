// The development CDN: serves a folder over HTTP on 127.0.0.1 and appends posts to "/reportdebug" to a log file.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const MAX_REPORT_BYTES = 1 << 20;

/// Maps a request path onto a file strictly inside `root`; null for anything else.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch (e) {
    return null;
  }
  if (decoded.includes('\0')) return null;
  // "{base}CDN//file" (a platform without a folder) names the same file as "{base}CDN/file".
  const parts = decoded.split('/').filter((p) => p.length > 0);
  if (parts.some((p) => p === '..' || p === '.' || p.includes('\\'))) return null;
  const full = path.resolve(root, ...parts);
  const base = path.resolve(root);
  if (full !== base && !full.startsWith(base + path.sep)) return null;
  return full;
}

/// Starts the server; calls `ready(port)` once it listens. Options: root, reportLog, port (0 = any free one).
function start({ root, reportLog, port = 0, log = () => {} }, ready) {
  const server = http.createServer((req, res) => {
    if (req.method === 'POST' && req.url.split('?')[0] === '/reportdebug') {
      const chunks = [];
      let size = 0;
      req.on('data', (chunk) => {
        size += chunk.length;
        if (size > MAX_REPORT_BYTES) {
          res.writeHead(413).end();
          req.destroy();
          return;
        }
        chunks.push(chunk);
      });
      req.on('end', () => {
        if (size > MAX_REPORT_BYTES) return;
        const fields = Object.fromEntries(new URLSearchParams(Buffer.concat(chunks).toString('utf8')));
        fs.appendFile(reportLog, JSON.stringify({ time: new Date().toISOString(), fields }) + '\n', () => {});
        res.writeHead(200, { 'Content-Type': 'text/plain' }).end('ok');
      });
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    const file = resolveInside(root, req.url);
    fs.stat(file || '', (err, stat) => {
      if (!file || err || !stat.isFile()) {
        log(`404 ${req.url}`);
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      log(`200 ${req.url} ${stat.size}`);
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': stat.size });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(file).pipe(res);
    });
  });
  server.listen(port, '127.0.0.1', () => ready(server.address().port));
  return server;
}

function main(argv) {
  const args = { root: null, reportLog: null, accessLog: null };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i];
    const value = argv[i + 1];
    if (value === undefined) break;
    if (key === '--root') args.root = value;
    else if (key === '--report-log') args.reportLog = value;
    else if (key === '--access-log') args.accessLog = value;
    else if (key === '--tag') continue; // marks the process as one run folder's, for devserver/stop
    else {
      args.root = null;
      break;
    }
  }
  if (!args.root || !args.reportLog) {
    process.stderr.write('usage: node server.js --root DIR --report-log FILE [--access-log FILE]\n');
    process.exit(2);
  }
  const log = (line) => {
    const text = `${new Date().toISOString()} ${line}\n`;
    if (args.accessLog) fs.appendFile(args.accessLog, text, () => {});
    else process.stderr.write(text);
  };
  start({ root: args.root, reportLog: args.reportLog, log }, (port) => {
    process.stdout.write(`http=${port}\n`);
  });
}

if (require.main === module) main(process.argv.slice(2));

module.exports = { start, resolveInside };
