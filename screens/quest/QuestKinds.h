// Registration of the quest screens' template kinds.
#pragma once

/// Registers the quest popup, its pages, the quest row and the point box; once a run.
void RegisterQuestKinds();
