// SpineComponent: taking a controller over and giving it back.
#include "world/view/SpineComponent.h"

#include "world/view/SkeletonController.h"

void SpineComponent::SetSkeleton(SkeletonController* controller) {
    // A pass that steps the controller through this component in a row of its own must not go on with it.
    if (SkeletonController* old = _skeletonController.Get()) old->LetGo();
    _skeletonController = controller;
    if (!controller) return;
    controller->Initialize();
}

void SpineComponent::OnRemove() {
    if (SkeletonController* controller = _skeletonController.Get()) controller->Clear();
    _skeletonController.Reset();
}

void SpineComponent::Reuse() {
    if (SkeletonController* controller = _skeletonController.Get()) controller->LetGo();
    EntityComponentOf::Reuse();
    _skeletonController.Reset();
}
