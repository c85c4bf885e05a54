// RegisterPopupKinds: the template kinds of the shared popups: context menu, opened contents and rewards.
#pragma once

/// Registers the popups of ui/popups and their rows; idempotent.
void RegisterPopupKinds();
