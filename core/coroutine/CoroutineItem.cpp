// CoroutineItem: the wrapper task clears the playing flag however its routine ends.
#include "core/coroutine/CoroutineItem.h"

#include <exception>

#include "engine/base/Log.h"

void CoroutineItem::Play(std::string method, engine::Routine routine) {
    _isPlay = true;
    MethodName = std::move(method);
    StartRoutine(RunToEnd(std::move(routine)));
}

void CoroutineItem::Stop() {
    _isPlay = false;
    StopAllRoutines();
}

engine::Routine CoroutineItem::RunToEnd(engine::Routine routine) {
    // A failing task must not leave its item marked playing for the rest of the run.
    if (const std::exception_ptr failed = co_await engine::Settled(std::move(routine)))
        engine::Log::Exception(failed, "task " + MethodName);
    _isPlay = false;
}
