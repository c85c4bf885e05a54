// The run folder of one development server instance: its generated configuration, pid files and log.
'use strict';
const fs = require('fs');
const path = require('path');

const SERVER_TYPES = ['connector', 'data', 'center', 'chat', 'guild', 'room'];

function pidFiles(runDir) {
  const dir = path.join(runDir, 'pids');
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((f) => f.endsWith('.pid')).map((f) => path.join(dir, f));
}

// A pid counts as ours only while its command line names this run folder.
function isOurs(pid, runDir) {
  try {
    const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    return cmdline.includes('runDir=' + runDir);
  } catch (e) {
    return false;
  }
}

module.exports = { SERVER_TYPES, pidFiles, isOurs };
