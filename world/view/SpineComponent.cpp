// SpineComponent: taking a controller over and giving it back.
#include "world/view/SpineComponent.h"

#include "world/view/SkeletonController.h"

void SpineComponent::SetSkeleton(SkeletonController* controller) {
    _skeletonController = controller;
    if (!controller) return;
    controller->Initialize();
}

void SpineComponent::OnRemove() {
    if (SkeletonController* controller = _skeletonController.Get()) controller->Clear();
    _skeletonController.Reset();
}

void SpineComponent::Reuse() {
    EntityComponentOf::Reuse();
    _skeletonController.Reset();
}
