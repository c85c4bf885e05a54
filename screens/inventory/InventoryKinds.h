// InventoryKinds: registration of the inventory screens' windows, grid, slots and panel as template kinds.
#pragma once

/// Registers them in the current run's kind registry; idempotent.
void RegisterInventoryKinds();
