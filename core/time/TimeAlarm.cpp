// TimeAlarm kinds: observer lists and the end-time and day-change tests.
#include "core/time/TimeAlarm.h"

#include <algorithm>
#include <exception>

#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"

bool TimeAlarm::Add(IObserver<bool>* observer) {
    // A duplicate is refused, so an observer hears each alarm once and a single Remove() is enough
    // to take it out.
    if (std::find(_observers.begin(), _observers.end(), observer) != _observers.end()) return false;
    _observers.push_back(observer);
    return true;
}

bool TimeAlarm::Remove(IObserver<bool>* observer) {
    auto it = std::find(_observers.begin(), _observers.end(), observer);
    if (it == _observers.end()) return false;
    _observers.erase(it);
    return true;
}

void TimeAlarm::Notify() {
    // A copy: an observer may remove itself (or others) while hearing the alarm.
    const std::vector<IObserver<bool>*> observers = _observers;
    for (IObserver<bool>* observer : observers) {
        if (!observer) continue;
        engine::Log::Guarded("time alarm observer", [observer] { observer->OnValueChange(true); });
    }
}

void TimeAlarm_CheckTimeEnd::TimeProcess(DateTime processTime) {
    if (_end_time < processTime) {
        // This only queues the removal, together with the current arm count. It must precede
        // Notify(): an observer calling Set() then raises the count past the queued one, and the
        // alarm is kept.
        TimeManager::Instance().RemoveTimer(this);
        Notify();
    }
}

// The default 0 equals no day of the month, so the first evaluation without a stored day fires.
int TimeAlarm_DayChange::_lastJoinDay() { return engine::Preferences::GetInt("last_join_day", 0); }

void TimeAlarm_DayChange::SetLastJoinDay(int day) { engine::Preferences::SetInt("last_join_day", day); }

void TimeAlarm_DayChange::TimeProcess(DateTime processTime) {
    if (_lastJoinDay() != processTime.Day()) {
        // Stored before notifying, so the same day does not fire again at the next evaluation.
        SetLastJoinDay(processTime.Day());
        Notify();
    }
}
