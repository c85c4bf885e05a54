// CharacterKinds: registration of the character screens' components as template kinds.
#pragma once

/// Registers the character tab, its pages, slots and preview in the current run's kind registry; idempotent.
void RegisterCharacterKinds();
