// UiMonsterCardListPopupWindow: the player's registered single cards, one cell per complete single-card set with
// the card's picture, its level on a bar of five and the set's stats at that level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "screens/collection/CollectionData.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class Slider;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One registered card.
class UiMonsterCardSingleCellData : public UiBaseCellData {
public:
    /// The card's item id.
    int32_t TableId = 0;
    /// The registered card's level as last shown.
    int32_t MonsterCardLevel = 0;
    /// Chooses the wording of the stat text; this list always shows the "[등록시]" one.
    bool IsAquired = false;
    void ClearData() override { TableId = 0; }
};

/// A card's cell (template "UiMonsterCardSingleView").
class UiMonsterCardSingleView : public BaseCellView {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiMonsterCardSingleView";
    static constexpr std::string_view ACQUIRCE_TEXT_FORMAT = "[등록효과] {0}";
    static constexpr std::string_view NORAML_TEXT_FORMAT = "[등록시] {0}";

    void SetData(UiMonsterCardSingleCellData* data);
    void RefreshCellView() override;
    void SetCardImage(std::string_view sprite);
    /// The level number and the bar at level / 5.
    void SetCardLevel(int32_t level);
    void SetAquireStat(bool isAcquired, int32_t groupId, int32_t level);
    /// The set's stats at `level`, "{0} + {1}" and a line break each; "" when it has none.
    static std::string GetAcquieText(int32_t groupId, int32_t level);
    /// The picture, the data and every tap handler removed.
    void ClearSlot();
    engine::Button* GetButton() const { return _button.Get(); }

    /// The stat text's height at `contentSize` across plus the fixed part's height.
    float GetCaculateCellSize(UiBaseCellData* data, float contentSize) override;

    UiMonsterCardSingleCellData* CurrentData() const { return _currentData; }
    std::string LevelText() const;
    float LevelBar() const;
    std::string StatText() const;
    std::string CardImage() const;

    /// Reads "_imageCard", "_button", "_masterySlider", "_textMasteryLevel", "_acquireText" and
    /// "_masteryGroupTrasnform".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Image> _imageCard;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Slider> _masterySlider;
    engine::Ref<engine::Label> _textMasteryLevel;
    engine::Ref<engine::Label> _acquireText;
    engine::Ref<engine::RectTransform> _masteryGroupTrasnform;
    UiMonsterCardSingleCellData* _currentData = nullptr;
};

/// The list of registered cards.
class UiMonsterCardSingleConstroller : public BaseCellController {
public:
    void AddCellData(UiMonsterCardSingleCellData* data) { AddData(data); }
    /// The card's detail popup; when it closes the card's cell follows its level.
    void OnClickCard(const UiMonsterCardSingleCellData& data);
    /// Takes the registered card's level; redraws the visible cells when it changed.
    void RefreshCardView(int32_t tableId);
    /// Every cell back to the pool, and the list reloaded empty.
    void Clear();

    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    float GetCellSize(int dataIndex) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;

    UiMonsterCardSingleCellData* Cell(int index) const { return dynamic_cast<UiMonsterCardSingleCellData*>(FindData(index)); }
    /// The cells on screen, in list order.
    std::vector<UiMonsterCardSingleView*> Views() const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    UiMonsterCardSingleView* Template();

    CollectionList::MeasuredTemplate<UiMonsterCardSingleView> _monsterCardView;
};

/// Opened from the monster card collection tab. Main thread only.
class UiMonsterCardListPopupWindow : public UiPopupWindow<UiMonsterCardListPopupWindow> {
public:
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit (the opener's callbacks run), then every cell back to the pool.
    void Quit() override;
    /// One cell per complete single-card set, in the order the collection reports them.
    void InitilzeCardData();

    UiMonsterCardSingleConstroller* Controller() const { return _controller.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiMonsterCardSingleConstroller> _controller;
};
