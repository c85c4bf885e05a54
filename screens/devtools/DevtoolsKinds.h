// DevtoolsKinds: registration of the developer windows as template kinds.
#pragma once

/// Registers the developer test window in the current run's kind registry; idempotent.
void RegisterDevtoolsKinds();
