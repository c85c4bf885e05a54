// "getPlayerOverviewByName": players whose name contains the searched text, one page at a time.
'use strict';
const { guard } = require('../../../../lib/guard');
const { overview } = require('../../../../lib/players');
const { accountOf, intField } = require('../../../../lib/sessionUtil');
const { RESULT_CODE } = require('../../../../lib/protocol');

const MAX_PER_PAGE = 50;

module.exports = function (app) {
  return guard(new ProfileHandler(app), 'profileHandler');
};

function ProfileHandler(app) {
  this.app = app;
}

ProfileHandler.prototype.getPlayerOverviewByName = function (msg, session, next) {
  if (!accountOf(session)) return next(null, { resultCode: RESULT_CODE.ERR_NO_UID });
  const name = msg && typeof msg.targetName === 'string' ? msg.targetName.trim() : '';
  const page = intField(msg, 'page', 1);
  const countPerPage = intField(msg, 'countPerPage', 1, MAX_PER_PAGE);
  if (!name || page === null || countPerPage === null) return next(null, { resultCode: RESULT_CODE.ERR_INVALID_PARAMETER });
  const { total, rows } = this.app.get('store').playersByName(name, (page - 1) * countPerPage, countPerPage);
  next(null, { resultCode: RESULT_CODE.OK, overviewList: rows.map(overview), page, countPerPage, totalCount: total });
};
