// RunContext: the run in progress as the modules below the loop see it, and the parts its owner lends them.
#pragma once

#include <array>
#include <cstddef>
#include <typeinfo>

#include "engine/base/Log.h"

namespace engine {

/// One run is current at a time: the one made last and not yet destroyed (the loop's Application is the kind there
/// is). Its owner lends it the parts the lower modules reach ambiently (the scene runtime, the routine scheduler),
/// found by their type, so those modules need not know what drives the run. Main thread only.
class RunContext {
public:
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    /// The current run; asserts that there is one.
    static RunContext& Current();
    static bool HasCurrent();

    /// The part of type T its owner lent; asserts that it lent one.
    template <class T> T& Part() const {
        void* part = FindPart(&typeid(T));
        ENGINE_ASSERT(part != nullptr, "the run lends no part of this type");
        return *static_cast<T*>(part);
    }
    /// The part of type T its owner lent, or null.
    template <class T> T* TryPart() const { return static_cast<T*>(FindPart(&typeid(T))); }

protected:
    /// Makes this run current for its whole life; the previous one is current again when it ends.
    RunContext();
    ~RunContext();

    /// Lends `part` for as long as this run lasts; it is found as Part<T>().
    template <class T> void Lend(T& part) { AddPart(&typeid(T), &part); }

private:
    /// The parts a run lends: few, so a walk is the fastest lookup.
    static constexpr size_t MaxParts = 4;
    struct Lent {
        const void* key = nullptr;
        void* part = nullptr;
    };

    void* FindPart(const void* key) const {
        for (size_t i = 0; i < _partCount; ++i)
            if (_parts[i].key == key) return _parts[i].part;
        return nullptr;
    }
    void AddPart(const void* key, void* part);

    RunContext* _previous;
    std::array<Lent, MaxParts> _parts{};
    size_t _partCount = 0;
};

} // namespace engine
