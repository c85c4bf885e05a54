// ThreadJobs: work run on threads of its own whose end a routine awaits, taken up on the main thread as soon as it
// is done.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace engine {

/// Runs each of `jobs` on a thread of its own (on the calling thread when no thread can be made) and returns the
/// operation that completes on the main thread once every job has ended: at once when there are none, while the
/// loop sleeps between frames when the last one ends then (it wakes the loop), else after the updates of the next
/// frame. A job must not throw (what it throws is logged on the main thread and ends only that job) and touches
/// nothing the main thread uses meanwhile. A run that ends first waits for its jobs before it lets go of what they
/// hold. Main thread of the current Application only.
std::shared_ptr<AsyncOperation> RunOnThreads(std::vector<std::function<void()>> jobs);

} // namespace engine
