// RegisterGuildKinds: the guild screens' template kinds.
#pragma once

/// Once a run.
void RegisterGuildKinds();
