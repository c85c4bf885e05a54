// MarketKinds: registration of the market windows, their lists and lines as template kinds.
#pragma once

/// Registers the browse, sell and sales collection tabs, the goods list, detail, sell and registration popups,
/// the row list and every market line in the current run's registry; idempotent.
void RegisterMarketKinds();
