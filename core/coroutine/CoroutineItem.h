// CoroutineItem: a reusable child of the task runner that runs one named task at a time.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

/// Lives on a child object "CoroutineItem" of the CoroutineManager; reused for the whole run.
class CoroutineItem : public engine::Behaviour {
public:
    /// The name of the task it runs or ran last.
    std::string MethodName;

    /// Marks the item playing, remembers `method` and runs `routine` to its end (then the item is idle again).
    void Play(std::string method, engine::Routine routine);
    /// Idle at once; every task of the item stops, the running routine included.
    void Stop();
    bool IsPlay() const { return _isPlay; }

private:
    engine::Routine RunToEnd(engine::Routine routine);
    bool _isPlay = false;
};
