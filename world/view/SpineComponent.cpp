// SpineComponent: taking a controller over and giving it back.
#include "world/view/SpineComponent.h"

#include "world/view/SkeletonController.h"

void SpineComponent::SetSkeleton(SkeletonController* controller) {
    _skeletonController = controller;
    _warmLines = {};
    if (!controller) return;
    const auto hot = controller->HotLines();
    _warmLines = {controller->Life().get(), hot[0], hot[1], hot[2]};
    controller->Initialize();
}

void SpineComponent::OnRemove() {
    if (SkeletonController* controller = _skeletonController.Get()) controller->Clear();
    _skeletonController.Reset();
    _warmLines = {};
}

void SpineComponent::Reuse() {
    EntityComponentOf::Reuse();
    _skeletonController.Reset();
    _warmLines = {};
}
