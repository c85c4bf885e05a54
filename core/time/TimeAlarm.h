// TimeAlarm and its kinds: named alarms of the game clock that tell their observers when their moment came.
#pragma once

#include <cstdint>
#include <vector>

#include "core/time/DateTime.h"

/// Hears a value change of something it observes.
template <class T> class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnValueChange(T value) = 0;
};

/// Something observers can be added to and removed from.
template <class T> class IObservable {
public:
    virtual ~IObservable() = default;
    virtual bool Add(IObserver<T>* observer) = 0;
    virtual bool Remove(IObserver<T>* observer) = 0;
    virtual void Notify() = 0;
};

/// An alarm of the game clock, evaluated once a second. Observers are not owned; they remove themselves
/// before they die.
class TimeAlarm : public IObservable<bool> {
public:
    /// False when already observing.
    bool Add(IObserver<bool>* observer) override;
    /// False when not observing.
    bool Remove(IObserver<bool>* observer) override;
    /// OnValueChange(true) on every observer in order; a failing observer is logged and the rest still hear.
    void Notify() override;
    /// Evaluates the alarm at `processTime` (UTC).
    virtual void TimeProcess(DateTime processTime) = 0;
    /// Counts the times the alarm was set; a removal asked before the latest setting does not apply to it.
    uint64_t ArmCount() const { return _armCount; }

protected:
    uint64_t _armCount = 0;
    std::vector<IObserver<bool>*> _observers;
};

/// Fires once, in the first evaluation strictly after its end time, then unregisters itself.
class TimeAlarm_CheckTimeEnd : public TimeAlarm {
public:
    /// Sets the end time; also re-arms an alarm that fired and is waiting to be unregistered.
    void Set(DateTime endTime) {
        _end_time = endTime;
        ++_armCount;
    }
    void TimeProcess(DateTime processTime) override;
    DateTime _end_time;
};

/// Fires when the day of the month differs from the stored preference "last_join_day".
class TimeAlarm_DayChange : public TimeAlarm {
public:
    void TimeProcess(DateTime processTime) override;
    static int _lastJoinDay();
    static void SetLastJoinDay(int day);
};
