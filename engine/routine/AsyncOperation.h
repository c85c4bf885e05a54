// AsyncOperation: the handle of work that finishes on a later frame (scene loads, requests).
#pragma once

#include <functional>
#include <vector>

namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    /// Runs once when the operation completes.
    std::vector<std::function<void(AsyncOperation&)>> completed;

    void Complete() {
        if (isDone) return;
        isDone = true;
        progress = 1;
        auto callbacks = std::move(completed);
        for (auto& cb : callbacks) cb(*this);
    }
    bool IsDone() const { return isDone; }
};

} // namespace engine
