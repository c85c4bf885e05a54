// StateComponent: an entity's state objects, the running one, the pending one and the request ranking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "world/ecs/ActorStateType.h"
#include "world/ecs/Entity.h"
#include "world/ecs/EntityComponent.h"
#include "world/ecs/EntityState.h"

class StateComponent;
class StateMachineSystem;

/// The running or the pending state index of a StateComponent: reads as a plain index; a write that changes it
/// tells the component's state machine, which visits only the entities with a switch pending or a state that
/// steps each tick, instead of reading every component every tick.
class StateIndex {
public:
    StateIndex(StateComponent& owner, int32_t value) : _owner(&owner), _value(value) {}
    StateIndex(const StateIndex&) = delete;
    StateIndex& operator=(const StateIndex& other) { return *this = other._value; }
    StateIndex& operator=(int32_t value);

    operator int32_t() const { return _value; }
    /// For a cast to an enum of state slots.
    template <class E>
        requires std::is_enum_v<E>
    explicit operator E() const {
        return static_cast<E>(_value);
    }

private:
    /// The state machine's own switch, which works out afterwards whether the entity needs its next visit.
    friend class StateMachineSystem;
    void SetQuietly(int32_t value) { _value = value; }

    StateComponent* _owner;
    int32_t _value;
};

/// Owns its state objects (taken from the world's pool, returned on removal). The owner fills `States` right
/// after adding the component (SetStateCount, then SetState per slot) and sets `NextState`.
class StateComponent : public EntityComponentOf<EntityComponentIds::State> {
public:
    static constexpr int32_t NoneState = -1;

    /// Room for the largest state set (the characters') made with the component: pooled components serve
    /// actors and effects alike, and an array grown on first use would allocate mid-fight.
    StateComponent() { States.reserve(static_cast<size_t>(ACTOR_STATE_TYPE::MAX)); }
    StateComponent(const StateComponent&) = delete;
    StateComponent& operator=(const StateComponent&) = delete;

    int32_t PrevState = NoneState;
    StateIndex CurrentState{*this, NoneState};
    StateIndex NextState{*this, NoneState};
    /// One state object per index (null = no state there); characters use ACTOR_STATE_TYPE as the index.
    std::vector<EntityState*> States;

    /// Whether the state in slot `index` has a per-tick step of its own (UpdateState overridden). Known from the
    /// class when SetState put it there, so the state machine skips idle steps without reading the state; a slot
    /// past the first 64 always counts as stepping.
    bool StepsEachTick(int32_t index) const {
        return static_cast<uint32_t>(index) >= 64 || ((_stepping >> static_cast<uint32_t>(index)) & 1u) != 0;
    }

    int32_t StateCount() const { return static_cast<int32_t>(States.size()); }
    /// Requests a switch, taken at the next state-machine run; false when refused (an index outside the
    /// array, a state already current and pending, or, without `interrupt`, a weaker state than the running
    /// or the pending one). Before the first switch any valid index is taken.
    bool ChangeState(int32_t state, bool interrupt);
    /// Sizes the state array (existing states stay; new slots are empty).
    void SetStateCount(int32_t count);
    /// Puts a pooled S told its entity into slot `index` (returning what was there); nullptr for a bad index.
    template <class S>
    S* SetState(int32_t index);
    template <class S>
    S* SetState(ACTOR_STATE_TYPE index) {
        return SetState<S>(static_cast<int32_t>(index));
    }
    /// The state object of an index, or nullptr. Inline: the state machine asks it several times per entity a tick.
    EntityState* FindState(int32_t index) const {
        return static_cast<size_t>(index) < States.size() ? States[static_cast<size_t>(index)] : nullptr;
    }

    /// No current state yet; the owner sets the states and the first pending state.
    void OnAdd() override;
    /// Every state object goes back to the pool, without EndState.
    void OnRemove() override;
    void Reuse() override;

    /// Whether the state machine has anything to do for it: a switch is pending or the running state steps.
    bool NeedsVisit() const { return CurrentState != NextState || StepsEachTick(CurrentState); }

private:
    friend class StateIndex;
    friend class StateMachineSystem;
    /// Tells the state machine that lists it (if any) to visit it at its next pass.
    void Wake();

    /// The state machine that lists it, the number it was listed under (rising along the machine's list) and
    /// where it stood when last found there (checked before it is trusted: the list moves as entities leave).
    StateMachineSystem* _machine = nullptr;
    uint64_t _listedAs = 0;
    size_t _listedAt = 0;
    /// True when S, or a class between it and EntityState, declares UpdateState: the found member then belongs
    /// to that class instead of EntityState's empty default. A class that declares an empty UpdateState only to
    /// silence the step of a state it derives from says so with `using EmptyStepOf = <itself>;`, and counts as
    /// having none (a class below it that declares UpdateState again steps).
    template <class S>
    static constexpr bool SilencedStep = [] {
        if constexpr (requires { typename S::EmptyStepOf; }) {
            using Owner = typename S::EmptyStepOf;
            return std::is_same_v<decltype(&S::UpdateState), void (Owner::*)()>;
        } else {
            return false;
        }
    }();
    template <class S>
    static constexpr bool HasOwnStep = !std::is_same_v<decltype(&S::UpdateState), void (EntityState::*)()> &&
                                       !SilencedStep<S>;

    void ReturnStates();
    void PutState(int32_t index, EntityState* state, bool steps);

    /// Bit i set when slot i holds a state with its own per-tick step.
    uint64_t _stepping = 0;
};

template <class S>
S* StateComponent::SetState(int32_t index) {
    static_assert(std::is_base_of_v<EntityState, S>);
    Entity* owner = GetEntity();
    if (!owner || index < 0 || index >= StateCount()) return nullptr;
    S* state = owner->Pool().template Take<S>();
    state->SetEntity(owner);
    PutState(index, state, HasOwnStep<S>);
    return state;
}

/// The two request forms with an ACTOR_STATE_TYPE index.
namespace StateExtensions {
inline bool ChangeState(StateComponent& component, ACTOR_STATE_TYPE state) {
    return component.ChangeState(static_cast<int32_t>(state), false);
}
inline bool ChangeState(StateComponent& component, ACTOR_STATE_TYPE state, bool interrupt) {
    return component.ChangeState(static_cast<int32_t>(state), interrupt);
}
} // namespace StateExtensions
