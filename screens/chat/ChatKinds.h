// RegisterChatKinds: the chat screens' template kinds.
#pragma once

/// Once a run.
void RegisterChatKinds();
