// The raid room screens: the list request and its rows, room creation and entry, the room's member slots and
// the room server's pushes.
#include "screens/raid/UiRaidPopups.h"

#include <algorithm>
#include <charconv>

#include "data/enums/ResultCode.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGetRaidInfoList.h"
#include "net/requests/NetLeaveRoom.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Leads the player from the room list into a raid battle. Opening the list window sends a request
// whose reply fills a recycling list; a row enters its room directly, while the creation popup
// first creates a room and then enters it. Both paths end in OpenRoom, which hands the enter reply
// to the room popup. That popup keeps the member list and the leader's pid, and its slots are
// redrawn from these two after each change. Replies and clicks hold a Ref to their window or row
// and run the handler only if it still resolves.
constexpr float kRaidCellSize = 150;

// A label the template did not supply is skipped, so callers need no null checks of their own.
void SetLabel(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.Get()) l->SetText(std::string(text));
}

/// Opens the room popup on the room a successful enter reply describes.
void OpenRoom(const NetEnterRaidRoom& reply) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiRaidRoomPopupWindow* room = root ? root->UiRaidRoomPopupWindow() : nullptr;
    if (!room) return;
    room->Open();
    // Replaces the popup's member list and leader as a whole, so no member of an earlier room
    // stays in the slots.
    room->SetRoomEnterInfo(reply.playerInfoList, reply.raidAttrIdx, reply.leaderPid, reply.title, reply.password);
}

// Connects the button named under `key` to a member function. The lookup waits for AfterBuild
// because the named node may not exist yet while settings are being applied; `ctx` is captured by
// reference and must live until those callbacks have run. An empty name, a missing node or a node
// without a Button leaves the handler unconnected.
template <class Self>
void LinkButton(Self& self, const engine::TemplateValue& p, std::string_view key, engine::TemplateBuildContext& ctx,
                void (Self::*handler)()) {
    const std::string name = p.GetString(key);
    if (name.empty()) return;
    engine::Ref<Self> alive(&self);
    ctx.AfterBuild([alive, name, handler, &ctx] {
        Self* owner = alive.Get();
        engine::SceneObject* node = owner ? WidgetTemplate::FindNode(owner->Owner(), name, ctx) : nullptr;
        if (auto* button = node ? node->GetComponent<engine::Button>() : nullptr)
            button->OnClick().AddListener([alive, handler] { if (Self* s = alive.Get()) (s->*handler)(); });
    });
}
} // namespace

// ---- room row ----

void UiRaidInfoCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    CellSize = p.GetFloat("CellSize", CellSize);
    WidgetTemplate::Link(*this, p, "_textTitle", _textTitle, ctx);
    WidgetTemplate::Link(*this, p, "_textLeader", _textLeader, ctx);
    WidgetTemplate::Link(*this, p, "_textRaidName", _textRaidName, ctx);
    WidgetTemplate::Link(*this, p, "_textLevel", _textLevel, ctx);
    LinkButton(*this, p, "_buttonEnter", ctx, &UiRaidInfoCellView::OnClickEnter);
}

// Accepts only UiRaidInfoCellData. Null or another cell type sets `_data` to null and returns
// before the labels are touched; OnClickEnter then does nothing.
void UiRaidInfoCellView::SetData(UiBaseCellData* data) {
    _data = dynamic_cast<UiRaidInfoCellData*>(data);
    if (!_data) return;
    const NetRaidInfo& room = _data->RaidInfo;
    SetLabel(_textTitle, room.title);
    SetLabel(_textLeader, room.leaderName);
    const auto* raid = TableManager::Instance().RaidTableData()->TryFindData(room.attrIdx);
    if (!raid) engine::Log::Warning("raid room " + room.roomId + ": no raid " + std::to_string(room.attrIdx));
    SetLabel(_textRaidName, raid ? raid->name : std::string());
    // A raid missing from the table gives an empty name and level 0 besides the warning.
    const int32_t required = raid ? raid->required_level : 0;
    const std::string level = std::to_string(required);
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    // For a required level of 30 a level 29 player sees it in red and a level 30 player sees it
    // plain; without player data it stays plain.
    SetLabel(_textLevel, player && player->level < required ? Extensions::ToColor(level, "red") : level);
}

// `_data` is null after ResetView or a rejected SetData, so a click on such a row sends nothing.
void UiRaidInfoCellView::OnClickEnter() {
    if (!_data) return;
    engine::Ref<UiRaidInfoCellView> self(this);
    // Both ids are read at the click and the reply alone describes the room to open, so the row
    // may show another room by the time the reply comes.
    NetEnterRaidRoom::Take()->Send(_data->RaidInfo.roomId, _data->RaidInfo.roomServerId, "",
                                   [self](NetEnterRaidRoom& reply) { if (self) self->OnEnterRaidRoom(reply); });
}

// A refused entry changes nothing: the list stays as it is and the row can be clicked again.
void UiRaidInfoCellView::OnEnterRaidRoom(NetEnterRaidRoom& reply) {
    if (IsOk(reply.resultCode)) OpenRoom(reply);
}

// ---- room list ----

void UiRaidInfoCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    // Leaving the key out is allowed and merely leaves the row template unset, in which case
    // SetCellView yields no rows. A name that matches no node is reported as a build error.
    if (const std::string row = p.GetString("_uiRaidInfoCellView"); !row.empty()) {
        if (auto tmpl = ctx.FindTemplate(row)) _uiRaidInfoCellView = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("UiRaidInfoCellController: no template node \"" + row + "\"");
    }
}

// Replaces the shown rooms: old entries are cleared first, and the list reloads once after the
// last one is added. Each room is copied into its entry, so the vector passed in need not outlive
// the call.
void UiRaidInfoCellController::SetDataList(const std::vector<NetRaidInfo>& rooms) {
    ClearDataInstance();
    for (const NetRaidInfo& room : rooms) {
        auto* entry = GetInstance<UiRaidInfoCellData>();
        entry->CellSize = kRaidCellSize;
        entry->RaidInfo = room;
        AddData(entry);
    }
    ReloadData(false);
}

void UiRaidInfoCellController::Clear() {
    ClearDataInstance();
    ReloadData(false);
}

// Supplies the row for one data index. Null is returned when the scroll list or the row template
// is missing, or when the template's view is not a UiRaidInfoCellView.
engine::RecyclingCellView* UiRaidInfoCellController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_uiRaidInfoCellView) return nullptr;
    auto* view = dynamic_cast<UiRaidInfoCellView*>(list->GetCellView(_uiRaidInfoCellView));
    if (!view) return nullptr;
    view->Owner().SetActive(true);
    view->SetData(FindData(dataIndex));
    return view;
}

void UiRaidInfoPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _controller = BindNode<UiRaidInfoCellController>("controller");
    // The order must match STATE_TYPE, since SetState uses the enum value as an index: 0 empty, 1
    // normal, 2 loading.
    for (const char* name : {"stateEmpty", "stateNormal", "stateLoading"})
        _stateInstances.emplace_back(BindObject(name, true));
    engine::Ref<UiRaidInfoPopupWindow> self(this);
    if (auto* create = BindNode<engine::Button>("buttonCreate", true))
        create->OnClick().AddListener([self] { if (self) self->OnClickCreate(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
    if (UiRaidInfoCellController* controller = _controller.Get()) controller->Initialized();
}

void UiRaidInfoPopupWindow::Open() {
    UiPopupWindow::Open();
    Initialize();
}

// Runs on each Open, so page 1 is requested anew every time; the loading look stays until
// OnGetRaidInfoList picks another.
void UiRaidInfoPopupWindow::Initialize() {
    UiPopupWindow::Initialize();
    engine::Ref<UiRaidInfoPopupWindow> self(this);
    NetGetRaidInfoList::Take()->Send(1, COUNT_PER_PAGE, [self](NetGetRaidInfoList& reply) {
        if (self) self->OnGetRaidInfoList(reply);
    });
    SetState(STATE_TYPE::LOADING);
}

void UiRaidInfoPopupWindow::OnGetRaidInfoList(NetGetRaidInfoList& reply) {
    // Called before the empty check so that both outcomes end the initialization.
    InitializeFinish();
    if (reply.list.empty()) {
        SetState(STATE_TYPE::EMPTY);
        return;
    }
    SetState(STATE_TYPE::NORMAL);
    // Only the first page is asked for; a server sending more still shows one page.
    const size_t count = std::min(reply.list.size(), static_cast<size_t>(COUNT_PER_PAGE));
    // With 25 rooms in the reply the first 20 are passed on, with 7 all of them; the minimum above
    // keeps the end iterator inside the list.
    if (UiRaidInfoCellController* controller = _controller.Get())
        controller->SetDataList({reply.list.begin(), reply.list.begin() + static_cast<std::ptrdiff_t>(count)});
}

// Activates the object whose index equals the state and deactivates the others; an unbound object
// is skipped.
void UiRaidInfoPopupWindow::SetState(STATE_TYPE state) {
    _state = state;
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(i) == static_cast<int>(state));
}

void UiRaidInfoPopupWindow::OnClickCreate() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiRaidCreatePopupWindow* create = root ? root->UiRaidCreatePopupWindow() : nullptr) create->Open();
}

void UiRaidInfoPopupWindow::Quit() {
    UiPopupWindow::Quit();
    // Drops the rows on closing, so the next opening does not start with the rooms of this one.
    if (UiRaidInfoCellController* controller = _controller.Get()) controller->Clear();
}

// ---- creation ----

void UiRaidCreatePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _inputTitle = BindNode<engine::InputField>("inputTitle");
    _inputPassword = BindNode<engine::InputField>("inputPassword");
    _inputRaidIdx = BindNode<engine::InputField>("inputRaidIdx");
    engine::Ref<UiRaidCreatePopupWindow> self(this);
    if (auto* create = BindNode<engine::Button>("buttonCreate", true))
        create->OnClick().AddListener([self] { if (self) self->OnClickCreate(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiRaidCreatePopupWindow::Open() {
    UiPopupWindow::Open();
    UiPopupWindow::Initialize();
}

// Reads the raid index strictly: the number must fill the whole field. "12" gives 12, while "12a",
// " 12", "+12", an empty field and a value beyond int32_t send nothing. Title and password go out
// as typed, empty ones included.
void UiRaidCreatePopupWindow::OnClickCreate() {
    const std::string text = _inputRaidIdx ? _inputRaidIdx->Text() : std::string();
    int32_t raidIdx = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raidIdx);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return;
    const std::string password = _inputPassword ? _inputPassword->Text() : std::string();
    const std::string title = _inputTitle ? _inputTitle->Text() : std::string();
    engine::Ref<UiRaidCreatePopupWindow> self(this);
    NetCreateRaidRoom::Take()->Send(raidIdx, password, title, [self](NetCreateRaidRoom& reply) {
        if (self) self->OnCreateRaidRoom(reply);
    });
}

// Creating a room does not enter it, so a second request follows. It uses the id, server and
// password from the reply, not the input fields, which may have been edited since the click.
void UiRaidCreatePopupWindow::OnCreateRaidRoom(NetCreateRaidRoom& reply) {
    InitializeFinish();
    if (!IsOk(reply.resultCode)) return;
    engine::Ref<UiRaidCreatePopupWindow> self(this);
    NetEnterRaidRoom::Take()->Send(reply.newRoomId, reply.serverId, reply.password, [self](NetEnterRaidRoom& enter) {
        if (self) self->OnEnterRaidRoom(enter);
    });
}

// The popup closes only once the room has been entered; after a refusal it stays open with its
// inputs.
void UiRaidCreatePopupWindow::OnEnterRaidRoom(NetEnterRaidRoom& reply) {
    if (!IsOk(reply.resultCode)) return;
    OpenRoom(reply);
    Quit();
}

// ---- room ----

void UiRaidRoomPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textTitle = BindNode<engine::Label>("textTitle");
    _textPassword = BindNode<engine::Label>("textPassword");
    _textRaidIdx = BindNode<engine::Label>("textRaidIdx");
    // Fills the four label vectors in step, so index i means slot i in each of them.
    // DisplayPlayersInfo indexes them up to SLOT_COUNT - 1 without a bounds check and relies on
    // this loop having run.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const std::string n = std::to_string(i);
        _playerName.emplace_back(BindNode<engine::Label>("textName" + n));
        _playerJob.emplace_back(BindNode<engine::Label>("textJob" + n));
        _playerLevel.emplace_back(BindNode<engine::Label>("textLevel" + n));
        _playerReady.emplace_back(BindNode<engine::Label>("textReady" + n));
    }
    engine::Ref<UiRaidRoomPopupWindow> self(this);
    if (auto* start = BindNode<engine::Button>("buttonStart", true))
        start->OnClick().AddListener([self] { if (self) self->OnClickStart(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiRaidRoomPopupWindow::Open() {
    UiPopupWindow::Open();
    UiPopupWindow::Initialize();
}

void UiRaidRoomPopupWindow::SetRoomEnterInfo(const std::vector<NetGamePlayerInfo>& players, int32_t raidAttrIdx,
                                             int64_t leaderPid, std::string_view title, std::string_view password) {
    SetLabel(_textTitle, title);
    // The password only decides the lock label; its text is not displayed.
    OnPasswordChange(password);
    SetLabel(_textRaidIdx, std::to_string(raidAttrIdx));
    // Leader and members must both be stored before the redraw, which compares each member's pid
    // with the leader's.
    _leaderPid = leaderPid;
    _playerInfoList = players;
    DisplayPlayersInfo();
}

// Redraws every slot from the member list in list order. With two members, slots 0 and 1 are
// filled and slot 2 is blanked; a fourth member would stay in the list without being shown. The
// job appears as its index number.
void UiRaidRoomPopupWindow::DisplayPlayersInfo() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at < _playerInfoList.size()) {
            const NetGamePlayerInfo& member = _playerInfoList[at];
            SetLabel(_playerName[at], member.name);
            SetLabel(_playerJob[at], std::to_string(member.job_idx));
            SetLabel(_playerLevel[at], std::to_string(member.level));
            std::string_view ready = member.ready == 1 ? READY_TEXT : std::string_view();
            // Overrides the ready text, so the leader reads MASTER whatever its ready value is.
            if (member.pid == _leaderPid) ready = MASTER_TEXT;
            SetLabel(_playerReady[at], ready);
        } else {
            // Without blanking, the texts of a member who left would remain in the freed slot.
            for (auto* labels : {&_playerName, &_playerJob, &_playerLevel, &_playerReady}) SetLabel((*labels)[at], {});
        }
    }
}

// Returns four strings in the order name, job, level, ready. An index out of range gives four
// empty ones; a negative index does too, as it becomes a huge size_t.
std::vector<std::string> UiRaidRoomPopupWindow::SlotTexts(int i) const {
    std::vector<std::string> texts;
    const size_t at = static_cast<size_t>(i);
    for (auto* labels : {&_playerName, &_playerJob, &_playerLevel, &_playerReady})
        texts.push_back(at < labels->size() && (*labels)[at] ? (*labels)[at]->Text() : std::string());
    return texts;
}

// Erasing first keeps each pid in the list once: with members 1, 2, 3, a new entry of 2 gives 1,
// 3, 2. `player` must not refer to an element of Players(), because the erase moves or destroys
// elements.
void UiRaidRoomPopupWindow::AddPlayerInfo(const NetGamePlayerInfo& player) {
    std::erase_if(_playerInfoList, [&](const NetGamePlayerInfo& m) { return m.pid == player.pid; });
    _playerInfoList.push_back(player);
    DisplayPlayersInfo();
}

// The leader is taken from the call even when `pid` is not in the list, so MASTER moves to the new
// leader in the same redraw that removes the old one.
void UiRaidRoomPopupWindow::RemovePlayerInfo(int64_t pid, int64_t leaderPid) {
    std::erase_if(_playerInfoList, [&](const NetGamePlayerInfo& m) { return m.pid == pid; });
    _leaderPid = leaderPid;
    DisplayPlayersInfo();
}

// Stores the value as received, though only 1 is shown as READY. An unknown pid changes no member.
void UiRaidRoomPopupWindow::OnPlayerReady(int64_t pid, int32_t ready) {
    auto found = std::find_if(_playerInfoList.begin(), _playerInfoList.end(),
                              [&](const NetGamePlayerInfo& m) { return m.pid == pid; });
    if (found != _playerInfoList.end()) found->ready = ready;
    DisplayPlayersInfo();
}

void UiRaidRoomPopupWindow::OnPasswordChange(std::string_view password) {
    SetLabel(_textPassword, password.empty() ? UNLOCKED_TEXT : LOCKED_TEXT);
}

// Compares the user's own pid with the last leader received, so the button's role changes along
// with the leader. Another member always sends 1, so a second click does not take the ready mark
// back. The slots change only through OnPlayerReady, not here.
void UiRaidRoomPopupWindow::OnClickStart() {
    if (UserManager::Instance().Pid == _leaderPid) NetStartRoomGame::Take()->Send();
    else NetReadyRoomGame::Take()->Send(1);
}

// The leave request belongs here and not in a Quit override: OnRaidPrepare also closes the popup
// through Quit, and going into battle must not leave the room.
void UiRaidRoomPopupWindow::OnClickX() {
    NetLeaveRoom::Take()->Send();
    UiPopupWindow::OnClickX();
}

void UiRaidRoomPopupWindow::OnRaidPrepare(int64_t randomSeed, const std::vector<NetGamePlayerInfo>& players,
                                          int32_t raidAttrIdx) {
    UserManager& user = UserManager::Instance();
    // Seed, members and battle type are stored before OpenBattleUi, so they are in place when the
    // battle screen opens. The members come from the call, not from the popup's own list.
    user.SetRaidInitInfo(randomSeed, players);
    user.SetBattleInfo(BATTLE_TYPE::RAID, raidAttrIdx);
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenBattleUi();
    Quit();
}
