// The explore tab: its mode slots, and what follows a tower or arena battle.
#include "screens/lobby/UiLobbyBodyExploreWindow.h"

#include <algorithm>
#include <cctype>

#include "core/audio/SoundManager.h"
#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/battle/BattleClear.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Runs the explore tab and its mode slots. A slot takes its mode, labels and button from the
// template, then writes its title and status lines from player data whenever it is enabled. After
// the build its button gets a listener that climbs the scene tree to the enclosing tab, which
// picks the response by the slot's mode. Status lines are filled through a cursor that
// RefreshPairText resets before the first SetText. The battle handlers at the end pass outcomes on
// to the player data, the fail popup or OnlineManager.
bool IsBlank(std::string_view text) {
    // The cast matters for Korean names: their UTF-8 bytes can be negative as plain char, which
    // isspace does not accept. Empty text counts as blank too, since all_of is true for an empty
    // range.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

void UiExploerSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "slotButton", _slotButton, ctx);
    WidgetTemplate::Link(*this, p, "textTitile", _textTitile, ctx);
    // Without the setting the slot keeps its current mode, MAX by default; an unknown name is
    // reported and also leaves the mode unchanged.
    if (const std::string state = p.GetString("exploereState"); !state.empty()) {
        static constexpr std::array<std::pair<std::string_view, EXPLOER_TYPE>, 6> Names{{
            {"GUILD", EXPLOER_TYPE::GUILD},
            {"RAID", EXPLOER_TYPE::RAID},
            {"INFINITE_TOWER", EXPLOER_TYPE::INFINITE_TOWER},
            {"ARENA", EXPLOER_TYPE::ARENA},
            {"STORY", EXPLOER_TYPE::STORY},
            {"MAX", EXPLOER_TYPE::MAX},
        }};
        auto it = std::find_if(Names.begin(), Names.end(), [&](const auto& n) { return n.first == state; });
        if (it == Names.end()) ctx.Error("exploereState: no mode \"" + state + "\"");
        else _exploereState = it->second;
    }
    const engine::TemplateValue* pairs = p.Find("textPairInstances");
    if (!pairs || !pairs->IsArray()) return;
    // Link receives references to the elements, so the vector gets its full size first; growing it
    // inside the loop could move pairs already handed out.
    _textPairInstances.resize(pairs->Items().size());
    for (size_t i = 0; i < pairs->Items().size(); ++i) {
        WidgetTemplate::Link(*this, pairs->Items()[i], "TextTitle", _textPairInstances[i].TextTitle, ctx);
        WidgetTemplate::Link(*this, pairs->Items()[i], "TextSubText", _textPairInstances[i].TextSubText, ctx);
    }
    // The slot's button reports the slot to the explore tab it lies in.
    engine::Ref<UiExploerSlot> self(this);
    // The button reference is read when the callback runs, not while the settings are being
    // applied.
    ctx.AfterBuild([self] {
        engine::Button* button = self ? self->_slotButton.Get() : nullptr;
        if (!button) return;
        // The listener holds a Ref instead of a bare this, so a tap after the slot is gone is
        // ignored.
        button->OnClick().AddListener([self] {
            if (!self) return;
            // The tab is looked up at each tap, starting from the slot's own object. The nearest
            // one wins, and with none above the slot the tap does nothing.
            for (engine::SceneObject* node = &self->Owner(); node; node = node->Parent())
                if (auto* tab = node->GetComponent<UiLobbyBodyExploreWindow>()) return tab->OnClickButton(self.Get());
        });
    });
}

void UiExploerSlot::OnEnable() {
    RefreshTitle();
    RefreshPairText();
}

void UiExploerSlot::RefreshTitle() {
    engine::Label* title = _textTitile.Get();
    if (!title) return;
    switch (_exploereState) {
    case EXPLOER_TYPE::GUILD: title->SetText("길드"); break;
    case EXPLOER_TYPE::RAID: title->SetText("레이드"); break;
    case EXPLOER_TYPE::INFINITE_TOWER: title->SetText("무한의 탑"); break;
    case EXPLOER_TYPE::ARENA: title->SetText("결투장"); break;
    case EXPLOER_TYPE::STORY: title->SetText("스토리 던전"); break;
    // Leaves the label's existing text in place.
    case EXPLOER_TYPE::MAX: break;
    }
}

// Three battles leave 5 - 3 = 2 free tries; seven would give -2, which becomes 0.
int32_t UiExploerSlot::FreeArenaCount(int32_t todayBattles) {
    // More battles than free ones are possible (paid tries); the free count itself never goes negative.
    return std::max(0, MAX_FREE_ARENA_COUNT - todayBattles);
}

void UiExploerSlot::RefreshPairText() {
    // Restarts at the first line; without this, each new enable would write further down until no
    // line was left.
    _currentTestIndex = 0;
    // MAX (5) lies above STORY (4), so a slot without a mode leaves here with its labels
    // untouched.
    if (static_cast<int32_t>(_exploereState) > static_cast<int32_t>(EXPLOER_TYPE::STORY)) return;
    UserManager& store = UserManager::Instance();
    const NetPlayerData& player = store.PlayerOrEmpty();
    switch (_exploereState) {
    case EXPLOER_TYPE::GUILD:
        SetText(TEXT_TYPE::GUILD_NAME, IsBlank(player.guild_name) ? std::string("미가입") : player.guild_name);
        break;
    case EXPLOER_TYPE::INFINITE_TOWER:
        SetText(TEXT_TYPE::CURRENT_FLOOR, engine::Format("{0} 층", store.GetCurrentInfiniteTowerIndex()));
        break;
    case EXPLOER_TYPE::ARENA:
        SetText(TEXT_TYPE::ARENA_FREE_COUNT, engine::Format("{0} 회", FreeArenaCount(player.today_arena_battle_count)));
        break;
    case EXPLOER_TYPE::RAID:
    // NONE has an empty title, so just the value label carries text.
    case EXPLOER_TYPE::STORY: SetText(TEXT_TYPE::NONE, "준비중"); break;
    case EXPLOER_TYPE::MAX: break;
    }
    // Clears the second line. With a single pair the cursor is already 1 and SetText returns at
    // its bounds check; a third pair would keep its old text.
    SetText(TEXT_TYPE::NONE, {});
}

void UiExploerSlot::SetText(TEXT_TYPE type, std::string_view text) {
    if (_currentTestIndex < 0 || static_cast<size_t>(_currentTestIndex) >= _textPairInstances.size()) return;
    TEXT_PAIR& pair = _textPairInstances[static_cast<size_t>(_currentTestIndex)];
    if (engine::Label* title = pair.TextTitle.Get()) title->SetText(GetTextTypeToTitle(type));
    if (engine::Label* value = pair.TextSubText.Get()) value->SetText(std::string(text));
    // Advances even when a label of the pair is missing, so later texts keep their positions.
    ++_currentTestIndex;
}

std::string UiExploerSlot::GetTextTypeToTitle(TEXT_TYPE type) {
    switch (type) {
    case TEXT_TYPE::NONE: return {};
    case TEXT_TYPE::RANKIGN: return "등수";
    case TEXT_TYPE::GUILD_COUNT: return "인원";
    case TEXT_TYPE::GUILD_NAME: return "길드";
    case TEXT_TYPE::MONSTER: return "몬스터";
    case TEXT_TYPE::RECOMMAND_POWER: return "권장 전투력";
    case TEXT_TYPE::CURRENT_FLOOR: return "현재 층수";
    case TEXT_TYPE::ARENA_FREE_COUNT: return "남은 무료 아레나";
    }
    return {};
}

std::string UiExploerSlot::GetTextTypeToSubText(TEXT_TYPE type, int32_t count) {
    switch (type) {
    case TEXT_TYPE::NONE:
    case TEXT_TYPE::GUILD_NAME: return {};
    case TEXT_TYPE::RANKIGN: return engine::Format("{0}등", count);
    // The second number is a constant: a count of 12 gives "12/50 명".
    case TEXT_TYPE::GUILD_COUNT: return engine::Format("{0}/{1} 명", count, 50);
    case TEXT_TYPE::MONSTER: return "고약한 드래곤";
    case TEXT_TYPE::RECOMMAND_POWER: return engine::Format("{0}", count);
    case TEXT_TYPE::CURRENT_FLOOR: return engine::Format("{0} 층", count);
    case TEXT_TYPE::ARENA_FREE_COUNT: return engine::Format("{0} 회", count);
    }
    return {};
}

std::vector<UiExploerSlot*> UiLobbyBodyExploreWindow::Slots() const {
    std::vector<UiExploerSlot*> slots;
    std::vector<engine::SceneObject*> pending{&Owner()};
    while (!pending.empty()) {
        engine::SceneObject* node = pending.back();
        pending.pop_back();
        if (auto* slot = node->GetComponent<UiExploerSlot>()) slots.push_back(slot);
        const auto children = node->Children();
        // Children go onto the stack in reverse so that the first is popped first: for A and B,
        // all of A's subtree is visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
    }
    return slots;
}

void UiLobbyBodyExploreWindow::Open() {
    UiLobbyBodyBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::NONE, TITLE);
}

void UiLobbyBodyExploreWindow::Quit() { UiLobbyBodyBaseWindow::Quit(); }

void UiLobbyBodyExploreWindow::PlayBG() {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayBGSound("BGM_02", false, true, false);
}

void UiLobbyBodyExploreWindow::OnClickButton(UiExploerSlot* slot) {
    if (!slot) return;
    switch (slot->CurrentExploreState()) {
    case EXPLOER_TYPE::GUILD:
        // The guild window belongs to the guild screens, above the lobby: it is reached by its registry key.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* guild = root->WindowByKey("UiGuildWindow")) {
                // Stored before Open, so code running during the opening already sees the new
                // window. When the key finds no window, the previous value stays.
                _currentWindow = guild;
                guild->Open();
            }
        break;
    case EXPLOER_TYPE::INFINITE_TOWER:
        // PENDING: _currentWindow = MainUiController::UiInfinityTowerWindow(), then its Open() (tower screen).
        break;
    case EXPLOER_TYPE::ARENA:
        // The arena belongs to the screens above the lobby: it is reached by its registry key.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* arena = root->WindowByKey("UiArenaRankPopupWindow")) {
                _currentWindow = arena;
                arena->Open();
            }
        break;
    case EXPLOER_TYPE::RAID:
    case EXPLOER_TYPE::STORY: UiUtil::SetSimpleMessage(NOT_READY_TEXT); break;
    case EXPLOER_TYPE::MAX: break;
    }
}

void UiLobbyBodyExploreWindow::ClearInfiniteTower() {
    // The tower index is read before the clear runs, so the call gets the floor as it stood
    // beforehand.
    BattleClear::ClearInfiniteTower(UserManager::Instance().GetCurrentInfiniteTowerIndex(),
                                    TimeManager::Instance().UTCNow());
    // PENDING: open MainUiController::UiInfinityTowerWindow() and call its Refresh() (tower screen), which shows
    // the new current floor.
}

void UiLobbyBodyExploreWindow::FailInfiniteTower() {
    MainUiController* root = UiUtil::GetMainUiController();
    // A missing root controller and a missing popup both end as null here and skip the popup.
    if (UiLobbyStageFailPopupWindow* fail = root ? root->UiLobbyStageFailPopupWindow() : nullptr) {
        fail->Open();
        fail->SetStageFail();
    }
    // PENDING: open MainUiController::UiInfinityTowerWindow() (tower screen).
}

// Both arena handlers only send the result flag and change no state of the tab; with no
// OnlineManager instance, nothing is sent.
void UiLobbyBodyExploreWindow::VictoryArena() {
    if (!OnlineManager::IsNull()) OnlineManager::Instance().SendResultArena(true);
}

void UiLobbyBodyExploreWindow::DefeatArena() {
    if (!OnlineManager::IsNull()) OnlineManager::Instance().SendResultArena(false);
}
