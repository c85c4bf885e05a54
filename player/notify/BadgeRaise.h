// RaiseBadge: how player state raises a red-dot badge count.
#pragma once

#include "data/tables/UiNotificationType.h"

/// Raises the badge count of a node of the red-dot tree by `count`.
void RaiseBadge(UI_NOTIFICATION_TYPE type, int count);
