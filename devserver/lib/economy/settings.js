// The development server's own economy settings (devserver/data/economy.json) and its table of test coupons
// (devserver/data/coupons.json), read once and checked when read.
'use strict';
const fs = require('fs');
const path = require('path');
const { rewards: rewardCell } = require('../tables');

const DATA_DIR = path.join(__dirname, '..', '..', 'data');

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    throw new Error(`${file} cannot be read: ${err.message}`);
  }
}

/// Coupon codes are matched without surrounding blanks and without regard to case.
function couponKey(code) {
  return String(code).trim().toUpperCase();
}

function loadCoupons(list, where) {
  if (!Array.isArray(list)) throw new Error(`${where}: a list of coupons`);
  const byCode = new Map();
  for (const c of list) {
    if (!c || typeof c.code !== 'string' || couponKey(c.code) === '') throw new Error(`${where}: a coupon without a code`);
    const key = couponKey(c.code);
    if (byCode.has(key)) throw new Error(`${where}: coupon ${key} twice`);
    const expire = c.expire ? new Date(c.expire) : null;
    if (expire && Number.isNaN(expire.getTime())) throw new Error(`${where}: coupon ${key} has a bad expiry`);
    byCode.set(key, { code: key, rewards: rewardCell(c.rewards, `${where} ${key}`), expire });
  }
  return byCode;
}

let cached = null;

function settings() {
  if (!cached) {
    const economyFile = path.join(DATA_DIR, 'economy.json');
    const economy = readJson(economyFile);
    const couponFile = path.join(DATA_DIR, 'coupons.json');
    const minutes = Number(economy.idleRewardPackMinutes);
    if (!Number.isSafeInteger(minutes) || minutes < 1) {
      throw new Error(`${economyFile}: idleRewardPackMinutes must be a whole number of minutes`);
    }
    cached = {
      dailyFreeReward: rewardCell(economy.dailyFreeReward, `${economyFile} dailyFreeReward`),
      idleRewardPackMinutes: minutes,
      coupons: loadCoupons(readJson(couponFile), couponFile),
    };
  }
  return cached;
}

module.exports = { settings, loadCoupons, couponKey, DATA_DIR };
