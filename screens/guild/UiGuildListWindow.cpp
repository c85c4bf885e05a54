// The guild list: the list and search requests, the grid of guild slots and its pull-to-refresh.
#include "screens/guild/UiGuildListWindow.h"

#include <algorithm>

#include "core/pools/GameObjectPoolManager.h"
#include "core/util/StringUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGuildRequests.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "screens/guild/GuildScreenUtil.h"
#include "screens/guild/UiGuildInfoPopupWindow.h"
#include "screens/guild/UiGuildCreatePopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiGameEvents.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCellGridGroup.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Fetches joinable guilds or one guild found by name, stores each as a pooled entry and shows the
// entries as rows of tappable slots. The window owns the requests and the grid owns the entries; a
// pull past the end of the grid reaches the window through ScrollOverCB and becomes a list
// request. Listing and searching share _isSendPacket, so one blocks the other until a reply or
// Quit clears it. Both reply handlers end in FinishRequest, which lowers that flag, reloads the
// grid and re-arms the pull. A tap on a slot hands a copy of its guild to the info popup.
constexpr int32_t kOk = static_cast<int32_t>(RESULT_CODE::OK);
} // namespace

// Puts every field back to its header default. A field added to the class needs a line here too,
// because AddData does not write them all: GuildLevel is left untouched there.
void UiGuildListCellData::ClearData() {
    GuildId = 0;
    GuildName.clear();
    GuildMessage.clear();
    GuildCount = 0;
    GuildMaxCount = 0;
    GuildLevel = 0;
    GuildMarkId = 0;
    GuildJoinType = GUILD_JOIN_TYPE::FREE;
}

void UiGuildListSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_imageGuildMark", _imageGuildMark, ctx);
    WidgetTemplate::Link(*this, p, "_lbGuildName", _lbGuildName, ctx);
    WidgetTemplate::Link(*this, p, "_lbGuildCount", _lbGuildCount, ctx);
    WidgetTemplate::Link(*this, p, "_lbGuildRank", _lbGuildRank, ctx);
    WidgetTemplate::Link(*this, p, "_requestButton", _requestButton, ctx);
}

// Each setter does nothing when the template did not supply its widget, so a slot may omit parts.
void UiGuildListSlot::SetGuildMark(std::string_view imageName) {
    if (engine::Image* image = _imageGuildMark.Get()) image->SetSprite(std::string(imageName));
}
void UiGuildListSlot::SetGuildName(std::string_view text) {
    if (engine::Label* label = _lbGuildName.Get()) label->SetText(std::string(text));
}
void UiGuildListSlot::SetGuildCount(int count) {
    // The 30 is literal text in COUNT_FORMAT: a count of 12 reads "12/30 명".
    if (engine::Label* label = _lbGuildCount.Get()) label->SetText(engine::Format(COUNT_FORMAT, count));
}
void UiGuildListSlot::SetGuildRank(int rank) {
    if (engine::Label* label = _lbGuildRank.Get()) label->SetText(engine::Format(RANK_FORMAT, rank));
}

void UiGuildListGridController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseGridCellController::ApplyTemplateSettings(p, ctx);
    // Passes the current value as the fallback, so a template without "PullUpValue" keeps the
    // header's 1.
    PullUpValue = p.GetFloat("PullUpValue", PullUpValue);
}

void UiGuildListGridController::Initialized() { BaseGridCellController::Initialized(); }

// Only stores the guild; the rows change at the next ReloadData, which FinishRequest issues once a
// reply's guilds are all in.
void UiGuildListGridController::AddData(const NetGuildData& guild) {
    auto* data = GetInstance<UiGuildListCellData>();
    data->GuildId = guild.guild_id;
    data->GuildName = guild.name;
    data->GuildCount = guild.member_num;
    data->GuildMaxCount = guild.member_max;
    data->GuildMarkId = guild.mark;
    data->GuildJoinType = static_cast<GUILD_JOIN_TYPE>(guild.join_type);
    // The default is filled in here rather than at display time, so the copy given to the info
    // popup already carries it.
    data->GuildMessage = guild.greet_message.empty() ? std::string(DEFAULT_GREETING) : guild.greet_message;
    BaseCellController::AddData(data);
}

const UiGuildListCellData* UiGuildListGridController::Guild(int index) const {
    return dynamic_cast<const UiGuildListCellData*>(FindData(index));
}

// dataIndex counts rows, not guilds: a row covers perRow consecutive entries starting at dataIndex
// * perRow. With two per row and seven guilds, row 3 covers entries 6 and 7; entry 6 gets a guild
// slot and the missing entry 7 an empty one, which keeps the row full.
engine::RecyclingCellView* UiGuildListGridController::SetCellView(int dataIndex) {
    // The static_cast is unchecked, so the cell view the base returns for this grid has to be a
    // UiCellGridGroup.
    auto* row = static_cast<UiCellGridGroup*>(BaseGridCellController::SetCellView(dataIndex));
    if (!row) return nullptr;
    // Must come before the loop, or a row that is filled again would add new slots to those it
    // already holds.
    ClearGroupInstance(row);
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    // A per-row count of 0 would make the loop below run zero times and leave each row blank; the
    // floor of 1 prevents that.
    const int perRow = std::max(1, PerCellCount());
    for (int i = dataIndex * perRow; i < dataIndex * perRow + perRow; ++i) {
        auto* data = dynamic_cast<UiGuildListCellData*>(FindData(i));
        engine::Transform* slot = data ? SpawnGridSlot(*data, row->GetTransform())
                                       : pools.SpawnUiPrefab(std::string(EMPTY_NAME), &row->GetTransform());
        // A failed spawn is skipped, so SlotInstnaces holds no null entries from here.
        if (!slot) continue;
        // Makes the child order follow the guild order, whatever position the spawn gave the
        // object.
        slot->Owner().SetAsLastSibling();
        row->SlotInstnaces.emplace_back(slot);
    }
    return row;
}

// Returns null only when the spawn fails. An object without a UiGuildListSlot is still returned,
// unfilled, so that the caller records it in the row and it can be cleared with the others.
engine::Transform* UiGuildListGridController::SpawnGridSlot(UiGuildListCellData& data, engine::Transform& parent) {
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(SLOT_NAME), &parent);
    UiGuildListSlot* slot = spawned ? spawned->Owner().GetComponent<UiGuildListSlot>() : nullptr;
    if (!slot) return spawned;
    slot->SetGuildMark(GuildScreenUtil::MarkImage(data.GuildMarkId));
    slot->SetGuildName(data.GuildName);
    slot->SetGuildCount(data.GuildCount);
    if (engine::Button* button = slot->GetRequestButton()) {
        // Slots come from a pool and may still carry the listener of an earlier guild; without
        // this, one tap would open the popup for that guild as well.
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiGuildListGridController> self(this);
        // The entry is copied: the pooled data may serve another guild by the time the slot is tapped.
        UiGuildListCellData copy = data;
        button->OnClick().AddListener([self, copy] { if (self) self->OnClickRequestButton(copy); });
    }
    return spawned;
}

// Empties the row as it leaves use, with the same clearing that SetCellView does before filling,
// so an idle row does not hold on to slots.
void UiGuildListGridController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseGridCellController::OnCellViewWillRecycle(view);
    ClearGroupInstance(dynamic_cast<UiCellGridGroup*>(&view));
}

// The guild and the join state are set before Open, so the popup opens with this guild's data
// already in place. Without a main controller or popup the tap has no effect.
void UiGuildListGridController::OnClickRequestButton(const UiGuildListCellData& data) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiGuildInfoPopupWindow* info = root ? root->UiGuildInfoPopupWindow() : nullptr;
    if (!info) return;
    info->SetGuildInfo(data);
    info->SetJoinState();
    info->Open();
}

void UiGuildListGridController::OnScrollerScrolled(engine::RecyclingScrollList& list, engine::Vector2 value,
                                                   float scrollPosition) {
    BaseGridCellController::OnScrollerScrolled(list, value, scrollPosition);
    // Arms the refresh only while a drag is in progress, so scrolling that continues after release
    // cannot trigger it. With PullUpValue 1, reaching 1.05 during a drag arms it, and moving back
    // below 1 before release does not disarm it.
    if (_dragging && list.NormalizedScrollPosition() >= PullUpValue) _pullToRefresh = true;
}

void UiGuildListGridController::OnBeginDrag(engine::PointerEventData&) { _dragging = true; }

void UiGuildListGridController::OnEndDrag(engine::PointerEventData&) {
    _dragging = false;
    // The flag stays set until the reply clears it, so one pull asks once.
    if (_pullToRefresh && ScrollOverCB) ScrollOverCB();
}

void UiGuildListWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _guildListController = BindNode<UiGuildListGridController>("guildListController");
    _inputGuildName = BindNode<engine::InputField>("inputGuildName");
    _buttonSearch = BindNode<engine::Button>("buttonSearch", true);
    _buttonClear = BindNode<engine::Button>("buttonClear", true);
    // The listeners hold this Ref and test it before use, so an event arriving after the window is
    // gone does nothing.
    engine::Ref<UiGuildListWindow> self(this);
    const auto bind = [&](engine::Button* button, void (UiGuildListWindow::*handler)()) {
        if (button) button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind(_buttonSearch.Get(), &UiGuildListWindow::OnClickSearchGuild);
    bind(_buttonClear.Get(), &UiGuildListWindow::ClearText);
    bind(BindNode<engine::Button>("buttonRefresh", true), &UiGuildListWindow::OnClickRefresh);
    bind(BindNode<engine::Button>("buttonRank", true), &UiGuildListWindow::OnClickRank);
    bind(BindNode<engine::Button>("buttonCreate", true), &UiGuildListWindow::OnClickCreateGuild);
    if (engine::InputField* input = _inputGuildName.Get())
        input->OnValueChanged().AddListener([self](const std::string& text) {
            if (self) self->ShowSearchButtons(!text.empty());
        });
    if (UiGuildListGridController* grid = _guildListController.Get()) {
        grid->Initialized();
        // A pull always asks for the joinable list, even when the grid shows a search result, so
        // it also leads back from a search.
        grid->AddScrollOverCallback([self] { if (self) self->SendRequestGuildList(); });
    }
}

void UiGuildListWindow::ShowSearchButtons(bool show) {
    if (engine::Button* b = _buttonSearch.Get()) b->Owner().SetActive(show);
    if (engine::Button* b = _buttonClear.Get()) b->Owner().SetActive(show);
}

// Asks for a new list at each opening. Rows left from before are not cleared here but when the
// reply arrives.
void UiGuildListWindow::Open() {
    UiBaseWindow::Open();
    ShowSearchButtons(false);
    SendRequestGuildList();
}

void UiGuildListWindow::Quit() {
    UiBaseWindow::Quit();
    // Without this reset, closing during a pending request would make the next Open skip its own
    // request.
    _isSendPacket = false;
}

void UiGuildListWindow::SendRequestGuildList() {
    if (_isSendPacket) return;
    // Raised before sending, so that a reply delivered inside the call would still leave the flag
    // lowered. The callback goes through a Ref, and a reply for a destroyed window is dropped.
    _isSendPacket = true;
    engine::Ref<UiGuildListWindow> self(this);
    OnlineManager::Instance().SendGetJoinableGuildList([self](NetGetJoinableGuildList& reply) {
        if (UiGuildListWindow* window = self.Get()) window->OnReceiveGetJoinableGuildList(reply);
    });
}

void UiGuildListWindow::SendSearchGuildName(std::string_view name) {
    // The same flag guards the list request, so a search started while a list is pending is
    // dropped without a message.
    if (_isSendPacket) return;
    _isSendPacket = true;
    engine::Ref<UiGuildListWindow> self(this);
    OnlineManager::Instance().SendSearchGuildByName(name, [self](NetSearchGuildByName& reply) {
        if (UiGuildListWindow* window = self.Get()) window->OnReceiveSearchGuildByName(reply);
    });
}

void UiGuildListWindow::ClearGuildList() {
    if (UiGuildListGridController* grid = _guildListController.Get()) grid->ClearDataInstance();
}

void UiGuildListWindow::ClearText() {
    if (engine::InputField* input = _inputGuildName.Get()) input->SetText({});
}

void UiGuildListWindow::OnClickSearchGuild() {
    engine::InputField* input = _inputGuildName.Get();
    // Copies the text, which keeps it intact when the field is emptied below. A missing field
    // counts as empty input and ends in the same message. The text is sent as typed: the check
    // rejects blank input but trims nothing.
    const std::string text = input ? input->Text() : std::string();
    if (StringUtil::IsEmptyOrWhiteSpace(text)) {
        UiUtil::SetSimpleMessage(EMPTY_SEARCH_TEXT);
        return;
    }
    SendSearchGuildName(text);
    if (input) input->SetText({});
}

void UiGuildListWindow::OnClickRank() { UiUtil::SetSimpleMessage("준비중입니다."); }

void UiGuildListWindow::OnClickCreateGuild() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiGuildCreatePopupWindow* create = root ? root->UiGuildCreatePopupWindow() : nullptr;
    if (!create) return;
    engine::Ref<UiGuildListWindow> self(this);
    // Runs when the creation popup quits, whether or not a guild was created; the player's
    // guild_id tells the cases apart, with 0 meaning no guild, and then this list stays open. The
    // enter event depends only on the player data and is sent even if this window is gone.
    create->SetQuitCallBack([self] {
        const NetPlayerData* player = UserManager::Instance().PlayerData.get();
        if (!player || player->guild_id == 0) return;
        UiEventManager::Instance().GetUiEvent<UiGuildEnterEvent>().SetEnter(true).Notify();
        if (UiGuildListWindow* window = self.Get(); window && window->IsOpen(true)) window->Quit();
    });
    create->Open();
}

// Both reply handlers must reach this on every path, errors included; otherwise _isSendPacket
// would stay set and block further requests until Quit.
void UiGuildListWindow::FinishRequest() {
    _isSendPacket = false;
    if (UiGuildListGridController* grid = _guildListController.Get()) {
        grid->ReloadData(true);
        grid->FinishRefresh();
    }
}

void UiGuildListWindow::OnReceiveGetJoinableGuildList(NetGetJoinableGuildList& reply) {
    UiGuildListGridController* grid = _guildListController.Get();
    // Clears before looking at the result, so a failed list request leaves the grid empty. A
    // failed search, by contrast, keeps the rows that were showing.
    ClearGuildList();
    if (reply.resultCode == kOk) {
        if (grid)
            for (const NetGuildData& guild : reply.guildList) grid->AddData(guild);
    } else {
        engine::Log::Warning("getJoinableGuildList: result " + std::to_string(reply.resultCode));
    }
    FinishRequest();
}

void UiGuildListWindow::OnReceiveSearchGuildByName(NetSearchGuildByName& reply) {
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::ERR_GUILD_IS_NOT_EXIST)) {
        UiUtil::SetSimpleMessage(NOT_FOUND_TEXT);
    } else if (reply.resultCode == kOk) {
        // A hit replaces the whole list with the single guild found; clearing only in this branch
        // is what preserves the list when nothing is found.
        ClearGuildList();
        if (UiGuildListGridController* grid = _guildListController.Get()) grid->AddData(reply.guild);
    } else {
        engine::Log::Warning("searchGuildByName: result " + std::to_string(reply.resultCode));
    }
    FinishRequest();
}
