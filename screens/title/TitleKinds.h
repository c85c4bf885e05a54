// TitleKinds: registration of the title screen's windows as template kinds.
#pragma once

/// Registers the terms popup in the current run's kind registry; idempotent. The character creation popup
/// registers itself through the title's UI root.
void RegisterTitleKinds();
