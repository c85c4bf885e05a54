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

/// Owns its state objects (taken from the world's pool, returned on removal). The owner fills `States` right
/// after adding the component (SetStateCount, then SetState per slot) and sets `NextState`.
class StateComponent : public EntityComponentOf<EntityComponentIds::State> {
public:
    static constexpr int32_t NoneState = -1;

    /// Room for the largest state set (the characters') made with the component: pooled components serve
    /// actors and effects alike, and an array grown on first use would allocate mid-fight.
    StateComponent() { States.reserve(static_cast<size_t>(ACTOR_STATE_TYPE::MAX)); }

    int32_t PrevState = NoneState;
    int32_t CurrentState = NoneState;
    int32_t NextState = NoneState;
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

private:
    /// True when S, or a class between it and EntityState, declares UpdateState: the found member then belongs
    /// to that class instead of EntityState's empty default.
    template <class S>
    static constexpr bool HasOwnStep = !std::is_same_v<decltype(&S::UpdateState), void (EntityState::*)()>;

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
