// UiArenaHistoryPopupWindow and its list: the player's latest arena fights, one recycled cell a fight telling
// which side the player was on, who won and when.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "records/NetSocialData.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseCellView.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class NetGetArenaHistoryList;

/// One fight of the list.
class UiArenaHistoryCellData : public UiBaseCellData {
public:
    static constexpr float CELL_SIZE = 180;
    NetArenaHistoryData ArenaHistoryData;
    bool HasData = false;
    void ClearData() override {
        ArenaHistoryData = {};
        HasData = false;
    }
};

/// One fight's cell (template "UiArenaHistoryCellView"): "labelMyName", "labelOtherName", "myWinIcon",
/// "otherWinIcon", "labelRegDate" and "arrowInstance" (LEFT, RIGHT). Names are other players' text.
class UiArenaHistoryCellView : public BaseCellView {
public:
    enum class ARROW_STATE : int32_t { LEFT = 0, RIGHT = 1 };
    /// Shows the fight from the player's side (`pid`); data of another kind is ignored.
    void SetData(UiBaseCellData* data, int64_t pid);
    void SetArrowState(ARROW_STATE state);

    std::string MyName() const;
    std::string OtherName() const;
    std::string MyIcon() const;
    std::string OtherIcon() const;
    std::string RegDate() const;
    /// The arrow shown; none before the first fight that names the player.
    std::optional<ARROW_STATE> Arrow() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _labelMyName;
    engine::Ref<engine::Label> _labelOtherName;
    engine::Ref<engine::Image> _myWinIcon;
    engine::Ref<engine::Image> _otherWinIcon;
    engine::Ref<engine::Label> _labelRegDate;
    std::vector<engine::Ref<engine::SceneObject>> _arrowInstance;
};

/// The list controller: one cell per fight, in reply order.
class UiArenaHistoryCellController : public BaseCellController {
public:
    static constexpr std::string_view CELL_VIEW_NAME = "UiArenaHistoryCellView";
    void SetDataList(const std::vector<NetArenaHistoryData>& list);
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    /// Removes the entry at `index` when it is inside the list and resizes the list.
    void RemoveCellIndex(int index);
    void Clear();
    /// The views on screen, in list order.
    std::vector<UiArenaHistoryCellView*> Views() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::SpawnTemplatePtr _cellTemplate;
    float _prevScrollValue = 0;
};

/// Its template carries the list "uiArenaHistoryCellController", "stateInstances" (EMPTY, NORMAL, LOADING) and
/// "buttonClose".
class UiArenaHistoryPopupWindow : public UiPopupWindow<UiArenaHistoryPopupWindow> {
public:
    enum class STATE_TYPE : int32_t { EMPTY = 0, NORMAL = 1, LOADING = 2 };

    /// Opens and asks for the fights.
    void Open() override;
    using UiPopupWindow::Open;
    /// Clears the list.
    void Quit() override;
    /// The loading state and the request.
    void Initialize() override;
    void OnGetArenaHistoryList(NetGetArenaHistoryList& reply);

    STATE_TYPE State() const { return _state; }
    UiArenaHistoryCellController* Controller() const { return _uiArenaHistoryCellController.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    void OnCreate() override;

private:
    void SetState(STATE_TYPE state);

    engine::Ref<UiArenaHistoryCellController> _uiArenaHistoryCellController;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    STATE_TYPE _state = STATE_TYPE::EMPTY;
};
