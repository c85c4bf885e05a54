// RegisterSharedWidgetKinds: the template kinds of the shared slots, small widgets and the tooltip.
#pragma once

/// Registers every component kind of ui/widgets but the lists' (RegisterListComponentKinds), the tooltip's
/// window included; idempotent.
void RegisterSharedWidgetKinds();
