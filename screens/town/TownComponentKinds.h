// Template kinds of the town screen: its windows, HUDs and the menu fold-out.
#pragma once

/// Registers the town windows and components in the current run's kind registry; idempotent.
void RegisterTownComponentKinds();
