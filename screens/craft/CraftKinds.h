// Template kinds of the crafting screens: the blacksmith, alchemist and tailor windows with their tabs, the costume
// mix confirmation, the earlier craft screens, and their slots.
#pragma once

/// Registers the crafting windows and components in the current run's kind registry; idempotent.
void RegisterCraftKinds();
