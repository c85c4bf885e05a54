// SkeletonController: tick-counted animation and tints.
#include "world/view/SkeletonController.h"

void SkeletonController::Initialize() {
    SkeletonRenderer::Initialize(true);
    // PENDING: a new animation state from the data; not playing, visible, alpha 1, speed 1, counters at 0.
}

void SkeletonController::PlayAnimation(std::string_view name, bool loop, float time) {
    (void)name;
    (void)loop;
    (void)time;
    // PENDING: set the animation (exact name, else lower-case) on track 0, show, restart the frame counter.
}

int32_t SkeletonController::GetAnimationFrame() const {
    // PENDING: round(duration x 30 / speed) of the animation on track 0.
    return 0;
}

void SkeletonController::SetAnimationSpeed(float speed) {
    (void)speed;
    // PENDING: store the playback factor.
}

void SkeletonController::SetColorTint(engine::Color color) {
    (void)color;
    // PENDING: "_Color" of the property block.
}

void SkeletonController::SetBlackTint(engine::Color color) {
    (void)color;
    // PENDING: "_Black" of the property block, applied.
}

void SkeletonController::ApplyTint() {
    // PENDING: apply the property block to the mesh.
}

engine::AnimationState* SkeletonController::AnimationState() const {
    // PENDING: the animation state built from the data.
    return nullptr;
}

void SkeletonController::OnFrameMove(float delta, bool apply) {
    (void)delta;
    (void)apply;
    // PENDING: count the frame and, with apply, advance and pose the skeleton at the controller's speed.
}
