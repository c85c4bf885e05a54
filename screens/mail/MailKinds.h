// MailKinds: registration of the mailbox windows and their list parts as template kinds.
#pragma once

/// Registers the mailbox, the receive popup, the mail list and its row in the current run's registry; idempotent.
void RegisterMailKinds();
