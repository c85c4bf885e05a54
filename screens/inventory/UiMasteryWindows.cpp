// The mastery lists: building and ordering the entries, the recycled cells and the taps that open the detail
// popups.
#include "screens/inventory/UiMasteryWindows.h"

#include <algorithm>
#include <tuple>

#include "core/atlas/AtlasManager.h"
#include "core/util/EnumNames.h"
#include "data/extensions/Extensions.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiLobbyEquipmentPopupWindow.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    // A null image is skipped, so cells whose template lacks a node still work. Passing an empty
    // name is how the cells drop their sprite.
    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

// A failed sprite lookup becomes an empty name, so callers can hand the result straight to
// SetSprite and the old picture does not stay on a recycled cell.
std::string SpriteName(const std::optional<engine::AtlasSprite>& sprite) { return sprite ? sprite->ImageName() : std::string(); }

/// The paper-doll order of an equipment row (main hand 1 .. necklace 7, other types 0).
int32_t SlotOrder(const EquipmentTable::EquipmentData& row) {
    return Extensions::ToSortOrder(Extensions::ToCHARACTER_EQUIP_SLOT_TYPE(Extensions::ToEQUIP_SLOT_TYPE(row.equip_type)));
}

} // namespace

// ---- cell data ----

void UiMasteryCellData::ClearData() {
    // Entries are reused through GetInstance, so everything the previous use left behind has to be
    // reset here. A new field in this type needs a line here as well.
    MasteryLevel = 0;
    IsAquired = false;
    Mastery25 = Mastery50 = Mastery100 = Stat(STAT_TYPE::NONE, 0);
    // Zero means "not measured yet": GetCellSize computes the height again only when it finds 0,
    // so a reused entry would otherwise keep the height of its former text.
    CellSize = 0;
}

void UiEquipmentMasteryCellData::ClearData() {
    UiMasteryCellData::ClearData();
    EquipmentId = 0;
}

void UiSkillMasteryCellData::ClearData() {
    UiMasteryCellData::ClearData();
    SkillId = 0;
}

// ---- cell views ----

void UiMasteryCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "_imageDisable", _imageDisable, ctx);
    WidgetTemplate::Link(*this, p, "_masterySlider", _masterySlider, ctx);
    WidgetTemplate::Link(*this, p, "_textMasteryLevel", _textMasteryLevel, ctx);
    WidgetTemplate::Link(*this, p, "_textMastery_0", _textMastery_0, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
}

// Accepts is answered by the derived view and checks the dynamic type, which is what makes the
// static_cast valid. Null or foreign data is ignored and the entry bound before stays in place.
void UiMasteryCellView::SetData(UiBaseCellData* data) {
    if (!data || !Accepts(*data)) return;
    _currentData = static_cast<UiMasteryCellData*>(data);
    RefreshCellView();
}

// Detaches the view from its entry before it is reused. The click listeners hold a raw pointer to
// the entry, so they must go together with _currentData.
void UiMasteryCellView::ClearSlot() {
    SetSprite(_imageIcon, std::string());
    _currentData = nullptr;
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
}

void UiMasteryCellView::RefreshCellView() {
    const UiMasteryCellData* data = _currentData;
    if (!data) return;
    // The derived view picks the picture, because equipment and skills look up their sprites in
    // different tables; the rest of the refresh is shared.
    RefreshIcon(*data);
    if (engine::Image* overlay = _imageDisable.Get()) overlay->Owner().SetActive(!data->IsAquired);
    if (engine::Label* level = _textMasteryLevel.Get()) level->SetText(std::to_string(data->MasteryLevel));
    // The level is a percentage and the slider takes a fraction: level 25 gives 0.25 and level 100
    // gives 1.0.
    if (engine::Slider* slider = _masterySlider.Get()) slider->SetValue(static_cast<float>(data->MasteryLevel) * 0.01f);
    if (engine::Label* summary = _textMastery_0.Get()) {
        const std::string text =
            UiDetail::GetMasteryStatText(data->Mastery25, data->Mastery50, data->Mastery100, data->MasteryLevel);
        // An entry without any mastery text hides the label object altogether instead of leaving
        // an empty line.
        summary->Owner().SetActive(!text.empty());
        summary->SetText(text);
    }
}

// Works out the height for an entry without binding it, so _currentData stays untouched. The order
// matters: the width is set first, then the text, and only then is the preferred height read,
// since the wrapping depends on both. Without a matching entry or a summary label the result is
// the bare padding.
float UiMasteryCellView::GetCaculateCellSize(UiBaseCellData* data, float contentSize) {
    auto* entry = data && Accepts(*data) ? static_cast<UiMasteryCellData*>(data) : nullptr;
    engine::Label* summary = _textMastery_0.Get();
    if (!entry || !summary) return CELL_PADDING;
    // The summary stretches across the cell less its margins, so the cell's width decides its wrapping.
    if (engine::RectTransform* rect = CachedRectTransform()) rect->SetSizeDelta({contentSize, rect->SizeDelta().y});
    summary->SetText(UiDetail::GetMasteryStatText(entry->Mastery25, entry->Mastery50, entry->Mastery100, entry->MasteryLevel));
    return summary->PreferredHeight() + CELL_PADDING;
}

std::string UiMasteryCellView::LevelText() const { return _textMasteryLevel ? _textMasteryLevel->Text() : std::string(); }
std::string UiMasteryCellView::SummaryText() const { return _textMastery_0 ? _textMastery_0->Text() : std::string(); }
// Reads the label object's own active flag, so the answer does not depend on whether a parent is
// hidden.
bool UiMasteryCellView::IsSummaryShown() const { return _textMastery_0 && _textMastery_0->Owner().ActiveSelf(); }
bool UiMasteryCellView::IsDisableShown() const { return _imageDisable && _imageDisable->Owner().ActiveSelf(); }
float UiMasteryCellView::SliderValue() const { return _masterySlider ? _masterySlider->Value() : 0.f; }
std::string UiMasteryCellView::IconSprite() const { return _imageIcon ? _imageIcon->Sprite() : std::string(); }

void UiEquipmentMasteryCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiMasteryCellView::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_imageGrade", _imageGrade, ctx);
}

// Lets only equipment entries through, which keeps a skill entry from being read as equipment
// after the cast in SetData.
bool UiEquipmentMasteryCellView::Accepts(const UiBaseCellData& data) const {
    return dynamic_cast<const UiEquipmentMasteryCellData*>(&data) != nullptr;
}

void UiEquipmentMasteryCellView::ClearSlot() {
    UiMasteryCellView::ClearSlot();
    SetSprite(_imageGrade, std::string());
}

void UiEquipmentMasteryCellView::SetEquipmentImage(const std::string& sprite) { SetSprite(_imageIcon, sprite); }
// The grade is first turned into the sprite name of its slot frame, then handed to the string
// overload; a grade without a sprite clears the frame.
void UiEquipmentMasteryCellView::SetGradeImage(int32_t grade) { SetGradeImage(SpriteName(UiUtil::GetEquipmentGradeSlot(grade))); }
void UiEquipmentMasteryCellView::SetGradeImage(const std::string& sprite) { SetSprite(_imageGrade, sprite); }

void UiEquipmentMasteryCellView::RefreshIcon(const UiMasteryCellData& data) {
    const int32_t id = data.TableId();
    // The reward of one piece is built only to reuse the reward sprite lookup; nothing is granted.
    SetEquipmentImage(SpriteName(UiUtil::GetRewardSprtie(Reward(REWARD_TYPE::EQUIPMENT, id, 1))));
    SetGradeImage(UiUtil::GetRewardGrade(REWARD_TYPE::EQUIPMENT, id));
}

bool UiSkillMasteryView::Accepts(const UiBaseCellData& data) const {
    return dynamic_cast<const UiSkillMasteryCellData*>(&data) != nullptr;
}

void UiSkillMasteryView::SetSkillImage(const std::string& sprite) { SetSprite(_imageIcon, sprite); }

void UiSkillMasteryView::RefreshIcon(const UiMasteryCellData& data) {
    // A skill id without a table row clears the icon, so a recycled cell does not show the skill
    // it held before.
    const auto* row = TableUtil::FindSkillTableData(data.TableId());
    SetSkillImage(row ? SpriteName(AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name)) : std::string());
}

// ---- controllers ----

void UiMasteryCellController::OnDestroy() {
    // The entries are released before the base class tears the controller down.
    ClearDataInstance();
    BaseCellController::OnDestroy();
}

// Acquired entries come first, and the derived Less orders each of the two groups. Less has to be
// a strict ordering, returning false for equal entries, as std::stable_sort requires. The casts
// rely on the list holding nothing but mastery entries.
void UiMasteryCellController::SortList() {
    // Equal entries never occur (ids differ), so the order is the same on every build of the list.
    std::stable_sort(_dataList.begin(), _dataList.end(), [this](const UiBaseCellData* l, const UiBaseCellData* r) {
        const auto& a = static_cast<const UiMasteryCellData&>(*l);
        const auto& b = static_cast<const UiMasteryCellData&>(*r);
        if (a.IsAquired != b.IsAquired) return a.IsAquired;
        return Less(a, b);
    });
}

// Creates the measuring cell on first use and returns the same one afterwards. It needs
// _cellTemplate, which GetCellSize loads before calling this; without the template the result is
// null.
UiMasteryCellView* UiMasteryCellController::MeasureView() {
    if (UiMasteryCellView* view = _measureView.Get()) return view;
    if (!_cellTemplate) return nullptr;
    // One hidden copy of the cell measures every entry; the list's own views may not exist for a row yet.
    engine::SceneObject* object = _cellTemplate->Instantiate(&Owner());
    if (!object) return nullptr;
    object->SetName("measure");
    object->SetActive(false);
    _measureView = object->GetComponent<UiMasteryCellView>();
    return _measureView.Get();
}

// The width left for a cell once the list's side paddings are taken off: a list 720 wide with
// paddings of 10 and 10 leaves 700. It must match the width of the real cells, or the measured
// text would wrap differently from the text shown.
float UiMasteryCellController::ContentWidth() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    engine::RectTransform* rect = list ? list->GetRectTransform() : nullptr;
    const float width = rect ? rect->GetRect().width : 0;
    return list ? width - static_cast<float>(list->paddingLeft + list->paddingRight) : width;
}

// Takes a view from the list and binds it to the entry at this index. The template is not loaded
// here but in GetCellSize, so null is returned while no size has been asked for. The click is
// bound separately, in OnCellViewVisibilityChanged.
engine::RecyclingCellView* UiMasteryCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_cellTemplate) return nullptr;
    auto* view = dynamic_cast<UiMasteryCellView*>(list->GetCellView(_cellTemplate));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    view->SetData(FindData(dataIndex));
    return view;
}

float UiMasteryCellController::GetCellSize(int dataIndex) {
    UiBaseCellData* data = FindData(dataIndex);
    if (!data) return BaseCellController::GetCellSize(dataIndex);
    // Each entry is measured once and then answers from its cached height, which keeps the text
    // layout from running again on every size query.
    if (data->CellSize != 0) return data->CellSize;
    // The cell template is loaded on the first measurement, under the name the derived controller
    // gives in CellViewName.
    if (!_cellTemplate) {
        if (UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(std::string(CellViewName())))
            _cellTemplate = engine::SpawnTemplate::FromTemplate(tmpl);
    }
    UiMasteryCellView* measure = MeasureView();
    data->CellSize = measure ? measure->GetCaculateCellSize(data, ContentWidth()) : UiMasteryCellView::CELL_PADDING;
    return data->CellSize;
}

// A view that leaves the screen is cleared; one that appears is bound to the entry at its current
// dataIndex and gets its click handler.
void UiMasteryCellController::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    auto* cell = dynamic_cast<UiMasteryCellView*>(&view);
    if (!cell) return;
    if (!view.active) {
        cell->ClearSlot();
        return;
    }
    auto* data = dynamic_cast<UiMasteryCellData*>(FindData(view.dataIndex));
    if (!data) return;
    cell->SetData(data);
    // A view can become visible more than once, and each BindClick adds a listener. Without this
    // removal one tap would run several handlers, some of them for entries the cell no longer
    // shows.
    if (engine::Button* button = cell->GetButton()) button->OnClick().RemoveAllListeners();
    BindClick(*cell, *data);
}

void UiMasteryCellController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseCellController::OnCellViewWillRecycle(view);
    // Clearing here as well covers a view that is recycled, so it goes back without an entry or
    // listeners.
    if (auto* cell = dynamic_cast<UiMasteryCellView*>(&view)) cell->ClearSlot();
}

std::vector<UiMasteryCellView*> UiMasteryCellController::Views() const {
    std::vector<UiMasteryCellView*> views;
    if (const engine::RecyclingScrollList* list = _scrollRectEx.Get())
        for (engine::RecyclingCellView* view : list->ActiveCellViews())
            if (auto* cell = dynamic_cast<UiMasteryCellView*>(view)) views.push_back(cell);
    return views;
}

// Redraws the cells on screen without rebuilding or sorting the list. That is enough after a level
// change, because neither Less looks at the level.
void UiMasteryCellController::RefreshVisibleCells() {
    if (engine::RecyclingScrollList* list = ScrollRectEx()) list->RefreshActiveCellViews();
}

bool UiEquipmentMasteryController::Less(const UiMasteryCellData& a, const UiMasteryCellData& b) const {
    const auto* ra = TableUtil::FindEquipmentTableData(a.TableId());
    const auto* rb = TableUtil::FindEquipmentTableData(b.TableId());
    // Entries without a table row go behind those with one, and two of them compare by id. This
    // keeps the ordering consistent even when ids are missing from the table.
    if (!ra || !rb) {
        if (ra || rb) return ra != nullptr;
        return a.TableId() < b.TableId();
    }
    // Only a row naming exactly one job counts as single; an empty list and a list of several jobs
    // are treated alike. The check also guards the front() call below.
    const auto single = [](const EquipmentTable::EquipmentData& row) { return row.require_job.size() == 1; };
    // Rows that are not tied to one job yield 0 and so tie on this key. As an example of the whole
    // key, grades 5 and 4 become -5 and -4, so the grade 5 row sorts first whatever its slot or
    // job.
    const auto job = [&](const EquipmentTable::EquipmentData& row) {
        return single(row) ? static_cast<int32_t>(row.require_job.front()) : 0;
    };
    // Grade down, slot order up; rows of one job come before the others, by job; the id settles the rest.
    return std::make_tuple(-ra->grade, SlotOrder(*ra), !single(*ra), job(*ra), a.TableId()) <
           std::make_tuple(-rb->grade, SlotOrder(*rb), !single(*rb), job(*rb), b.TableId());
}

// The listener keeps a Ref to the controller and a raw pointer to the entry. The pointer is only
// good while the entry stays in the list, which is why ClearSlot removes the listeners when the
// cell lets go of it.
void UiEquipmentMasteryController::BindClick(UiMasteryCellView& view, UiMasteryCellData& data) {
    engine::Button* button = view.GetButton();
    if (!button) return;
    engine::Ref<UiEquipmentMasteryController> self(this);
    UiMasteryCellData* entry = &data;
    button->OnClick().AddListener([self, entry] {
        MainUiController* root = UiUtil::GetMainUiController();
        UiLobbyEquipmentPopupWindow* popup = root ? root->UiLobbyEquipmentPopupWindow() : nullptr;
        if (!self || !popup) return;
        const int32_t id = entry->TableId();
        // Only an acquired entry gets a callback that copies the new level back when the popup
        // closes.
        if (entry->IsAquired) {
            popup->SetQuitCallBack([self, entry, id] {
                // The entry may have gone back to the pool with the list; only a live list's own entry is updated.
                UiEquipmentMasteryController* list = self.Get();
                // The pointer is looked up in the list before it is dereferenced. The id check
                // then catches an entry that was pooled and handed out again: if it stood for id
                // 10 and now stands for id 20, the pointer is found but the update is dropped.
                if (!list || std::find(list->DataList().begin(), list->DataList().end(), entry) == list->DataList().end() ||
                    entry->TableId() != id)
                    return;
                const int32_t level = UserManager::Instance().FindMasteryLevel(id);
                if (level == entry->MasteryLevel) return;
                entry->MasteryLevel = level;
                list->RefreshVisibleCells();
            });
        }
        popup->SetEquipment(id);
        popup->Open();
    });
}

// Higher skill ids come first, so 120 stands before 110; equal ids give false.
bool UiSkillMasteryController::Less(const UiMasteryCellData& a, const UiMasteryCellData& b) const {
    return a.TableId() > b.TableId();
}

void UiSkillMasteryController::BindClick(UiMasteryCellView& view, UiMasteryCellData& data) {
    engine::Button* button = view.GetButton();
    if (!button) return;
    engine::Ref<UiSkillMasteryController> self(this);
    UiMasteryCellData* entry = &data;
    button->OnClick().AddListener([self, entry] {
        MainUiController* root = UiUtil::GetMainUiController();
        UiLobbySkillPopupWindow* popup = root ? root->UiLobbySkillPopupWindow() : nullptr;
        if (!self || !popup) return;
        UserManager& user = UserManager::Instance();
        const int32_t id = entry->TableId();
        // A skill not yet learned has no record, so the popup is filled from the table id alone,
        // and no callback is registered for its closing.
        if (!entry->IsAquired) {
            popup->SetSkill(nullptr, id, false, false, false);
            popup->Open();
            return;
        }
        const NetSkillData* record = user.FindSkillData(id);
        // The level is copied as a number now, because the popup can raise it before the callback
        // compares against it. A missing record counts as level 0.
        const int32_t before = record ? record->level : 0;
        popup->SetQuitCallBack([self, entry, id, before] {
            UiSkillMasteryController* list = self.Get();
            // The same guard as in the equipment list: find the pointer first, then compare the
            // id, and only then write to the entry.
            if (!list || std::find(list->DataList().begin(), list->DataList().end(), entry) == list->DataList().end() ||
                entry->TableId() != id)
                return;
            const NetSkillData* now = UserManager::Instance().FindSkillData(id);
            entry->MasteryLevel = now ? now->level : 0;
            if (entry->MasteryLevel != before) list->RefreshVisibleCells();
        });
        // The skill counts as equipped when it has an index among the active skills; -1 means it
        // is in no slot.
        popup->SetSkill(record, id, true, user.FindActiveSkillIndex(id) != -1, false);
        popup->Open();
    });
}

// ---- windows ----

void UiMasteryWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _controller = BindNode<UiMasteryCellController>("_controller");
    // The controller is initialized once, at creation, before Open can fill it.
    if (UiMasteryCellController* controller = _controller.Get()) controller->Initialized();
}

// The order is fixed: build the entries, sort them, then reload, because the list asks for cells
// by index and the indices must already be final. Without a controller the window opens empty, and
// InitilzeEquipmentData may therefore use _controller unchecked.
void UiMasteryWindow::Open() {
    UiBaseWindow::Open();
    UiMasteryCellController* controller = _controller.Get();
    if (!controller) return;
    InitilzeEquipmentData();
    controller->SortList();
    controller->ReloadData(false);
}

void UiMasteryWindow::Quit() {
    UiBaseWindow::Quit();
    // The ids have to be forgotten along with the entries. If they stayed, the next Open would
    // take the acquired ones for duplicates in both passes and leave them out of the list.
    _masteryTableIds.clear();
    if (UiMasteryCellController* controller = _controller.Get()) controller->ClearDataInstance();
}

template <class T>
T* UiMasteryWindow::NewCell(const Stat& m25, const Stat& m50, const Stat& m100) {
    // The instance may have been used before, so ClearData comes before the stats are set. The
    // caller still has to fill in the id, and for acquired entries the flag and level, and then
    // add the cell to the controller.
    T* cell = _controller->GetInstance<T>();
    cell->ClearData();
    cell->Mastery25 = m25;
    cell->Mastery50 = m50;
    cell->Mastery100 = m100;
    return cell;
}

// Builds the list in two passes: first the player's mastery records, then the table rows no record
// covered. _masteryTableIds links the two, so an item with a record is not listed again as
// missing.
void UiEquipmentMasteryWindow::InitilzeEquipmentData() {
    const auto* table = TableManager::Instance().EquipmentTableData();
    for (const auto& record : UserManager::Instance().MasteryDatas) {
        const auto* row = record ? TableUtil::FindEquipmentTableData(record->attr_idx) : nullptr;
        // Skips null records, records whose id has no table row, and repeated ids; the first
        // record for an id wins.
        if (!row || !_masteryTableIds.insert(row->idx).second) continue;
        auto* cell = NewCell<UiEquipmentMasteryCellData>(row->mastery_25_stat, row->mastery_50_stat, row->mastery_100_stat);
        cell->EquipmentId = row->idx;
        cell->IsAquired = true;
        cell->MasteryLevel = record->level;
        _controller->AddCellData(cell);
    }
    for (const auto& row : table->Infos) {
        if (_masteryTableIds.contains(row.idx)) continue;
        // These cells keep what ClearData set, level 0 and not acquired, so they are drawn with
        // the disable overlay.
        auto* cell = NewCell<UiEquipmentMasteryCellData>(row.mastery_25_stat, row.mastery_50_stat, row.mastery_100_stat);
        cell->EquipmentId = row.idx;
        _controller->AddCellData(cell);
    }
}

// The same two passes as for equipment, but limited to the skills of the player's job.
void UiSkillMastertyWindow::InitilzeEquipmentData() {
    UserManager& user = UserManager::Instance();
    const JOB_TYPE job = user.JobType;
    std::vector<const PlayerSkillTable::PlayerSkillData*> rows;
    for (const auto& row : TableManager::Instance().PlayerSkillTableData()->Infos)
        if (row.job == job) rows.push_back(&row);
    // Without a single row for the job the error is logged and no entries are added; Open then
    // goes on with an empty list.
    if (rows.empty()) {
        engine::Log::Error("Job is wrong // " + EnumToNameOrNumber(job));
        return;
    }
    // Searches only the rows of the current job, so a learned skill that belongs to another job
    // yields null and is left out below.
    const auto rowOf = [&](int32_t skill) -> const PlayerSkillTable::PlayerSkillData* {
        for (const auto* row : rows)
            if (row->skill_idx == skill) return row;
        return nullptr;
    };
    for (const auto& record : user.SkillDatas) {
        const auto* row = record ? rowOf(record->attr_idx) : nullptr;
        // insert reports false for an id already taken, so a second record of the same skill adds
        // no second cell.
        if (!row || !_masteryTableIds.insert(row->skill_idx).second) continue;
        auto* cell = NewCell<UiSkillMasteryCellData>(row->mastery_25_stat, row->mastery_50_stat, row->mastery_100_stat);
        cell->SkillId = row->skill_idx;
        cell->IsAquired = true;
        cell->MasteryLevel = record->level;
        _controller->AddCellData(cell);
    }
    for (const auto* row : rows) {
        // Skills already added from a record are passed over; the rest of the job's skills appear
        // as not acquired.
        if (_masteryTableIds.contains(row->skill_idx)) continue;
        auto* cell = NewCell<UiSkillMasteryCellData>(row->mastery_25_stat, row->mastery_50_stat, row->mastery_100_stat);
        cell->SkillId = row->skill_idx;
        _controller->AddCellData(cell);
    }
}
