// Development requests that no client sends, for tests and developers: "grant" gives the loaded player rewards,
// as an outside change would, and pushes "dataRefresh" so the client takes a new snapshot.
'use strict';
const { guard } = require('../../../../lib/guard');
const { PlayerContext, RuleError } = require('../../../../lib/playerRules');
const { playerOf, pushJson, intField } = require('../../../../lib/sessionUtil');
const { RESULT_CODE, REWARD_EVENT_TYPE } = require('../../../../lib/protocol');

module.exports = function (app) {
  return guard(new DevHandler(app), 'devHandler');
};

function DevHandler(app) {
  this.app = app;
}

// msg.rewards: [{ type, idx, amount }] with REWARD_TYPE numbers.
DevHandler.prototype.grant = function (msg, session, next) {
  const pid = playerOf(session);
  if (!pid) return next(null, { resultCode: RESULT_CODE.ERR_DATA_NOT_LOADED });
  const list = Array.isArray(msg && msg.rewards) ? msg.rewards : null;
  const rewards = list && list.map((r) => ({ type: intField(r, 'type', 0), idx: intField(r, 'idx', 0), amount: intField(r, 'amount', 0) }));
  if (!rewards || rewards.some((r) => r.type === null || r.idx === null || r.amount === null)) {
    return next(null, { resultCode: RESULT_CODE.ERR_INVALID_PARAMETER });
  }
  const store = this.app.get('store');
  try {
    store.transaction(() => {
      const ctx = new PlayerContext(store, this.app.get('tables'), pid);
      for (const r of rewards) ctx.addReward(REWARD_EVENT_TYPE.MAX, r);
      ctx.save();
    });
  } catch (err) {
    if (!(err instanceof RuleError)) throw err;
    return next(null, { resultCode: err.code });
  }
  next(null, { resultCode: RESULT_CODE.OK });
  pushJson(this.app, session, { PKT: 'dataRefresh' });
};
