// Registration of the event window's and the battle pass screens' template kinds.
#pragma once

/// Registers the event window, its pages, the pass views and their rows; once a run.
void RegisterPassKinds();
