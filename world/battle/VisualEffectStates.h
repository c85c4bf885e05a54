// VisualEffectStates: the life of an effect item: a skeleton or particle effect playing, a sound once or looping,
// and the end that destroys it.
#pragma once

#include <cstdint>
#include <string>

#include "world/battle/ActorStates.h"
#include "world/battle/EffectItemIdleState.h"

/// VISUAL_EFFECT_STATE_TYPE slots of an item's state table.
enum class VISUAL_EFFECT_STATE_TYPE : int32_t { IDLE = 0, BEGIN = 1, END = 2, MAX = 3 };

/// Plays one of the row's animations once, then ends; a particle effect (no skeleton) ends after the row's
/// duration, so an endless field does not gather them.
class VisualEffectIdleState : public EffectItemIdleState {
public:
    /// One of the row's animation names, drawn with the general random source; empty without names.
    std::string_view GetAnimationName() const override;
    void BeginState() override;
};

/// Has its item destroyed two ticks after it begins.
class VisualEffectEndState : public ActorIdleState {
public:
    /// No step: the empty UpdateState only stops the idle actor's, so the state machine leaves an ending item be.
    using EmptyStepOf = VisualEffectEndState;
    void BeginState() override;
    void UpdateState() override {}
    void EndState() override {}
};

/// Plays the sound once; ends when it has played (at once when nothing played).
class VisualAudioClampIdleState : public EffectItemIdleState {
public:
    void BeginState() override;
};

/// Plays the sound, then again every duration_ratio + 1 updates, for its group's duration (a second without one);
/// ends at once when nothing played.
class VisualAudioLoopIdleState : public EffectItemIdleState {
public:
    void BeginState() override;
    void UpdateState() override;
    void EndState() override {}
    void Reuse() override;

private:
    int32_t _audioDuration = 0;
    int32_t _currentAudioFrame = 0;
    float _effectVolume = 0;
};
