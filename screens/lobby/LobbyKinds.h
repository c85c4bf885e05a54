// LobbyKinds: registration of the lobby's components as template kinds.
#pragma once

/// Registers the lobby's widgets (top bars, footer, quick slots, stage and explore widgets) in the current run's
/// kind registry; idempotent. The lobby windows register themselves through the main UI controller's accessors.
void RegisterLobbyKinds();
