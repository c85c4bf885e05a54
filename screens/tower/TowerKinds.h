// TowerKinds: registration of the tower window and its list parts as template kinds.
#pragma once

/// Registers the tower window, its list controller and its row view in the current run's kind registry; idempotent.
void RegisterTowerKinds();
