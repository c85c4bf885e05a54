// The mark selection popup, its toggles, and the guild introduction popup.
#include "screens/guild/UiGuildMarkPopups.h"

#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGuildRequests.h"
#include "online/OnlineManager.h"
#include "screens/guild/GuildScreenUtil.h"
#include "ui/widgets/WidgetTemplate.h"

// Lets the player edit a guild's mark, greeting and join type, with a second popup that lists the
// marks to pick from. SetGuildData loads the edit popup before Open; its mark button hands the
// current mark to the selection popup and sets a quit callback, which reads the choice back. The
// selection popup fills itself with pooled toggles from the mark table on opening, and a toggle
// that goes on reports its mark through a callback. A picked mark stays local until the update
// button sends it with the greeting and join type.
void UiGuildMarkSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_imageGuild", _imageGuild, ctx);
    WidgetTemplate::Link(*this, p, "_toggle", _toggle, ctx);
}

void UiGuildMarkSlot::OnStart() {
    // AddGuildMark calls this by hand on slots that the pool may hand out again, so without the
    // guard one toggle would collect several listeners. The flag is set only once a toggle was
    // found, so a call made before that can be repeated.
    if (_wired) return;
    if (engine::Toggle* toggle = _toggle.Get()) {
        engine::Ref<UiGuildMarkSlot> self(this);
        toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->OnSelectMark(on); });
        _wired = true;
    }
}

void UiGuildMarkSlot::SetMarkImage(std::string_view imageName) {
    if (engine::Image* image = _imageGuild.Get()) image->SetSprite(std::string(imageName));
}

void UiGuildMarkSlot::SetToggleGrorup(engine::ToggleGroup* group) {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(group);
}

void UiGuildMarkSlot::SetToggleState(bool on) {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(on);
}

// The callback goes first, and the toggle is switched off silently after it left its group, so
// clearing a slot neither reports a mark nor touches the other toggles. The mark index stays until
// AddGuildMark writes a new one.
void UiGuildMarkSlot::Clear() {
    SelectMark = nullptr;
    if (engine::Toggle* toggle = _toggle.Get()) {
        toggle->SetGroup(nullptr);
        toggle->SetIsOnWithoutNotify(false);
    }
    SetMarkImage({});
}

void UiGuildMarkSlot::OnClickMark() { SetToggleState(true); }

// When the choice moves, the toggle that goes off is ignored and the one that goes on reports.
// Going from mark 2 to mark 5 thus ends with 5, whichever of the two changes is notified first.
void UiGuildMarkSlot::OnSelectMark(bool isOn) {
    if (isOn && SelectMark) SelectMark(_markIndex);
}

void UiGuildMarkSelectPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    if (auto* scroll = BindNode<engine::ScrollRect>("_scrollRect")) _content = scroll->Content();
    _togglegroup = BindNode<engine::ToggleGroup>("_togglegroup");
    engine::Ref<UiGuildMarkSelectPopupWindow> self(this);
    if (auto* select = BindNode<engine::Button>("buttonSelect", true))
        select->OnClick().AddListener([self] { if (self) self->OnClickSelect(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiGuildMarkSelectPopupWindow::Open() {
    UiPopupWindow::Open();
    InitilzieGuildMarkList();
}

void UiGuildMarkSelectPopupWindow::InitilzieGuildMarkList() {
    // A second opening must not add a second set of toggles.
    ClearSlot();
    const GuildMarkTable* table = TableManager::Instance().GuildMarkTableData();
    if (!table) return;
    for (const GuildMarkTable::GuildMarkData& row : table->Infos) AddGuildMark(row.idx, GuildScreenUtil::MarkImage(row.idx));
}

void UiGuildMarkSelectPopupWindow::AddGuildMark(int idx, std::string_view imageName) {
    engine::RectTransform* content = _content.Get();
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(SLOT_NAME), content);
    UiGuildMarkSlot* slot = spawned ? spawned->Owner().GetComponent<UiGuildMarkSlot>() : nullptr;
    if (!slot) {
        engine::Log::Warning("guild mark popup: no \"UiGuildMarkSlot\" template");
        return;
    }
    spawned->Owner().SetAsLastSibling();
    slot->OnStart();
    slot->SetMarkImage(imageName);
    slot->SetMarkIndex(idx);
    // Out of the group while it is set, so switching it on or off never moves another mark.
    slot->SetToggleGrorup(nullptr);
    // The selection must be set before the popup opens, because it is compared here: with a
    // selection of 3 the row with idx 3 starts on and the others off. A selection that no row has
    // leaves them all off.
    if (engine::Toggle* toggle = slot->Toggle()) toggle->SetIsOnWithoutNotify(idx == _selectedGuildIdx);
    slot->SetToggleGrorup(_togglegroup.Get());
    engine::Ref<UiGuildMarkSelectPopupWindow> self(this);
    // Attached after the starting state is set, so building the list cannot change the selection
    // it is built from.
    slot->AddSelectGuildMark([self](int mark) { if (self) self->OnSelectGuildMark(mark); });
    _slotInstances.emplace_back(slot);
}

void UiGuildMarkSelectPopupWindow::OnClickX() {
    // Set before Quit, because the quit callback reads the selection: 0 there makes
    // OnChangeGuildMark keep the old mark.
    _selectedGuildIdx = 0;
    Quit();
}

void UiGuildMarkSelectPopupWindow::Quit() {
    UiPopupWindow::Quit();
    ClearSlot();
}

void UiGuildMarkSelectPopupWindow::ClearSlot() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (engine::Ref<UiGuildMarkSlot>& ref : _slotInstances) {
        if (UiGuildMarkSlot* slot = ref.Get()) {
            // Cleared before it goes back, so a pooled slot keeps neither a callback into this
            // popup nor a place in its toggle group.
            slot->Clear();
            pools.DespawnUiPrefab(&slot->Owner().GetTransform());
        }
    }
    _slotInstances.clear();
}

void UiGuildModifyPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _imageGuildMark = BindNode<engine::Image>("_imageGuildMark");
    _inputField = BindNode<engine::InputField>("_inputField");
    // The number in the node name is also the GUILD_JOIN_TYPE value, which SetToggleActive and
    // SelectedJoinType rely on when they cast between index and type.
    for (int i = 0; i < 3; ++i) _toggle[i] = BindNode<engine::Toggle>("_toggle" + std::to_string(i));
    engine::Ref<UiGuildModifyPopupWindow> self(this);
    const auto bind = [&](std::string_view node, void (UiGuildModifyPopupWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(node, true))
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind("buttonMark", &UiGuildModifyPopupWindow::OnClickGuildMark);
    bind("buttonUpdate", &UiGuildModifyPopupWindow::OnClickUpdateGuildData);
    bind("buttonClose", &UiGuildModifyPopupWindow::OnClickX);
}

void UiGuildModifyPopupWindow::Open() {
    UiPopupWindow::Open();
    // A hidden group cannot switch its other toggles off: the loaded type is switched on again once it shows.
    SetToggleActive(true, _loadedJoinType);
}

void UiGuildModifyPopupWindow::SetGuildData(const NetGuildData& data) {
    _selectGuildMarkId = data.mark;
    // The value arrives as a plain number. One outside 0 to 2, such as 5, leaves the earlier
    // loaded type in place, and SetToggleActive ignores it too.
    if (data.join_type >= 0 && data.join_type <= 2) _loadedJoinType = static_cast<GUILD_JOIN_TYPE>(data.join_type);
    SetToggleActive(true, static_cast<GUILD_JOIN_TYPE>(data.join_type));
    SetGuildMark(data.mark);
    if (engine::InputField* input = _inputField.Get()) input->SetTextWithoutNotify(data.greet_message);
}

void UiGuildModifyPopupWindow::SetToggleActive(bool isOn, GUILD_JOIN_TYPE type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index > 2) return;
    if (engine::Toggle* toggle = _toggle[index].Get()) toggle->SetIsOn(isOn);
}

void UiGuildModifyPopupWindow::SetGuildMark(int id) {
    if (engine::Image* image = _imageGuildMark.Get()) image->SetSprite(GuildScreenUtil::MarkImage(id));
}

void UiGuildModifyPopupWindow::OnClickGuildMark() {
    UiGuildMarkSelectPopupWindow* marks = GuildScreenUtil::Popup<UiGuildMarkSelectPopupWindow>();
    if (!marks) return;
    marks->SetGuildMarkIndex(_selectGuildMarkId);
    engine::Ref<UiGuildModifyPopupWindow> self(this);
    marks->SetQuitCallBack([self] { if (self) self->OnChangeGuildMark(); });
    marks->Open();
}

// Runs as the selection popup quits, whether by select or close. With mark 4 loaded, picking 7
// gives 7, while closing gives 0 and leaves 4. The new mark is shown at once, but is sent only by
// the update button.
void UiGuildModifyPopupWindow::OnChangeGuildMark() {
    UiGuildMarkSelectPopupWindow* marks = GuildScreenUtil::Popup<UiGuildMarkSelectPopupWindow>();
    const int chosen = marks ? marks->SelectedGuildMarkId() : 0;
    if (chosen == 0) return;
    _selectGuildMarkId = chosen;
    SetGuildMark(chosen);
}

GUILD_JOIN_TYPE UiGuildModifyPopupWindow::SelectedJoinType() const {
    for (int i = 0; i < 3; ++i)
        if (const engine::Toggle* toggle = _toggle[i].Get(); toggle && toggle->IsOn()) return static_cast<GUILD_JOIN_TYPE>(i);
    // No toggle on would send -1, which no guild has: the guild keeps the type it had.
    return _loadedJoinType;
}

void UiGuildModifyPopupWindow::OnClickUpdateGuildData() {
    const engine::InputField* input = _inputField.Get();
    engine::Ref<UiGuildModifyPopupWindow> self(this);
    OnlineManager::Instance().SendUpdateGuildInfo(_selectGuildMarkId, input ? input->Text() : std::string(),
                                                  SelectedJoinType(), [self](NetUpdateGuildInfo& reply) {
                                                      if (self) self->OnReceiveUpdateGuildInfo(reply);
                                                  });
}

void UiGuildModifyPopupWindow::OnReceiveUpdateGuildInfo(NetUpdateGuildInfo& reply) {
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::OK)) {
        // Quitting runs the callback the opener set, which for the overview window redraws the
        // guild from the stored data.
        Quit();
        return;
    }
    engine::Log::Warning("updateGuildInfo: result " + std::to_string(reply.resultCode));
}
