// The skill and equipment mastery lists: the overview window's two tabs, each a recycled list of every equipment
// (or every skill of the job) with the player's mastery level, acquired entries first.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/values/Stat.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class Slider;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One entry of a mastery list: its level (0 when not acquired) and the three step stats of its row.
class UiMasteryCellData : public UiBaseCellData {
public:
    int32_t MasteryLevel = 0;
    bool IsAquired = false;
    Stat Mastery25;
    Stat Mastery50;
    Stat Mastery100;
    /// The entry's table id (EquipmentId or SkillId).
    virtual int32_t TableId() const = 0;
    void ClearData() override;
};

class UiEquipmentMasteryCellData final : public UiMasteryCellData {
public:
    int32_t EquipmentId = 0;
    int32_t TableId() const override { return EquipmentId; }
    void ClearData() override;
};

class UiSkillMasteryCellData final : public UiMasteryCellData {
public:
    int32_t SkillId = 0;
    int32_t TableId() const override { return SkillId; }
    void ClearData() override;
};

/// A mastery cell: icon, the overlay of an entry not acquired yet, level with its bar and the step summary
/// ("_imageIcon", "_imageDisable", "_masterySlider", "_textMasteryLevel", "_textMastery_0", "_button").
class UiMasteryCellView : public BaseCellView {
public:
    /// Added to the summary's height for the icon row and the margins.
    static constexpr float CELL_PADDING = 110;

    /// Keeps `data` when it is of this view's kind and refreshes.
    void SetData(UiBaseCellData* data);
    /// Icon cleared, data dropped, the button's listeners removed.
    virtual void ClearSlot();
    engine::Button* GetButton() const { return _button.Get(); }
    void RefreshCellView() override;
    /// The summary label's preferred height for the entry's summary at `contentSize` wide, plus CELL_PADDING.
    float GetCaculateCellSize(UiBaseCellData* data, float contentSize) override;

    UiMasteryCellData* CurrentData() const { return _currentData; }
    std::string LevelText() const;
    std::string SummaryText() const;
    bool IsSummaryShown() const;
    bool IsDisableShown() const;
    float SliderValue() const;
    std::string IconSprite() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// Whether `data` is this view's kind of entry.
    virtual bool Accepts(const UiBaseCellData& data) const = 0;
    /// The entry's icon (and grade frame).
    virtual void RefreshIcon(const UiMasteryCellData& data) = 0;

    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageDisable;
    engine::Ref<engine::Slider> _masterySlider;
    engine::Ref<engine::Label> _textMasteryLevel;
    engine::Ref<engine::Label> _textMastery_0;
    engine::Ref<engine::Button> _button;
    UiMasteryCellData* _currentData = nullptr;
};

/// Adds the grade frame "_imageGrade".
class UiEquipmentMasteryCellView final : public UiMasteryCellView {
public:
    void ClearSlot() override;
    void SetEquipmentImage(const std::string& sprite);
    void SetGradeImage(int32_t grade);
    void SetGradeImage(const std::string& sprite);
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    bool Accepts(const UiBaseCellData& data) const override;
    void RefreshIcon(const UiMasteryCellData& data) override;

private:
    engine::Ref<engine::Image> _imageGrade;
};

class UiSkillMasteryView final : public UiMasteryCellView {
public:
    void SetSkillImage(const std::string& sprite);

protected:
    bool Accepts(const UiBaseCellData& data) const override;
    void RefreshIcon(const UiMasteryCellData& data) override;
};

/// A mastery list's controller: entries sorted acquired first, views from the cell template, a tap opening the
/// entry's detail popup.
class UiMasteryCellController : public BaseCellController {
public:
    void AddCellData(UiMasteryCellData* data) { AddData(data); }
    /// Acquired first, then the kind's own order.
    void SortList();
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    /// The stored size, measured once from the cell template.
    float GetCellSize(int dataIndex) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;
    void OnCellViewWillRecycle(engine::RecyclingCellView& view) override;
    /// The visible views, in list order.
    std::vector<UiMasteryCellView*> Views() const;
    /// Refreshes the views on screen.
    void RefreshVisibleCells();

protected:
    /// The cell template's name.
    virtual std::string_view CellViewName() const = 0;
    /// Strict order of two entries of the same acquired state.
    virtual bool Less(const UiMasteryCellData& a, const UiMasteryCellData& b) const = 0;
    /// Binds the tap of a shown cell.
    virtual void BindClick(UiMasteryCellView& view, UiMasteryCellData& data) = 0;
    void OnDestroy() override;

private:
    UiMasteryCellView* MeasureView();
    float ContentWidth();

    engine::SpawnTemplatePtr _cellTemplate;
    engine::Ref<UiMasteryCellView> _measureView;
};

class UiEquipmentMasteryController final : public UiMasteryCellController {
protected:
    std::string_view CellViewName() const override { return "UiEquipmentMasteryCellView"; }
    /// Rows present first, higher grade, lower slot order; single-job rows before the others, by job; then id.
    bool Less(const UiMasteryCellData& a, const UiMasteryCellData& b) const override;
    void BindClick(UiMasteryCellView& view, UiMasteryCellData& data) override;
};

class UiSkillMasteryController final : public UiMasteryCellController {
protected:
    std::string_view CellViewName() const override { return "UiSkillMasteryView"; }
    /// Higher skill id first.
    bool Less(const UiMasteryCellData& a, const UiMasteryCellData& b) const override;
    void BindClick(UiMasteryCellView& view, UiMasteryCellData& data) override;
};

/// A mastery list window: built on every Open, emptied on Quit. Its template carries the list "_controller".
class UiMasteryWindow : public UiBaseWindow {
public:
    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    UiMasteryCellController* Controller() const { return _controller.Get(); }

protected:
    void OnCreate() override;
    /// Appends the entries: the acquired ones (their ids into `_masteryTableIds`), then the rest.
    virtual void InitilzeEquipmentData() = 0;
    /// A pooled, cleared entry of T with the three step stats.
    template <class T>
    T* NewCell(const Stat& m25, const Stat& m50, const Stat& m100);

    engine::Ref<UiMasteryCellController> _controller;
    std::set<int32_t> _masteryTableIds;
};

/// Every equipment of the equipment table with the player's mastery level of it.
class UiEquipmentMasteryWindow final : public UiMasteryWindow {
protected:
    void InitilzeEquipmentData() override;
};

/// Every skill of the player's job with its level.
class UiSkillMastertyWindow final : public UiMasteryWindow {
protected:
    void InitilzeEquipmentData() override;
};
