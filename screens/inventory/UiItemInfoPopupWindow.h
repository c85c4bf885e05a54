// UiItemInfoPopupWindow: the popup of one consumable item, with a use button for boxes opened from a bag entry.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/enums/BagType.h"
#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

struct NetBagData;
namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
} // namespace engine

/// Filled first (from a bag entry or a bare table id and amount), opened after. Main thread only.
class UiItemInfoPopupWindow : public UiPopupWindow<UiItemInfoPopupWindow> {
public:
    enum class STATE_TYPE : int32_t { ONLYVIEW = 0, USEABLE = 1 };

    /// An ITEM entry whose row exists: remembers it, then fills from its table id and amount; others change
    /// nothing.
    void SetItemData(const NetBagData& data);
    /// Fills from the table; a table id without a row leaves the popup as it was.
    void SetItemData(int32_t tableId, int32_t amount);
    /// The popup open, brought to the front, its description scrolled to the top.
    void Open() override;
    /// Base quit, then forgets the entry, the icon and the item kind.
    void Quit() override;
    /// Opens a resource box on the spot or hands a selective box to its reward popup.
    void OnClickUseButton();

    STATE_TYPE CurrentState() const { return _currentState; }
    const NetBagData* CachedBagData() const { return _cachedBagData; }

protected:
    void OnCreate() override;

private:
    void SetItemState(STATE_TYPE type);

    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Label> _textItemName;
    engine::Ref<engine::Image> _imageItem;
    engine::Ref<engine::SceneObject> _amountInstance;
    engine::Ref<engine::Label> _textItemAmount;
    engine::Ref<engine::Label> _textItemDecription;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    engine::Ref<engine::Button> _buttonUse;
    /// An entry of the player's bag; forgotten at Quit.
    const NetBagData* _cachedBagData = nullptr;
    ITEM_TYPE _currentItemType = ITEM_TYPE::NONE;
    STATE_TYPE _currentState = STATE_TYPE::ONLYVIEW;
};
