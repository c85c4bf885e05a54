// The row templates the collection lists spawn from and measure with.
#include "screens/collection/CollectionData.h"

#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"

// Turns a named window template into a spawn source for a list's rows and an instance under that
// list for measuring them, and works out the width those rows get.
engine::SceneObject* CollectionList::LoadRowTemplate(std::string_view name, engine::SceneObject& list,
                                                     engine::SpawnTemplatePtr& spawn) {
    UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(name);
    if (!tmpl) return nullptr;
    spawn = engine::SpawnTemplate::FromTemplate(tmpl);
    engine::SceneObject* copy = engine::InstantiateTemplate(*tmpl, &list);
    // Kept inactive so the measuring copy does not show up as a row.
    if (copy) copy->SetActive(false);
    return copy;
}

float CollectionList::ContentWidth(const engine::RecyclingScrollList& list) {
    const engine::RectTransform* rect = list.GetRectTransform();
    // A list 500 wide with paddings 10 and 20 gives 470; without a rect the result is negative,
    // here -30.
    return (rect ? rect->RectSize().x : 0.f) - static_cast<float>(list.paddingLeft + list.paddingRight);
}
