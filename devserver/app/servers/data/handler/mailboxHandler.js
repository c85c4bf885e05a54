// Mailbox requests: the open mails, how many arrived since the last look, and receiving one or all of them.
'use strict';
const { guard } = require('../../../../lib/guard');
const { intField } = require('../../../../lib/sessionUtil');
const { answer, idField } = require('../../../../lib/economy/service');
const mail = require('../../../../lib/economy/mail');

module.exports = function (app) {
  return guard(new MailboxHandler(app), 'mailboxHandler');
};

function MailboxHandler(app) {
  this.app = app;
}

MailboxHandler.prototype.listMail = function (msg, session, next) {
  answer(this.app, session, next, (env) => mail.listMail(env));
};

MailboxHandler.prototype.countNewMails = function (msg, session, next) {
  answer(this.app, session, next, (env) => mail.countNewMails(env));
};

MailboxHandler.prototype.receiveMail = function (msg, session, next) {
  answer(this.app, session, next, (env) => mail.receiveMail(env, intField(msg, 'mailTarget'), idField(msg, 'mailboxSerialCode')));
};

MailboxHandler.prototype.receiveAllMails = function (msg, session, next) {
  answer(this.app, session, next, (env) => mail.receiveAllMails(env));
};
