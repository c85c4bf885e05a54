// SkillAnimationPlayer: the sequence's timeline and its per-frame stepping.
#include "world/battle/SkillAnimationPlayer.h"

#include <string>

#include "data/tables/SkillTables.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "world/view/SkeletonController.h"

namespace {
// Plays a list of animation entries back to back on one skeleton. PlaySkillAnimation works out how
// long each entry lasts and starts the first; Step then adds up frame time and, when the current
// entry's time is used up, moves to the next through PlayAnimation. The timeline is computed once
// per start, so Skeleton and SkillAnimationData must be set before that call. Ratios are stored in
// ten-thousandths: 10000 times kRatio is 1.
constexpr float kRatio = 0.0001f;
}

float SkillAnimationPlayer::EntryTime(float animationDuration, const SkillAnimation& entry) {
    const float d = animationDuration / (static_cast<float>(entry.SpeedRatio) * kRatio);
    // Equals d times (end minus start). A 2 s animation with SpeedRatio 20000 gives d = 1 s; marks
    // 2500 and 7500 take 0.25 s off each side and leave 0.5 s. SpeedRatio is a divisor, so it must
    // not be 0.
    return d - d * static_cast<float>(entry.StartPercentRatio) * kRatio -
           d * (1.0f - static_cast<float>(entry.EndPercentRatio) * kRatio);
}

float SkillAnimationPlayer::AnimationDuration(int32_t index) const {
    if (!Skeleton || !Skeleton->GetSkeletonData() || !SkillAnimationData) return 0;
    const auto& entries = SkillAnimationData->animations;
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return 0;
    const auto animation =
        Skeleton->GetSkeletonData()->FindAnimation(entries[static_cast<size_t>(index)].AnimationName);
    return animation ? animation->Duration() : 0;
}

void SkillAnimationPlayer::PlaySkillAnimation() {
    _timeLine.clear();
    if (!SkillAnimationData) return;
    const auto& entries = SkillAnimationData->animations;
    for (size_t i = 0; i < entries.size(); ++i)
        _timeLine.push_back(EntryTime(AnimationDuration(static_cast<int32_t>(i)), entries[i]));
    _currentAnimationIndex = 0;
    _delta = 0;
    _isPlay = true;
    PlayAnimation(0);
}

// Leaves _currentAnimationIndex and _delta alone, so calling it directly changes the pose but not
// the timeline's place.
void SkillAnimationPlayer::PlayAnimation(int32_t index) {
    if (!Skeleton || !SkillAnimationData) return;
    const auto& entries = SkillAnimationData->animations;
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
    const SkillAnimation& entry = entries[static_cast<size_t>(index)];
    Skeleton->PlayAnimation(entry.AnimationName, false, 0);
    Skeleton->SetAnimationSpeed(static_cast<float>(entry.SpeedRatio) * kRatio);
    // The seek needs the track that PlayAnimation has just started. It uses the animation's own
    // length, not divided by speed: 2 s with start mark 2500 seeks to 0.5 s.
    if (engine::AnimationState* state = Skeleton->AnimationState())
        if (engine::TrackEntryPtr track = state->GetCurrent(0))
            track->SetTrackTime(AnimationDuration(index) * static_cast<float>(entry.StartPercentRatio) * kRatio);
}

void SkillAnimationPlayer::Step(float deltaTime) {
    if (_isPlay) {
        _delta += deltaTime;
        const size_t index = static_cast<size_t>(_currentAnimationIndex);
        if (index < _timeLine.size() && _delta > _timeLine[index]) {
            engine::Log::Info(std::to_string(_currentAnimationIndex) + "//" + std::to_string(_timeLine[index]) + "//" +
                              std::to_string(_delta));
            // The overshoot is carried into the next entry: 0.55 s against an entry of 0.5 s
            // leaves 0.05 s. This must come before the index moves, and one call passes at most
            // one entry.
            _delta -= _timeLine[index];
            ++_currentAnimationIndex;
            if (static_cast<size_t>(_currentAnimationIndex) < _timeLine.size())
                PlayAnimation(_currentAnimationIndex);
            else
                _isPlay = false;
        }
    }
    if (Skeleton) {
        Skeleton->OnFrameMove(deltaTime, true);
        Skeleton->UpdateMesh();
    }
}

void SkillAnimationPlayer::OnStart() {
    if (Skeleton) Skeleton->Initialize();
}

void SkillAnimationPlayer::OnUpdate() {
    Step(engine::Time::DeltaTime());
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) PlaySkillAnimation();
}
