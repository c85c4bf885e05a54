// UiLobbyMonsterCardPopupWindow: the detail popup of one monster card: its set stats by level, registration and
// the level-up with copies of the card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

class UiCostSlot;
struct NetMonsterCardData;
namespace engine {
class Button;
class Image;
class Label;
class Slider;
class Transform;
} // namespace engine

/// Given the player's card record when there is one, then the card's table id, then opened. Registration is
/// reported at once; level-ups change the store at once and go out as one record when the popup closes. Main
/// thread only.
class UiLobbyMonsterCardPopupWindow : public UiPopupWindow<UiLobbyMonsterCardPopupWindow> {
public:
    static constexpr int32_t MAX_LEVEL = 5;

    /// The registered card (null when it is not registered): its level, and for a record its item's texts.
    void SetMosterCardData(NetMonsterCardData* card);
    /// The card item `tableId`'s icon and name; an item of another kind leaves the popup as it was.
    void SetMonsterCardData(int32_t tableId);
    /// Base open, then the level, stats, costs and buttons.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base close (quit callbacks), the level-ups as one record with the collection stats applied again, then
    /// cleared.
    void Quit() override;
    /// The reset closing performs, without the record.
    void ClearData();

    /// Registers the held card after a question; "현재 가지고 있지 않습니다." without one.
    void OnClickAcquire();
    void OnPointerDownEnhance();
    void OnPointerUpEnhance() { _isPressedEnhanceButton = false; }
    /// One level-up unless a hold has already made one.
    void OnClickEnhance();

    int32_t CurrentCardId() const { return _itemIdx; }
    int32_t MonsterCardLevel() const { return _monsterCardLevel; }
    int32_t EnhancedCount() const { return _enhancedCount; }
    const NetMonsterCardData* CurrentCardData() const { return _currentMonsterCardData; }
    /// The stat lines shown now: the current level's under the current group, then the next level's.
    std::vector<std::string> StatLines() const;

protected:
    void OnCreate() override;

private:
    void RefreshCardInfo();
    void AddStatsText(int32_t group, int32_t level, engine::Transform* parent);
    void RefreshEnhanceCost();
    /// One level-up; false (the hold ends) when the top level, the copies or the costs refuse it.
    bool EnhanceCard();
    void DespawnLines();
    void ShowNode(const engine::Ref<engine::SceneObject>& node, bool active);

    int32_t _itemIdx = 0;
    NetMonsterCardData* _currentMonsterCardData = nullptr;
    int32_t _monsterCardLevel = 1;
    int32_t _enhancedCount = 0;
    bool _isPressedEnhanceButton = false;
    bool _isEnhanced = false;

    std::vector<engine::Ref<UiCostSlot>> _uiCostSlotInstances;
    std::vector<engine::Ref<engine::Label>> _textAbilities;

    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Label> _textLevel;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Slider> _sliderLevel;
    engine::Ref<engine::SceneObject> _buttonAcquire;
    engine::Ref<engine::SceneObject> _buttonEnhance;
    engine::Ref<engine::SceneObject> _costGroup;
    engine::Ref<engine::SceneObject> _nextStatGroup;
    engine::Ref<engine::Transform> _detailLayout;
    engine::Ref<engine::Transform> _currentStatLayout;
    engine::Ref<engine::Transform> _nextStatLayout;
};
