// RaiseBadge: the one place player state hands badge counts to the UI.
#include "player/notify/BadgeRaise.h"

#include "ui/util/UiUtil.h"

void RaiseBadge(UI_NOTIFICATION_TYPE type, int count) { UiUtil::AddBadge(type, count); }
