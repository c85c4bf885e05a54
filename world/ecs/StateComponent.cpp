// StateComponent: the request ranking; the switch itself is the state machine system's.
#include "world/ecs/StateComponent.h"

#include "world/ecs/StateMachineSystem.h"

// Ranks requests for a state switch and keeps the pooled state objects in step with their
// `_stepping` bits. An accepted request only writes NextState; that write passes through
// StateIndex, which wakes the listing state machine, and the switch itself waits for a machine
// pass. PutState indexes States unchecked, relying on the range test in SetState.
StateIndex& StateIndex::operator=(int32_t value) {
    if (value != _value) {
        _value = value;
        _owner->Wake();
    }
    return *this;
}

void StateComponent::Wake() {
    if (_machine) _machine->Wake(*this);
}

bool StateComponent::ChangeState(int32_t state, bool interrupt) {
    if (state < 0 || state >= StateCount()) return false;
    // Asking for the current state while another is pending goes on to the ranking; if accepted,
    // it cancels that switch.
    if (state == CurrentState && state == NextState) return false;
    EntityState* requested = States[static_cast<size_t>(state)];
    if (!requested) return false;
    if (CurrentState != NoneState && !interrupt) {
        const EntityState* current = FindState(CurrentState);
        const EntityState* pending = FindState(NextState);
        const int32_t order = requested->GetOrder();
        // A lower order is stronger and a tie passes: with orders 3 running and 1 pending, a
        // request of order 2 is refused.
        if ((current && order > current->GetOrder()) || (pending && order > pending->GetOrder())) return false;
    }
    NextState = state;
    return true;
}

void StateComponent::SetStateCount(int32_t count) {
    if (count < 0) count = 0;
    if (count < StateCount()) {
        Entity* owner = GetEntity();
        for (size_t i = static_cast<size_t>(count); i < States.size(); ++i)
            if (States[i] && owner) owner->Pool().Return(States[i]);
    }
    States.resize(static_cast<size_t>(count), nullptr);
    // Drops the bits of removed slots, so regrown empty ones don't count as stepping; count 3
    // keeps mask 0b111. Shifting by 64 would be undefined.
    if (count < 64) _stepping &= (uint64_t{1} << count) - 1;
}

void StateComponent::PutState(int32_t index, EntityState* state, bool steps) {
    EntityState*& slot = States[static_cast<size_t>(index)];
    if (slot && slot != state) GetEntity()->Pool().Return(slot);
    slot = state;
    if (index < 64) {
        const uint64_t bit = uint64_t{1} << index;
        _stepping = steps ? _stepping | bit : _stepping & ~bit;
    }
    // A running state that now steps needs its visits (one that stopped is simply visited once more).
    if (steps) Wake();
}

void StateComponent::ReturnStates() {
    Entity* owner = GetEntity();
    for (EntityState*& state : States) {
        if (state && owner) owner->Pool().Return(state);
        state = nullptr;
    }
    States.clear();
    _stepping = 0;
}

void StateComponent::OnAdd() {
    PrevState = NoneState;
    CurrentState = NoneState;
    NextState = NoneState;
}

void StateComponent::OnRemove() { ReturnStates(); }

void StateComponent::Reuse() {
    EntityComponentOf::Reuse();
    // Clearing keeps the capacity reserved in the constructor.
    States.clear();
    _stepping = 0;
    _machine = nullptr;
    _listedAs = 0;
    _listedAt = 0;
}
