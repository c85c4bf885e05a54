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
    try {
        co_await routine;
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "task " + MethodName);
    } catch (...) {
        engine::Log::Exception("unknown exception", "task " + MethodName);
    }
    _isPlay = false;
}
