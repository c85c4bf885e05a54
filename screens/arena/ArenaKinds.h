// Registration of the arena screens' template kinds.
#pragma once

/// Registers the arena rank, opponent, history and reward windows and their rows; once a run.
void RegisterArenaKinds();
