// The action records a run folder's database holds, for a load run to check that each was stored exactly once.
// Usage: node recordTally.js RUN_DIR   prints one JSON object: players, records, refused, duplicates, and the
// fewest and most records of one player.
'use strict';
const path = require('path');
const Database = require('better-sqlite3');

const runDir = process.argv[2];
if (!runDir) {
  console.error('usage: node recordTally.js RUN_DIR');
  process.exit(2);
}
const db = new Database(path.join(runDir, 'devserver.sqlite'), { readonly: true, timeout: 10000 });
try {
  const one = (sql) => db.prepare(sql).get();
  const perPlayer = one(`SELECT COUNT(*) AS players, COALESCE(MIN(n), 0) AS least, COALESCE(MAX(n), 0) AS most
                         FROM (SELECT p.pid, COUNT(r.save_count) AS n FROM players p LEFT JOIN records r ON r.pid = p.pid GROUP BY p.pid)`);
  // The primary key forbids two rows of one save count; a gap in a player's numbering would show a lost record.
  const gaps = one(`SELECT COUNT(*) AS n FROM (SELECT pid FROM records GROUP BY pid HAVING MAX(save_count) != COUNT(*))`);
  console.log(JSON.stringify({
    players: perPlayer.players,
    records: one('SELECT COUNT(*) AS n FROM records').n,
    refused: one('SELECT COUNT(*) AS n FROM refused_records').n,
    playersWithGaps: gaps.n,
    leastOfAPlayer: perPlayer.least,
    mostOfAPlayer: perPlayer.most,
  }));
} finally {
  db.close();
}
