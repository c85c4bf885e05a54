// UiBaseDynamicMenuTab: a tab bar whose tabs are spawned at run time, each carrying a function value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class BaseDynamicMenuSlot;

/// The window rebuilds the bar with ClearSubTabIsntances, AddSubTab per tab and SetCurrentTab. The bar reports
/// the clicked tab's function value and highlights the tab whose value is selected.
class UiBaseDynamicMenuTab : public engine::UiBehaviour {
public:
    /// Spawns the slot template under the spawn transform, names it after its position, fills it with `title`
    /// and `functionValue` and appends it. A template that cannot be spawned, or has no slot component, is
    /// reported and adds no tab.
    void AddSubTab(std::string_view slotTemplateName, std::string_view title, int functionValue);
    /// Selects the value and raises EventOnClickTab with it, also when it is already selected.
    void OnClickTabButton(int functionValue);
    /// Gives the selected sprite to the tab whose TabIndex is `functionValue`, the other sprite to the rest.
    void SetMenuTab(int functionValue);
    /// Re-styles for the stored value after the tabs were rebuilt.
    void SetCurrentTab() { SetMenuTab(_currentTabIndex); }
    /// Clears every tab's click handlers and returns the tabs to the pool under the despawn transform; the
    /// selected value stays.
    void ClearSubTabIsntances();

    /// The selected function value; -1 until the first selection.
    int CurrentTabIndex() const { return _currentTabIndex; }
    /// The spawned tabs in the order added (a destroyed one tests as absent).
    const std::vector<engine::Ref<BaseDynamicMenuSlot>>& SubTabInstances() const { return _subTabInstances; }

    /// Reads "spawnTransform" and "despawnTransform" (node names; default: the bar's own node),
    /// "spriteActiveSprite" and "spriteEnableSprite" (sprite names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    /// Raised with the clicked tab's function value.
    engine::Signal<int> EventOnClickTab;

    engine::Ref<engine::Transform> _spawnTransform;
    engine::Ref<engine::Transform> _despawnTransform;
    std::string _spriteActiveSprite;
    std::string _spriteEnableSprite;

private:
    engine::SceneObject* Spawn(std::string_view templateName);
    void Despawn(engine::SceneObject* object);

    /// The bar's own spawn pool: taken-back slots wait inactive and are reused for the same template.
    engine::Ref<engine::SpawnPool> _slotPool;
    std::vector<engine::Ref<BaseDynamicMenuSlot>> _subTabInstances;
    int _currentTabIndex = -1;
};
