// CharacterKinds: registration of the character screens' components as template kinds.
#pragma once

/// Registers the stat console in the current run's kind registry; idempotent.
void RegisterCharacterKinds();
