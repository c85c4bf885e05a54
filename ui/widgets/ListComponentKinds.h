// Template kinds of the list framework's own components: the grid row and the parts of the reward list.
#pragma once

/// Registers UiCellGridGroup (a grid row) and the reward list's controller, cell group and item view; idempotent.
void RegisterListComponentKinds();
