// RaiseBadge: the one place player state hands badge counts to the UI.
#include "player/notify/BadgeRaise.h"

void RaiseBadge(UI_NOTIFICATION_TYPE type, int count) {
    // PENDING: UiUtil::AddBadge(type, count) raises the node's count in the badge manager and lights the marks of
    // its ancestors (the UI routines).
    (void)type;
    (void)count;
}
