// SpineComponent: the entity's controller.
#include "world/view/SpineComponent.h"

SkeletonController* SpineComponent::Skeleton() const {
    // PENDING: the controller on the entity's scene object, assigned by its factory.
    return nullptr;
}
