// RaidKinds: registration of the raid room screens and their list parts as template kinds.
#pragma once

/// Registers the room list, its controller and row, the creation popup and the room popup; idempotent.
void RegisterRaidKinds();
