// The price, resource-amount and timed-notification slots.
#include "ui/widgets/UiCostSlot.h"

#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEngineKinds.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// A missing sprite clears the image name instead of keeping the earlier one, so a refilled slot
// does not show the icon of its previous currency.
void ShowSprite(engine::Image& image, const std::optional<engine::AtlasSprite>& sprite) {
    image.SetSprite(sprite ? sprite->ImageName() : std::string());
}

} // namespace

void UiCostSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lableCostText", _lableCostText, ctx);
    WidgetTemplate::Link(*this, p, "imageCost", _imageCost, ctx);
    // The field's present value is handed in as the default for templates that do not name a
    // state.
    _currentSlotType = engine::ReadTemplateEnum(p, "currentSlotType", _currentSlotType,
                                                {{"DISABLE", SLOT_STATE::DISABLE},
                                                 {"TEXT", SLOT_STATE::TEXT},
                                                 {"MAX", SLOT_STATE::MAX}},
                                                ctx);
    if (const std::string type = p.GetString("defaultRewardType"); !type.empty()) {
        // An unknown name is reported to the build context, and the build goes on from here.
        if (!TryParseEnum(type, _defaultRewardType)) ctx.Error("defaultRewardType: no reward type \"" + type + "\"");
    }
}

int64_t UiCostSlot::GetAmount(const Cost& cost) {
    // One source for what is shown and what is affordable, kept 64-bit: the slot's own table once narrowed to
    // 32 bits and missed tokens, while the affordability missed guild coins and stat points.
    const UserManager& store = UserManager::Instance();
    const NetPlayerData* player = store.PlayerData.get();
    // Until player data exists every holding counts as 0, so any positive price shows red.
    if (!player) return 0;
    switch (cost.RewardType) {
    case REWARD_TYPE::RED_GOLD: return store.RedGold();
    case REWARD_TYPE::GOLD: return store.QuorelGold();
    case REWARD_TYPE::DIAMOND: return player->diamond;
    case REWARD_TYPE::SKILL_POINT: return player->skill_point;
    case REWARD_TYPE::STAT_POINT: return player->stat_point;
    case REWARD_TYPE::GUILD_COIN: return player->guild_coin;
    // Items and tokens need the table id to tell which one is meant; the kinds above are single
    // balances.
    case REWARD_TYPE::ITEM:
    case REWARD_TYPE::TOKEN: return store.GetRewardAmount(cost.RewardType, cost.TableId);
    // A currency without a case counts as 0. A new way to pay needs a case here, or its positive
    // prices stay red whatever the player holds.
    default: return 0;
    }
}

void UiCostSlot::SetCost(const Cost& cost, bool isDisplay) {
    engine::Label* label = _lableCostText.Get();
    engine::Image* icon = _imageCost.Get();
    // A cost of kind NONE returns before the holding is looked up, so `isDisplay` has no effect on
    // it.
    if (cost.RewardType == REWARD_TYPE::NONE) {
        if (icon) icon->Owner().SetActive(false);
        if (label) label->SetText("무료");
        return;
    }
    const int64_t holding = GetAmount(cost);
    if (icon) {
        // Undoes the hiding by an earlier cost of kind NONE, since the same slot can be filled
        // again.
        if (!icon->Owner().ActiveSelf()) icon->Owner().SetActive(true);
        ShowSprite(*icon, UiUtil::GetCostSprite(cost));
    }
    // The 64-bit form, which writes a free price as "0" (the 32-bit one leaves it blank beside its icon).
    std::string price = Extensions::ToPrice(static_cast<int64_t>(cost.Amount));
    // A holding equal to the price is enough: 100 for a price of 100 stays uncoloured, 99 turns it
    // red. Colouring happens before the holding is appended, so the parentheses stay outside the
    // red part.
    if (holding < cost.Amount) price = Extensions::ToColor(price, "red");
    if (!label) return;
    label->SetText(isDisplay ? engine::Format(TEXT_FORMAT, price, holding) : price);
}

void UiCostSlot::FillCostSlots(const std::vector<engine::Ref<UiCostSlot>>& slots, const std::vector<Cost>& costs) {
    for (size_t j = 0; j < slots.size(); ++j) {
        UiCostSlot* slot = slots[j].Get();
        // A missing slot still uses up its index: the cost at that position is not shown, and the
        // later slots keep their own costs.
        if (!slot) continue;
        if (j >= costs.size()) {
            slot->Owner().SetActive(false);
            break;
        }
        slot->Owner().SetActive(true);
        // Must come before SetCost: in the TEXT state SetDisplay writes the default currency and
        // "----", which the real price then replaces. In the other order the placeholder would
        // remain.
        slot->SetDisplay(true);
        slot->SetCost(costs[j], true);
    }
}

void UiCostSlot::SetDisplay(bool isDisplay) {
    switch (_currentSlotType) {
    // `isDisplay` is not consulted in this state, so passing false also brings up the placeholder.
    case SLOT_STATE::TEXT:
        if (engine::Image* icon = _imageCost.Get()) {
            icon->Owner().SetActive(true);
            ShowSprite(*icon, UiUtil::GetRewardTypeSprite(_defaultRewardType, 0));
        }
        if (engine::Label* label = _lableCostText.Get()) label->SetText("----");
        break;
    case SLOT_STATE::DISABLE: Owner().SetActive(isDisplay); break;
    default: break;
    }
}

void UiResourceSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbAmount", _lbAmount, ctx);
    WidgetTemplate::Link(*this, p, "imageResource", _imageResource, ctx);
}

void UiResourceSlot::SetResourceType(REWARD_TYPE type, int32_t tableId) {
    if (engine::Image* icon = _imageResource.Get()) ShowSprite(*icon, UiUtil::GetRewardTypeSprite(type, tableId));
}

void UiResourceSlot::SetAmonut(int64_t amount) {
    if (engine::Label* label = _lbAmount.Get()) label->SetText(Extensions::ToPrice(amount));
}

void UiNotificationSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbText", _lbText, ctx);
}

// The slot starts inactive, so the user of the slot has to call SetDisplay(true) before SetInfo if
// the callback is to run.
void UiNotificationSlot::OnCreate() { SetDisplay(false); }

void UiNotificationSlot::SetInfo(std::string_view info, std::function<void()> action) {
    // Replaces a callback still waiting from an earlier call; that one then never runs.
    _endCallback = std::move(action);
    if (engine::Label* label = _lbText.Get()) label->SetText(std::string(info));
    // Without this the earlier wait would fire the new callback too soon: set again after 0.4 s,
    // it would run 0.6 s later instead of after a full second.
    StopAllRoutines();
    // On an inactive object no wait begins, and activating the object later does not start one;
    // the callback stays stored until another SetInfo.
    if (Owner().ActiveInHierarchy()) StartRoutine(CallBackLater());
}

engine::Routine UiNotificationSlot::CallBackLater() {
    co_await CoroutineManager::Waitforseconds(1.0f);
    // Taken out of the field before it is called, so a callback that calls SetInfo can store its
    // successor without this routine clearing it afterwards.
    std::function<void()> callback = std::move(_endCallback);
    // A moved-from std::function holds an unspecified value, so the field is emptied explicitly.
    _endCallback = nullptr;
    if (callback) callback();
}

void UiNotificationSlot::SetDisplay(bool display) { Owner().SetActive(display); }
