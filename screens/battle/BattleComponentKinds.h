// RegisterBattleComponentKinds: the template kinds of the battle window's components and overlay copies.
#pragma once

/// Registers the battle window, its skill buttons, plates, damage numbers and buff icons; idempotent per run.
void RegisterBattleComponentKinds();
