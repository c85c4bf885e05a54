// The lobby top bar: its values from the player store and the disconnect mark from the connection state.
#include "screens/lobby/UiLobbyHeaderInfo.h"

#include <array>

#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/NetManager.h"
#include "player/UserManager.h"
#include "ui/framework/MainUiController.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

/// Amounts of the main currencies: thousands grouped, 0 shows "0".
std::string CoinText(int64_t amount) { return engine::FormatNumber(amount, "#,0"); }
/// Amounts of tokens and items: thousands grouped, 0 shows nothing.
std::string CountText(int64_t amount) { return engine::FormatNumber(amount, "#,###"); }

// These ids must equal the "tableId" of the template's token groups, since UpdateCoin finds a
// group by type and id together. A token missing here is never written to the bar by UpdateTokens.
constexpr std::array<int32_t, 3> HeaderTokens{TableUtil::ARENA_TOKEN_ID, TableUtil::FRIEND_TOKEN_ID,
                                              TableUtil::MILEAGE_TOKEN_ID};
constexpr std::array<int32_t, 2> HeaderItems{TableUtil::GACHA_TICKET_COSTUME, TableUtil::GACHA_TICKET_EQUIPMENT};

} // namespace

void UiLobbyHeaderInfo::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textNickname", _textNickname, ctx);
    WidgetTemplate::Link(*this, p, "textLevel", _textLevel, ctx);
    WidgetTemplate::Link(*this, p, "sliderExp", _sliderExp, ctx);
    WidgetTemplate::Link(*this, p, "objectNetworkDisconnect", _objectNetworkDisconnect, ctx);
    WidgetTemplate::LinkList(*this, p, "stateInstance", _stateInstance, ctx);
    WidgetTemplate::Link(*this, p, "toggleResource", _toggleResource, ctx);
    WidgetTemplate::Link(*this, p, "buttonProfile", _buttonProfile, ctx);
    const engine::TemplateValue* groups = p.Find("resurcePair");
    if (!groups) return;
    if (!groups->IsArray()) {
        // A value of the wrong shape is reported as a template error and leaves the bar without
        // currency groups.
        ctx.Error("resurcePair must be a list of groups");
        return;
    }
    // Sized once before the loop because each group's label list is handed to LinkList by
    // reference and filled when the tree exists. Growing the vector step by step could move the
    // groups and leave those references dangling.
    _resurcePair.resize(groups->Items().size());
    for (size_t i = 0; i < groups->Items().size(); ++i) {
        const engine::TemplateValue& group = groups->Items()[i];
        ResourceGroup& target = _resurcePair[i];
        // An unknown type is reported but the group keeps its place, so the remaining groups are
        // still read.
        if (const std::string type = group.GetString("rewardType"); !TryParseEnum(type, target.RewardType))
            ctx.Error("resurcePair: no reward type \"" + type + "\"");
        // The default 0 is the id the plain currencies use in UpdateCoin, so only token and item
        // groups need a "tableId".
        target.TableId = group.GetInt("tableId", 0);
        WidgetTemplate::LinkList(*this, group, "labels", target.Array, ctx);
    }
    // The button is bound once the tree exists, like the node links above.
    engine::Ref<UiLobbyHeaderInfo> self(this);
    // Both Refs are checked at different times: the outer test when the tree is finished, the
    // inner one at each click, when the bar may be gone.
    ctx.AfterBuild([self] {
        if (!self) return;
        engine::SceneObject* node = self->_buttonProfile.Get();
        engine::Button* button = node ? node->GetComponent<engine::Button>() : nullptr;
        if (button) button->OnClick().AddListener([self] { if (self) self->OnClickProfile(); });
    });
}

// Rewrites the player values, the currencies and the tokens from the store. Item counts are not
// part of it; they change only through UpdateItems.
void UiLobbyHeaderInfo::Refresh() {
    UpdateNickname();
    UpdateLevel();
    UpdateExp();
    UpdateRedGold();
    UpdateQuorelGold();
    UpdateDiamond();
    UpdateSkillPoint();
    UpdateTokens();
}

void UiLobbyHeaderInfo::UpdateNickname() {
    if (engine::Label* label = _textNickname.Get()) label->SetText(UserManager::Instance().PlayerOrEmpty().name);
}

void UiLobbyHeaderInfo::UpdateLevel() {
    if (engine::Label* label = _textLevel.Get())
        label->SetText(std::to_string(UserManager::Instance().PlayerOrEmpty().level));
}

void UiLobbyHeaderInfo::UpdateExp() {
    if (engine::Slider* slider = _sliderExp.Get()) slider->SetValueWithoutNotify(UiUtil::GetPlayerExpRate());
}

void UiLobbyHeaderInfo::UpdateRedGold() {
    // The reward type is the key to the label group and must match the group's "rewardType". The 0
    // stands for "no table id", as in the other currency updates below.
    UpdateCoin(REWARD_TYPE::RED_GOLD, CoinText(UserManager::Instance().RedGold()), 0);
}

void UiLobbyHeaderInfo::UpdateQuorelGold() {
    UpdateCoin(REWARD_TYPE::GOLD, CoinText(UserManager::Instance().QuorelGold()), 0);
}

void UiLobbyHeaderInfo::UpdateDiamond() {
    UpdateCoin(REWARD_TYPE::DIAMOND, CoinText(UserManager::Instance().PlayerOrEmpty().diamond), 0);
}

void UiLobbyHeaderInfo::UpdateSkillPoint() {
    UpdateCoin(REWARD_TYPE::SKILL_POINT, CoinText(UserManager::Instance().PlayerOrEmpty().skill_point), 0);
}

void UiLobbyHeaderInfo::UpdateTokens() {
    UserManager& store = UserManager::Instance();
    for (int32_t id : HeaderTokens) {
        const NetBagData* entry = store.FindTokenData(id);
        // The store has no entry for a token the player does not hold. That counts as 0, which
        // clears the label; skipping the call would leave an old amount standing.
        UpdateCoin(REWARD_TYPE::TOKEN, CountText(entry ? entry->amount : 0), id);
    }
}

// Works like UpdateTokens but looks in the item bag. Refresh does not call it, so whoever changes
// the ticket counts has to.
void UiLobbyHeaderInfo::UpdateItems() {
    UserManager& store = UserManager::Instance();
    for (int32_t id : HeaderItems) {
        const NetBagData* entry = store.FindItemData(id);
        UpdateCoin(REWARD_TYPE::ITEM, CountText(entry ? entry->amount : 0), id);
    }
}

void UiLobbyHeaderInfo::UpdateCoin(REWARD_TYPE rewardType, std::string_view amount, int32_t id) {
    for (ResourceGroup& group : _resurcePair) {
        // Both parts must match: several groups share the type TOKEN and differ only in the id.
        if (group.RewardType != rewardType || group.TableId != id) continue;
        for (const auto& ref : group.Array)
            if (engine::Label* label = ref.Get()) label->SetText(std::string(amount));
        // Only the first matching group is written, so a currency shown in several places needs
        // all its labels in one group. With no match the call does nothing.
        return;
    }
}

// The state's number is the index of the one object left active. A state with no object of its own
// turns them all off.
void UiLobbyHeaderInfo::SetHeaderState(HEADER_STATE state) {
    for (size_t i = 0; i < _stateInstance.size(); ++i)
        if (engine::SceneObject* object = _stateInstance[i].Get())
            object->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
}

void UiLobbyHeaderInfo::SetResourceToggle(bool isOn) {
    if (engine::Toggle* toggle = _toggleResource.Get()) toggle->SetIsOn(isOn);
}

void UiLobbyHeaderInfo::SetNetworkDisconnectState(bool isDisconnected) {
    if (engine::SceneObject* mark = _objectNetworkDisconnect.Get()) mark->SetActive(isDisconnected);
}

bool UiLobbyHeaderInfo::IsNetworkDisconnectShown() const {
    const engine::SceneObject* mark = _objectNetworkDisconnect.Get();
    return mark && mark->ActiveSelf();
}

void UiLobbyHeaderInfo::OnClickProfile() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiLobbyProfilePopupWindow* popup = root ? root->UiLobbyProfilePopupWindow() : nullptr) popup->Open();
}

// Polls the connection each frame instead of listening for changes, so the mark corrects itself
// whatever order the events came in. Without a NetManager it keeps its last state.
void UiLobbyHeaderInfo::OnUpdate() {
    if (NetManager::IsNull()) return;
    switch (NetManager::Instance().ConnectionState()) {
    case NetConnectionStep::Disconnected:
    // An attempt to reach the connector still counts as disconnected, so the mark stays on during
    // a reconnect and goes out only when the connection stands. A step not named in this switch
    // leaves it unchanged.
    case NetConnectionStep::AproachToConnector: SetNetworkDisconnectState(true); break;
    case NetConnectionStep::ConnectedToConnector: SetNetworkDisconnectState(false); break;
    }
}
