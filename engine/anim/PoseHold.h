// PoseHold: whoever keeps, for a while, what a skeleton's quiet steps change in a place of its own.
#pragma once

namespace engine {

/// A walk that steps many skeletons every tick may keep what a step of one that reports nothing reads and changes
/// (its times, its counters) in a dense row of its own, so that such a step touches neither the skeleton, its
/// animation state, its track entry nor its renderer. While it holds them, each of these objects points here, and
/// every read or change of what the held steps changed (and every change of what they depend on) gives the row
/// back first: the objects then stand exactly as the steps would have left them.
class PoseHold {
public:
    /// Writes what the held steps changed into the objects and lets go of them (they no longer point here).
    virtual void GiveBack() = 0;

protected:
    ~PoseHold() = default;
};

} // namespace engine
