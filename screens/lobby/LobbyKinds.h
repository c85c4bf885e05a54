// LobbyKinds: registration of the lobby's components as template kinds.
#pragma once

/// Registers the lobby's windows and widgets (top bars, footer, quick slots, stage and explore widgets, the
/// profile, nickname and level-up popups) in the current run's kind registry; idempotent.
void RegisterLobbyKinds();
