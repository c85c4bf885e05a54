// Template kinds of the gacha screens: the NPC window, its banner and result windows, the banner, card and rate
// slots, and the rates popup.
#pragma once

/// Registers the gacha windows and components in the current run's kind registry; idempotent.
void RegisterGachaKinds();
