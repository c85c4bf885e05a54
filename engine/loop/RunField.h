// RunField<T, Tag>: a static field whose value belongs to the current run, kept in the Application's stores.
#pragma once

#include "engine/loop/Application.h"

namespace engine {

/// Declared `static constexpr RunField<int, struct CountTag> Count{};`, it reads and writes like a plain static
/// field of T, but each Application starts with a value-initialised T of its own. The handle holds no state.
template <class T, class Tag>
class RunField {
public:
    constexpr RunField() = default;

    operator T&() const { return Slot(); }
    const RunField& operator=(const T& value) const {
        Slot() = value;
        return *this;
    }
    T& operator++() const { return ++Slot(); }
    T& operator--() const { return --Slot(); }
    /// The value itself, for calls that cannot convert (templates deducing T).
    T& Get() const { return Slot(); }

private:
    struct Holder {
        T value{};
    };
    static T& Slot() { return ApplicationStore<Holder>().value; }
};

} // namespace engine
