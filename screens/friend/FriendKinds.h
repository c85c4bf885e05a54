// RegisterFriendKinds: the friend screens' template kinds.
#pragma once

/// Once a run.
void RegisterFriendKinds();
