// UiHeaderStack: the stack of resource header states that open windows pushed on the top bar.
#pragma once

#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "screens/lobby/HeaderData.h"

/// The store behind UiUtil::OpenHeaderResource: one for the run, so every window shares it. Main thread only.
class UiHeaderStack : public MonoSingleton<UiHeaderStack> {
public:
    /// The pushed states; the last entry is the one shown.
    std::vector<HeaderData> headerDataList;

protected:
    bool WantsFrameCalls() const override { return false; }
};
