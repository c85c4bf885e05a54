// Template kinds of the shop screens: the shop window and its tabs, the grid and product slot, the buy popup, the
// coupon popup and the diamond window.
#pragma once

/// Registers the shop windows and components in the current run's kind registry; idempotent.
void RegisterShopKinds();
