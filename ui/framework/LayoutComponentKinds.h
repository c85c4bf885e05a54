// Template kinds of the layout components: the switchers, the bounded fitter and the orientation-aware widgets.
#pragma once

/// Registers every layout component kind under its class name; idempotent.
void RegisterLayoutComponentKinds();
