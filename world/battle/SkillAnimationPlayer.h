// SkillAnimationPlayer: the developer preview that plays a skill animation sequence on a skeleton.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"

class SkeletonController;
struct SkillAnimation;
struct SkillAnimationTable_SkillAnimationData;

/// A scene component a preview scene places next to a skeleton; no world or game screen makes it. Each entry of
/// the sequence plays its animation from its start mark to its end mark at its own speed, one after another; the
/// A key starts the sequence again. Driven by the frame loop's time.
class SkillAnimationPlayer : public engine::Behaviour {
public:
    /// The controller to drive and the row to play (set by the scene).
    SkeletonController* Skeleton = nullptr;
    const SkillAnimationTable_SkillAnimationData* SkillAnimationData = nullptr;

    /// Seconds an entry lasts on the timeline: the animation's length at the entry's speed, between its marks.
    static float EntryTime(float animationDuration, const SkillAnimation& entry);

    /// Builds the timeline and plays the first entry.
    void PlaySkillAnimation();
    /// Plays entry `index` from its start mark at its speed.
    void PlayAnimation(int32_t index);
    /// One frame of `deltaTime` seconds: the timeline, then the skeleton advanced and drawn.
    void Step(float deltaTime);

    bool IsPlay() const { return _isPlay; }
    int32_t CurrentAnimationIndex() const { return _currentAnimationIndex; }
    const std::vector<float>& TimeLine() const { return _timeLine; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float AnimationDuration(int32_t index) const;

    bool _isPlay = false;
    int32_t _currentAnimationIndex = 0;
    float _delta = 0;
    std::vector<float> _timeLine;
};
