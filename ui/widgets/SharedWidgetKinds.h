// RegisterSharedWidgetKinds: the template kinds of the shared slots, small widgets and shared popups.
#pragma once

/// Registers every component kind of ui/widgets and the tooltip, context menu, nickname, opened-contents and
/// reward popups; idempotent.
void RegisterSharedWidgetKinds();
