// Template kinds of the list framework's own components (the controllers are bases: screens register theirs).
#pragma once

/// Registers UiCellGridGroup (a grid row); idempotent.
void RegisterListComponentKinds();
