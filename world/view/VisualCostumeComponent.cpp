// VisualCostumeComponent: the look of an entity.
#include "world/view/VisualCostumeComponent.h"

GENDER_TYPE VisualCostumeComponent::GetGender() const {
    // PENDING: the gender of the costume layer handler.
    return GENDER_TYPE::MAX;
}
