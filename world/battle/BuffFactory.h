// BuffFactory: makes buffs by their type and numbers them.
#pragma once

class BuffFactory {
public:
    /// Restarts the buff numbering for a new world.
    static void Reset() {
        // PENDING: restart the buff guid sequence at 1000000 (kept per world).
    }
};
