// Accounts of the development server, kept in memory for the life of the process.
'use strict';

const byUid = new Map();
let nextUid = 1000001n;

function create(password) {
  const account = { uid: nextUid++, password, userType: 0, lastPid: 0n, lastLoginDate: null, lastUdid: 0n };
  byUid.set(account.uid, account);
  return account;
}

// An account id the client kept from an earlier run of the server: taken over with the password it brings.
function adopt(uid, password) {
  const account = { uid, password, userType: 0, lastPid: 0n, lastLoginDate: null, lastUdid: 0n };
  byUid.set(uid, account);
  if (uid >= nextUid) nextUid = uid + 1n;
  return account;
}

module.exports = { create, adopt, find: (uid) => byUid.get(uid) };
