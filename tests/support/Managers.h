// MakeManagers: makes the managers a test's code finds, as the game's wiring does for a run.
#pragma once

namespace test_support {

/// Makes each of `Managers`, in the order given, with its default definition (one that is live is kept). Needs a
/// running Application; a manager that takes a definition a test cares about is made with it first.
template <class... Managers>
void MakeManagers() {
    (Managers::CreateInstance(), ...);
}

} // namespace test_support
