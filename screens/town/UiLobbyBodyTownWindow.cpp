// The town tab: HUDs from the world's events, NPC windows by category, movement, the quick menu, chat bubbles.
#include "screens/town/UiLobbyBodyTownWindow.h"

#include <string>

#include "core/audio/SoundManager.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/input/Input.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "screens/town/TownChatText.h"
#include "screens/town/UiTownChattingWindow.h"
#include "screens/town/UiTownHud.h"
#include "ui/framework/MessageWindowType.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "world/actors/PlayerContext.h"
#include "world/driver/GM.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/InfoComponent.h"
#include "world/events/TownEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/view/RenderComponent.h"

namespace {

/// Where a pooled overlay object appears before it is placed: out of every camera's view.
constexpr engine::Vector3 OutOfView{0, 1000, 0};
// Uniform scale given to each spawned HUD: a layout 100 units wide takes up 1 unit of its parent's
// space.
constexpr float HudScale = 0.01f;

/// Observer keys of the tab's three handlers (numbers of the tab's own).
enum class TownObserver : uint32_t { ADD_HUD = 1, REMOVE_HUD = 2, OPEN_NPC_WINDOW = 3 };
// The key is built from the tab's address and the handler's number, so Unsubscribe can rebuild it
// without storing anything from Subscribe.
ObserverKey KeyOf(const UiLobbyBodyTownWindow* tab, TownObserver which) {
    return ObserverKey::Of(tab, static_cast<uint32_t>(which));
}

engine::Transform* RenderedTransform(const Entity& entity) {
    const auto* render = entity.GetComponent<RenderComponent>();
    return render ? render->ThisTransform.Get() : nullptr;
}

} // namespace

void UiLobbyBodyTownWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiLobbyBodyBaseWindow::ApplyTemplateSettings(p, ctx);
    if (auto tmpl = ctx.FindTemplate(NpcHudName)) _npcHudTemplate = engine::SpawnTemplate::FromTemplate(tmpl);
    if (auto tmpl = ctx.FindTemplate(PlayerHudName)) _playerHudTemplate = engine::SpawnTemplate::FromTemplate(tmpl);
    if (!_npcHudTemplate || !_playerHudTemplate) ctx.Error("the town tab needs the UiNpcHud and UiPlayerHud templates");
}

void UiLobbyBodyTownWindow::OnCreate() {
    UiLobbyBodyBaseWindow::OnCreate();
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    _dockPannel = BindNode<engine::RectTransform>("dockPannel", true);
    _dockExpandPannel = BindNode<engine::RectTransform>("dockExpandPannel", true);
    _rectSelectedQuickButton = BindNode<engine::RectTransform>("rectSelectedQuickButton");
    // The listeners below hold this reference and test it before each call, so a click that
    // arrives after the window is gone does nothing.
    engine::Ref<UiLobbyBodyTownWindow> self(this);
    // The template names a quick button "quickButton<category>" for each category that has one.
    for (size_t i = 0; i < QuickButtonCount; ++i) {
        // The slot number is both the node's suffix and the category sent on a click: slot 2 binds
        // "quickButton2" and its click calls OnClickQuickMenu(2). A node that is absent leaves its
        // slot empty, and QuickButton then returns null for it.
        auto* rect = BindNode<engine::RectTransform>("quickButton" + std::to_string(i), true);
        if (!rect) continue;
        _rectQuickButtons[i] = rect;
        if (auto* button = rect->Owner().GetComponent<engine::Button>())
            button->OnClick().AddListener([self, i] { if (self) self->OnClickQuickMenu(static_cast<int32_t>(i)); });
    }
    // Movement needs both edges of a press: pointer down calls the handler with true and pointer
    // up with false. Dropping the up listener would leave the movement without its release notice.
    const auto bindMove = [&](std::string_view node, void (UiLobbyBodyTownWindow::*handler)(bool)) {
        auto* button = BindNode<engine::Button>(node);
        if (!button) return;
        button->OnPointerDownEvent().AddListener([self, handler] { if (self) (self.Get()->*handler)(true); });
        button->OnPointerUpEvent().AddListener([self, handler] { if (self) (self.Get()->*handler)(false); });
    };
    bindMove("buttonLeft", &UiLobbyBodyTownWindow::OnClickLeft);
    bindMove("buttonRight", &UiLobbyBodyTownWindow::OnClickRight);
    if (auto* message = BindNode<engine::Button>("buttonMessage"))
        message->OnClick().AddListener([self] { if (self) self->OnClickMessage(); });
}

engine::RectTransform* UiLobbyBodyTownWindow::QuickButton(size_t category) const {
    return category < _rectQuickButtons.size() ? _rectQuickButtons[category].Get() : nullptr;
}

void UiLobbyBodyTownWindow::Open() {
    UiLobbyBodyBaseWindow::Open();
    Subscribe();
    if (!_chatRegistered) {
        ChattingManager::Instance().AddChatReceiver(this);
        _chatRegistered = true;
    }
    if (auto* marker = _rectSelectedQuickButton.Get()) marker->Owner().SetActive(false);
}

// The handlers are removed before ReleaseHuds, so no HUD event can refill the map once it is
// emptied. The chat popup is closed too, as this tab's message button opens it.
void UiLobbyBodyTownWindow::Quit() {
    UiLobbyBodyBaseWindow::Quit();
    if (UiTownChattingWindow* chat = UiTownChattingWindow::Instance()) chat->Quit();
    Unsubscribe();
    // The singleton may be gone first at shutdown, so IsNull is asked before Instance.
    if (_chatRegistered && !ChattingManager::IsNull()) ChattingManager::Instance().RemoveChatReceiver(this);
    _chatRegistered = false;
    ReleaseHuds();
}

void UiLobbyBodyTownWindow::OnDestroy() {
    Unsubscribe();
    if (_chatRegistered && !ChattingManager::IsNull()) ChattingManager::Instance().RemoveChatReceiver(this);
    _chatRegistered = false;
    UiLobbyBodyBaseWindow::OnDestroy();
}

// The flag pairs each Subscribe with one Unsubscribe; a second Open without a Quit must not add
// the observers again under the same keys.
void UiLobbyBodyTownWindow::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    GameEventManager& events = GameEventManager::Instance();
    engine::Ref<UiLobbyBodyTownWindow> self(this);
    events.AddObserver<UiAddHudEvent>(KeyOf(this, TownObserver::ADD_HUD),
                                      UiAddHudEvent::TypedNotifyCallback([self](UiAddHudEvent& ev) {
                                          if (self) self->OnAddHud(ev);
                                      }));
    events.AddObserver<UiRemoveHudEvent>(KeyOf(this, TownObserver::REMOVE_HUD),
                                         UiRemoveHudEvent::TypedNotifyCallback([self](UiRemoveHudEvent& ev) {
                                             if (self) self->OnRemoveHud(ev);
                                         }));
    events.AddObserver<UiOpenNpcWindowEvent>(KeyOf(this, TownObserver::OPEN_NPC_WINDOW),
                                             UiOpenNpcWindowEvent::TypedNotifyCallback([self](UiOpenNpcWindowEvent& ev) {
                                                 if (self) self->OnOpenNpcWindow(ev);
                                             }));
}

void UiLobbyBodyTownWindow::Unsubscribe() {
    if (!_subscribed) return;
    // The flag drops before the event manager is checked, so a tab that outlives the manager still
    // counts as unsubscribed and a later Open can subscribe again.
    _subscribed = false;
    if (GameEventManager::IsNull()) return;
    GameEventManager& events = GameEventManager::Instance();
    events.RemoveObserver<UiAddHudEvent>(KeyOf(this, TownObserver::ADD_HUD));
    events.RemoveObserver<UiRemoveHudEvent>(KeyOf(this, TownObserver::REMOVE_HUD));
    events.RemoveObserver<UiOpenNpcWindowEvent>(KeyOf(this, TownObserver::OPEN_NPC_WINDOW));
}

// Returns the HUD to the pool; if the pool is gone or does not take it back, the HUD is destroyed
// instead, so it cannot linger on the canvas.
void UiLobbyBodyTownWindow::Despawn(UiTownHud& hud) {
    engine::SpawnPool* pool = _spawnPool.Get();
    if (!pool || !pool->Despawn(&hud.Owner())) engine::Destroy(&hud.Owner());
}

void UiLobbyBodyTownWindow::ReleaseHuds() {
    // Taken out first: despawning runs the HUD's hooks, which must not see a half-emptied map.
    auto huds = std::move(_hudInstances);
    _hudInstances.clear();
    for (auto& [guid, ref] : huds)
        if (UiTownHud* hud = ref.Get()) Despawn(*hud);
}

// Null means either no entry for the guid or an entry whose HUD is gone, so HudCount can be higher
// than the number of live HUDs.
UiTownHud* UiLobbyBodyTownWindow::FindHud(uint32_t guid) const {
    auto it = _hudInstances.find(guid);
    return it == _hudInstances.end() ? nullptr : it->second.Get();
}

void UiLobbyBodyTownWindow::OnAddHud(UiAddHudEvent& ev) {
    // A second add for a guid that has a HUD would leave the first one out of the pool's reach for good.
    if (auto it = _hudInstances.find(ev.Guid); it != _hudInstances.end()) {
        // A live HUD stays as it is, and the new event's name and height are not applied. An entry
        // whose HUD is gone is erased, and a new HUD is built below.
        if (it->second) return;
        _hudInstances.erase(it);
    }
    engine::SpawnPool* pool = _spawnPool.Get();
    engine::Transform* canvas = UiUtil::HudCanvas();
    Entity* entity = GM::FindEntity(ev.Guid);
    if (!pool || !entity) return;
    UiTownHud* hud = nullptr;
    if (ev.ActorType == ACTOR_TYPE::NPC) {
        const NpcTable* npcs = TableManager::Instance().NpcTableData();
        const auto* info = entity->GetComponent<InfoComponent>();
        // An NPC without an info component or table row leaves `row` null and counts as a
        // non-guest below, so it gets a button; CategoryOf then returns MAX for it and the click
        // opens nothing.
        const auto* row = npcs && info ? npcs->TryFindData(info->TableId) : nullptr;
        engine::Transform* spawned = pool->Spawn(_npcHudTemplate, OutOfView);
        auto* npcHud = spawned ? spawned->Owner().GetComponent<UiTownNpcHud>() : nullptr;
        if (!npcHud) {
            if (spawned) pool->Despawn(&spawned->Owner());
            return;
        }
        npcHud->Init();
        if (canvas) spawned->Owner().SetParent(&canvas->Owner(), false);
        // Local scale is relative to the parent, so it is set after the move to the canvas.
        spawned->SetLocalScale({HudScale, HudScale, HudScale});
        npcHud->SetFollow(RenderedTransform(*entity));
        npcHud->SetName(ev.Name);
        npcHud->SetHeight(ev.Height);
        npcHud->SetGuid(ev.Guid);
        // Guests have no window to open, so their button is switched off and no click handler is
        // attached.
        if (row && row->actor_type == NPC_CATEGORY_TYPE::GUEST) {
            npcHud->SetNpcButtonHud(false);
        } else {
            npcHud->SetNpcButtonHud(true);
            engine::Ref<UiLobbyBodyTownWindow> self(this);
            npcHud->SetOnClickEvent([self](uint32_t guid) { if (self) self->OnClickNpc(guid); });
        }
        hud = npcHud;
    } else if (ev.ActorType == ACTOR_TYPE::PLAYER) {
        engine::Transform* spawned = pool->Spawn(_playerHudTemplate, OutOfView);
        auto* playerHud = spawned ? spawned->Owner().GetComponent<UiTownPlayerHud>() : nullptr;
        if (!playerHud) {
            if (spawned) pool->Despawn(&spawned->Owner());
            return;
        }
        playerHud->Init();
        if (canvas) spawned->Owner().SetParent(&canvas->Owner(), true);
        spawned->SetLocalScale({HudScale, HudScale, HudScale});
        playerHud->SetFollow(RenderedTransform(*entity));
        playerHud->SetName(ev.Name);
        playerHud->SetHeight(ev.Height);
        playerHud->SetGuilInfo(ev.GuildName, ev.GuildMark);
        hud = playerHud;
    } else {
        return;
    }
    // Reached only with a fully set up HUD: each failed path above returns first, so the map gets
    // no half-built entry.
    _hudInstances[ev.Guid] = hud;
}

// The entry leaves the map before the despawn, so hooks that run during it no longer find this
// HUD. A guid without an entry is ignored.
void UiLobbyBodyTownWindow::OnRemoveHud(UiRemoveHudEvent& ev) {
    auto it = _hudInstances.find(ev.Guid);
    if (it == _hudInstances.end()) return;
    UiTownHud* hud = it->second.Get();
    _hudInstances.erase(it);
    if (hud) Despawn(*hud);
}

void UiLobbyBodyTownWindow::OnOpenNpcWindow(UiOpenNpcWindowEvent& ev) { OpenNpcWindow(ev.TargetNpc); }

// Windows are looked up by key on the main controller at each call, so nothing is cached here;
// without a controller the result is null. Categories not listed, GUEST among them, also give
// null.
UiBaseWindow* UiLobbyBodyTownWindow::NpcWindow(NPC_CATEGORY_TYPE category) {
    switch (category) {
    case NPC_CATEGORY_TYPE::FORTUNE_TELLER:
    case NPC_CATEGORY_TYPE::MERCHANT: {
        MainUiController* root = UiUtil::GetMainUiController();
        const bool gacha = category == NPC_CATEGORY_TYPE::FORTUNE_TELLER;
        return root ? root->WindowByKey(gacha ? "UiTownGachaWindow" : "UiTownShopWindow") : nullptr;
    }
    case NPC_CATEGORY_TYPE::GODDESS: {
        MainUiController* root = UiUtil::GetMainUiController();
        return root ? root->WindowByKey("UiTownCollectionWindow") : nullptr;
    }
    case NPC_CATEGORY_TYPE::BLACKSMITH:
    case NPC_CATEGORY_TYPE::ALCHEMIST:
    case NPC_CATEGORY_TYPE::TAILOR: {
        MainUiController* root = UiUtil::GetMainUiController();
        const char* key = category == NPC_CATEGORY_TYPE::BLACKSMITH ? "UiTownEquipmentWindow"
                          : category == NPC_CATEGORY_TYPE::ALCHEMIST ? "UiTownEnchantWindow"
                                                                     : "UiTownCostumeWindow";
        return root ? root->WindowByKey(key) : nullptr;
    }
    // This case acts rather than just looking up: it shows the message itself, and the null tells
    // the caller to open nothing.
    case NPC_CATEGORY_TYPE::TRADING_AGENT:
        UiUtil::SetMessage(NotReadyText, "", nullptr, MessageWindowType::OneButton);
        return nullptr;
    default: return nullptr;
    }
}

void UiLobbyBodyTownWindow::OpenNpcWindow(NPC_CATEGORY_TYPE npcCategory) {
    if (auto* marker = _rectSelectedQuickButton.Get()) marker->Owner().SetActive(false);
    UiBaseWindow* window = NpcWindow(npcCategory);
    if (!window) return;
    // Remembered so that the back key can close it in OnUpdate. A category without a window
    // returns above and leaves the earlier popup remembered.
    _currentPopupWindow = window;
    window->Open();
}

// Goes from the guid to the entity, to its info component's table id, to the NPC row. A break at
// any step gives MAX, which stands for no category and tells OnClickNpc to stop.
NPC_CATEGORY_TYPE UiLobbyBodyTownWindow::CategoryOf(uint32_t guid) {
    Entity* entity = GM::FindEntity(guid);
    const auto* info = entity ? entity->GetComponent<InfoComponent>() : nullptr;
    const NpcTable* npcs = info && !TableManager::IsNull() ? TableManager::Instance().NpcTableData() : nullptr;
    const auto* row = npcs ? npcs->TryFindData(info->TableId) : nullptr;
    return row ? row->actor_type : NPC_CATEGORY_TYPE::MAX;
}

// Same opening steps as OpenNpcWindow, but the quick-menu marker is left alone.
void UiLobbyBodyTownWindow::OnClickNpc(uint32_t guid) {
    const NPC_CATEGORY_TYPE category = CategoryOf(guid);
    if (category == NPC_CATEGORY_TYPE::MAX) return;
    UiBaseWindow* window = NpcWindow(category);
    if (!window) return;
    _currentPopupWindow = window;
    window->Open();
}

// Runs twice per tap, with true and then false; each run notifies the world and hides the
// quick-menu marker.
void UiLobbyBodyTownWindow::OnClickLeft(bool press) {
    GameEventManager::Instance().GetGameEvent<MoveActionEvent>().SetDirection(DIRECTION_TYPE::LEFT).SetIsPress(press).Notify();
    if (auto* marker = _rectSelectedQuickButton.Get()) marker->Owner().SetActive(false);
}

void UiLobbyBodyTownWindow::OnClickRight(bool press) {
    GameEventManager::Instance().GetGameEvent<MoveActionEvent>().SetDirection(DIRECTION_TYPE::RIGHT).SetIsPress(press).Notify();
    if (auto* marker = _rectSelectedQuickButton.Get()) marker->Owner().SetActive(false);
}

// The walk is left to the event's observers; here only the marker moves. With menu 3 the event
// targets category 3 and the marker goes to quickButton3. A category without a button still shows
// the marker, under the parent it had before.
void UiLobbyBodyTownWindow::OnClickQuickMenu(int32_t menu) {
    GameEventManager::Instance()
        .GetGameEvent<TownPlayerMoveToNpcEvent>()
        .SetTargetNpc(static_cast<NPC_CATEGORY_TYPE>(menu))
        .Notify();
    engine::RectTransform* marker = _rectSelectedQuickButton.Get();
    engine::RectTransform* button = menu >= 0 ? QuickButton(static_cast<size_t>(menu)) : nullptr;
    if (!marker) return;
    marker->Owner().SetActive(true);
    if (button) marker->Owner().SetParent(&button->Owner(), true);
    // The zero position is relative to the parent, so this must follow SetParent to put the marker
    // on the button.
    marker->SetLocalPosition({0, 0, 0});
}

void UiLobbyBodyTownWindow::OnClickMessage() {
    if (UiTownChattingWindow* chat = UiTownChattingWindow::Instance()) chat->Open();
}

// GetKeyDown is true only in the frame the key goes down, so holding it closes the popup once.
// Just the popup opened last is remembered.
void UiLobbyBodyTownWindow::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) return;
    if (UiBaseWindow* window = _currentPopupWindow.Get()) window->Quit();
}

// Follows the player's town id to the town row and its bgm_idx to the music row, then plays that
// row's name. A missing table or row at any step ends without a call, so what is playing stays as
// it was.
void UiLobbyBodyTownWindow::PlayBG() {
    if (TableManager::IsNull()) return;
    const TableManager& tables = TableManager::Instance();
    const TownTable* towns = tables.TownTableData();
    const auto* town = towns ? towns->TryFindData(UserManager::Instance().PlayerTownId) : nullptr;
    const BgmTable* music = town ? tables.BgmTableData() : nullptr;
    const auto* row = music ? music->TryFindData(town->bgm_idx) : nullptr;
    if (row) SoundManager::Instance().PlayBGSound(row->bgm_name, false, true, false);
}

void UiLobbyBodyTownWindow::OnReceiveChat(ChatInfo& chatInfo, bool isFull) {
    (void)isFull;
    if (chatInfo.ChatCategory != CHAT_CATEGORY::TOWN) return;
    EcsContexts* contexts = GM::GetContexts();
    // Maps the sender's network id to an entity and that entity's guid to a HUD. A speaker with no
    // entity here, or with no HUD yet, gets no bubble, and the line is not kept for later.
    Entity* speaker = contexts ? contexts->Player().FindNetworkPlayerEntity(chatInfo.Pid) : nullptr;
    UiTownHud* hud = speaker ? FindHud(speaker->Guid()) : nullptr;
    if (!hud) return;
    // The chat entry is shared with the chat lists: the bubble gets a broken copy, the entry stays as sent.
    hud->SetChatBubble(BreakTownChatLines(chatInfo.ChatText));
}
