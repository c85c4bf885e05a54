// Template kinds of the collection screens: the collection window and its tabs, their rows and card slots, the
// registered card list and the set-complete notice.
#pragma once

/// Registers the collection windows and components in the current run's kind registry; idempotent.
void RegisterCollectionKinds();
