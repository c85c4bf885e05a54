// The battle window: world lifetime, event subscriptions, progress, time, pause panel, skill side, and the
// overlay copies (plates, numbers, buff icons) it takes from and returns to its own pool.
#include "screens/battle/UiBattleWindow.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/loop/Time.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "screens/battle/UiBuffIcon.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "screens/tutorial/TutorialManager.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/util/UiUtil.h"
#include "world/battle/GameUtil.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/math/RandomSource.h"

namespace {

/// The skill button nodes of the template, in ACTIVE_SKILL_SLOT_TYPE order.
constexpr std::array<std::string_view, UiBattleWindow::SkillButtonCount> SkillButtonNodes{
    "buttonSkillHp", "buttonSkillMp", "buttonSkill0", "buttonSkill1", "buttonSkill2", "buttonSkill3"};

// Local scale of the plates and damage groups under the overlay canvas. Buff icons sit in the
// window's own rows and use 1 instead.
constexpr float OverlayScale = 0.01f;

// Pins the rect to its parent's left (x 0) or right (x 1) corner on the y 0 edge. Pivot and both
// anchors share that point, so a zero offset makes the corners meet whatever the rect's size.
void PlaceAtCorner(engine::RectTransform& rect, float x) {
    rect.SetPivot({x, 0});
    rect.SetAnchors({x, 0}, {x, 0});
    rect.SetAnchoredPosition({0, 0});
}

// The cast is unchecked, so `window` must be a UiBattleWindow. A template without the button is
// accepted and simply gets no handler.
void BindClick(UiBaseWindow& window, engine::Button* button, void (UiBattleWindow::*handler)()) {
    if (!button) return;
    engine::Ref<UiBattleWindow> self(static_cast<UiBattleWindow*>(&window));
    button->OnClick().AddListener([self, handler] {
        if (UiBattleWindow* w = self.Get()) (w->*handler)();
    });
}

/// A seed for the next battle, drawn from the world driver's source: each battle rolls from a seed of its own,
/// and a driver made with a fixed seed replays the battles this screen starts.
std::optional<uint32_t> NextBattleSeed() {
    // Without a world driver there is no source to draw from, and the battle definition goes on
    // without a seed.
    if (GameManager::IsNull()) return std::nullopt;
    // The range starts at 0, so the cast to unsigned keeps the drawn value.
    const int32_t drawn = GameManager::Instance().GetRandom().Range(0, std::numeric_limits<int32_t>::max());
    return static_cast<uint32_t>(drawn);
}

} // namespace

// Minutes are not split into hours: 125 gives "2:05", 60 gives "1:00" and 3600 gives "60:00". A
// negative rest reads as "0:00".
std::string UiBattleWindow::RemainTimeText(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    const int32_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void UiBattleWindow::ApplyTemplateSettings(const engine::TemplateValue& properties,
                                           engine::TemplateBuildContext& context) {
    UiBaseWindow::ApplyTemplateSettings(properties, context);
    // The current value is passed as the fallback, so a template without this setting keeps the
    // default.
    _bossAlarmSeconds = properties.GetFloat("bossAlarmSeconds", _bossAlarmSeconds);
}

void UiBattleWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // The pool is a component of the window's own object and goes with it. Despawn and the damage
    // routines therefore have a second way to get rid of copies that outlast the window.
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    for (size_t i = 0; i < SkillButtonCount; ++i) {
        _buttonSkills[i] = BindNode<UiBattleSkillButton>(SkillButtonNodes[i]);
        if (UiBattleSkillButton* button = _buttonSkills[i].Get()) button->SetBattleWindow(this);
    }
    _stageProgress = BindNode<UiStageProgress>("stageProgress");
    _skeletonBossAlarm = BindObject("bossAlarm");
    _textTimeLimit = BindNode<engine::Label>("textTimeLimit");
    _layoutBuff = BindNode<engine::RectTransform>("layoutBuff");
    _layoutDebuff = BindNode<engine::RectTransform>("layoutDebuff");
    _groupPause = BindObject("groupPause");
    _toggleLeft = BindNode<engine::Toggle>("toggleLeft");
    _toggleRight = BindNode<engine::Toggle>("toggleRight");
    _rectSkillGroup = BindNode<engine::RectTransform>("skillGroup");
    _rectToggleGroup = BindNode<engine::RectTransform>("toggleGroup");
    BindClick(*this, BindNode<engine::Button>("buttonPause"), &UiBattleWindow::OnClickPauseButton);
    BindClick(*this, BindNode<engine::Button>("buttonPlay"), &UiBattleWindow::OnClickPlayButton);
    BindClick(*this, BindNode<engine::Button>("buttonRetry"), &UiBattleWindow::OnClickRetryButton);
    BindClick(*this, BindNode<engine::Button>("buttonExit"), &UiBattleWindow::OnClickExitButton);
    BindClick(*this, BindNode<engine::Button>("buttonChangeSide"), &UiBattleWindow::OnClickChangeToggle);
    // The alarm and the pause panel start hidden, whatever state the template gives them.
    if (engine::SceneObject* alarm = _skeletonBossAlarm.Get()) alarm->SetActive(false);
    if (engine::SceneObject* pause = _groupPause.Get()) pause->SetActive(false);
    // Must come before the first Open, where RefreshControllerToggle reads ControllerLeft.
    if (!UserManager::IsNull()) UserManager::Instance().LoadControllerToggle();
}

// ---- Lifetime ----

void UiBattleWindow::Open(const std::any&) { Open(); }

// Brings up a complete battle: buttons emptied, handlers subscribed, world created, controls
// placed. It relies on Quit having cleared the last battle's maps and handlers, which is why a
// retry is Quit followed by Open.
void UiBattleWindow::Open() {
    UiBaseWindow::Open();
    // The last battle's remaining time is not this one's: blank until this battle says its time.
    if (engine::Label* label = _textTimeLimit.Get()) label->SetLiteralText("");
    InitializeSkillButtons();
    // Subscribed before the world is created, so that events sent while it is being built, such as
    // those that fill skill slots and add plates, already reach the window.
    SubscribeHandlers();
    BattleDefinition battle = BattleDefinitionBuilder::Battle(UserManager::Instance());
    battle.seed = NextBattleSeed();
    GM::CreateBattleWorld(std::move(battle));
    RefreshControllerToggle();
    // The flag keeps a repeated Open from adding a second orientation callback, whose id would
    // overwrite the first and leave that one impossible to remove.
    if (!_orientationSubscribed) {
        engine::Ref<UiBattleWindow> self(this);
        _orientationEventId = OrientationManager::Instance().AddEvent([self] {
            if (UiBattleWindow* w = self.Get()) w->OnChangeOrientation();
        });
        _orientationSubscribed = true;
    }
}

void UiBattleWindow::Quit() {
    UiBaseWindow::Quit();
    // Goes before UnsubscribeHandlers, so that removal events sent during the teardown still reach
    // OnRemoveHud and OnRemoveBuffIcon.
    GM::DestroyWorld();
    // These loops only return the copies; the maps are emptied afterwards, since erasing an entry
    // inside the loop would invalidate its iterator.
    for (auto& [buffId, icon] : _buffIcons)
        if (UiBuffIcon* live = icon.Get()) Despawn(&live->Owner());
    // A world whose teardown was put off (asked during a tick) has not taken its plates back yet: they go now,
    // so no plate stays on screen with nothing to follow.
    for (auto& [guid, hud] : _battleHuds)
        if (UiBattleHud* live = hud.Get()) {
            live->Clear();
            Despawn(&live->Owner());
        }
    _buffIcons.clear();
    _battleHuds.clear();
    // Damage groups are forgotten but not returned here: their routines still run and give the
    // copies back once the last number has finished. The next battle then starts groups of its
    // own.
    _damageGroups.clear();
    _activeSkillButtons.clear();
    UnsubscribeHandlers();
    if (_orientationSubscribed && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEventId);
    _orientationSubscribed = false;
}

void UiBattleWindow::OnDestroy() {
    // Covers a window destroyed without a Quit, whose observers and orientation callback would
    // otherwise stay registered. After a Quit the flag is already false, so the callback is not
    // removed twice.
    UnsubscribeHandlers();
    if (_orientationSubscribed && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEventId);
    _orientationSubscribed = false;
    UiBaseWindow::OnDestroy();
}

// One table of the twelve subscriptions, in the order the window subscribes and unsubscribes them.
#define BATTLE_WINDOW_SUBSCRIPTIONS(X)                                                                             \
    X(UiSetBattleInfoEvent, OnSetBattleInfo) X(UiDamageEvent, OnDamage) X(UiChangeSkillEvent, OnChangeSkill)      \
    X(UiChangeSkillCooldownEvent, OnChangeSkillCooldown) X(UiChangeSkillToggleEvent, OnChangeSkillToggle)         \
    X(UiBattleProgressEvent, OnProgressBattle) X(UiAddHudEvent, OnAddHud) X(UiRemoveHudEvent, OnRemoveHud)        \
    X(UiUpdateBattleHudEvent, OnUpdateBattleHud) X(UiRemainTimeEvent, OnUpdateRemainTime)                         \
    X(UiAddBuffIconEvent, OnAddBuffIcon) X(UiRemoveBuffIconEvent, OnRemoveBuffIcon)

void UiBattleWindow::SubscribeHandlers() {
    GameEventManager& bus = GameEventManager::Instance();
// Expands to one AddObserver per row of the table. UnsubscribeHandlers uses the same table, so an
// event added there is both subscribed and unsubscribed.
#define BATTLE_WINDOW_ADD(Event, Handler) bus.AddObserver<Event, &UiBattleWindow::Handler>(this);
    BATTLE_WINDOW_SUBSCRIPTIONS(BATTLE_WINDOW_ADD)
#undef BATTLE_WINDOW_ADD
}

void UiBattleWindow::UnsubscribeHandlers() {
    // The window may be torn down after the event bus; then there is nothing left to unsubscribe
    // from.
    if (GameEventManager::IsNull()) return;
    GameEventManager& bus = GameEventManager::Instance();
#define BATTLE_WINDOW_REMOVE(Event, Handler) bus.RemoveObserver<Event, &UiBattleWindow::Handler>(this);
    BATTLE_WINDOW_SUBSCRIPTIONS(BATTLE_WINDOW_REMOVE)
#undef BATTLE_WINDOW_REMOVE
}

// ---- Progress, time, boss ----

void UiBattleWindow::OnSetBattleInfo(UiSetBattleInfoEvent& e) {
    bool isBoss = false;
    switch (e.BattleType) {
        case BATTLE_TYPE::STAGE:
        case BATTLE_TYPE::INFINITE_TOWER:
        case BATTLE_TYPE::BOSS: isBoss = e.IsBoss; break;
        // An arena battle is shown without a boss even if the event carries the flag.
        case BATTLE_TYPE::ARENA: isBoss = false; break;
        // Other battle types leave the progress bar, the alarm and the time label untouched.
        default: return;
    }
    if (UiStageProgress* progress = _stageProgress.Get()) progress->Initialize(e.Time, isBoss);
    if (engine::SceneObject* alarm = _skeletonBossAlarm.Get()) alarm->SetActive(false);
    // At the start all of the limit remains; the time-limit system says the rest once a second from here.
    if (engine::Label* label = _textTimeLimit.Get()) label->SetLiteralText(RemainTimeText(e.Time));
}

void UiBattleWindow::OnProgressBattle(UiBattleProgressEvent& e) {
    if (UiStageProgress* progress = _stageProgress.Get()) progress->SetProgress(e.Current, e.Max);
    // Progress without a boss ends here. With one, the banner runs as a routine, so its wait does
    // not hold up the event, and the music changes at once.
    if (!e.IsBoss) return;
    CoroutineManager::Instance().StartRoutine(PlayBossAlarm());
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayBGSound(BOSS_MUSIC, false, true, false);
}

// The banner's Ref and the duration are copied before the wait, and nothing after it touches the
// window, which may be gone by then. The Ref is looked up again for the same reason.
engine::Routine UiBattleWindow::PlayBossAlarm() {
    engine::Ref<engine::SceneObject> alarm = _skeletonBossAlarm;
    const float seconds = _bossAlarmSeconds;
    if (engine::SceneObject* banner = alarm.Get()) banner->SetActive(true);
    co_await CoroutineManager::Waitforseconds(seconds);
    if (engine::SceneObject* banner = alarm.Get()) banner->SetActive(false);
}

void UiBattleWindow::OnUpdateRemainTime(UiRemainTimeEvent& e) {
    if (engine::Label* label = _textTimeLimit.Get()) label->SetLiteralText(RemainTimeText(e.RemainSecond));
}

// ---- Pause panel ----

bool UiBattleWindow::IsTutorialPlaying() {
    return TutorialManager::Instance().IsPlaying();
}

void UiBattleWindow::OnClickPauseButton() {
    // During a tutorial the press only shows a message; the world is not paused and the panel
    // stays closed.
    if (IsTutorialPlaying()) {
        UiUtil::SetSimpleMessage(TUTORIAL_PAUSE_MESSAGE);
        return;
    }
    if (engine::SceneObject* pause = _groupPause.Get()) pause->SetActive(true);
    GameManager::Instance().Pause();
}

void UiBattleWindow::OnClickPlayButton() {
    GameManager::Instance().Play();
    if (engine::SceneObject* pause = _groupPause.Get()) pause->SetActive(false);
}

void UiBattleWindow::OnClickRetryButton() {
    if (engine::SceneObject* pause = _groupPause.Get()) pause->SetActive(false);
    // Quit gives back the old battle's copies and clears its maps, then Open creates a new world
    // with a newly drawn seed.
    Quit();
    Open();
}

void UiBattleWindow::OnClickExitButton() {
    if (engine::SceneObject* pause = _groupPause.Get()) pause->SetActive(false);
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenLobbyUi(UiLobbyTabType::STAGE);
}

// ---- Skill side ----

void UiBattleWindow::RefreshControllerToggle() {
    // In landscape the skills go to the right corner and the toggles are left alone. In portrait
    // the two groups take opposite corners: with ControllerLeft at 1 the skills are at x 0 and the
    // toggles at x 1.
    float skillCorner = 1;
    if (!OrientationManager::IsLandscape()) {
        const bool left = !UserManager::IsNull() && UserManager::Instance().ControllerLeft == 1;
        // Set without notifying, because this only shows the stored choice and must not count as
        // the player changing it.
        if (engine::Toggle* t = _toggleLeft.Get()) t->SetIsOnWithoutNotify(left);
        if (engine::Toggle* t = _toggleRight.Get()) t->SetIsOnWithoutNotify(!left);
        if (engine::RectTransform* toggles = _rectToggleGroup.Get()) PlaceAtCorner(*toggles, left ? 1.0f : 0.0f);
        skillCorner = left ? 0.0f : 1.0f;
    }
    if (engine::RectTransform* skills = _rectSkillGroup.Get()) PlaceAtCorner(*skills, skillCorner);
}

void UiBattleWindow::OnClickChangeToggle() {
    UserManager& store = UserManager::Instance();
    // A value of 1 means left and anything else counts as right, so every other value flips to 1.
    // The store changes first because the refresh reads it from there.
    store.SetControllerLeft(store.ControllerLeft == 1 ? 0 : 1);
    RefreshControllerToggle();
}

// ---- Skill buttons ----

void UiBattleWindow::InitializeSkillButtons() {
    // Only the ids are reset; icons and cooldowns change when the new battle reports its skills.
    // Until then id 0 makes a click do nothing and tells OnChangeSkill that there is no old entry
    // to erase.
    for (auto& button : _buttonSkills)
        if (UiBattleSkillButton* b = button.Get()) b->SetSkillId(0);
}

void UiBattleWindow::OnChangeSkill(UiChangeSkillEvent& e) {
    // A negative slot becomes a huge size_t and fails the range check along with slots that are
    // too high. Valid values index the buttons in SkillButtonNodes order.
    const auto slot = static_cast<size_t>(e.SkillSlotType);
    UiBattleSkillButton* button = slot < SkillButtonCount ? _buttonSkills[slot].Get() : nullptr;
    if (!button) return;
    // Done while the button still knows its old id; otherwise cooldown and toggle events of the
    // replaced skill would go on changing this button.
    if (button->GetSkillId() != 0) _activeSkillButtons.erase(button->GetSkillId());
    if (e.SkillId == 0) {
        button->SetEmpty();
        button->SetSkillId(0);
        return;
    }
    const auto* row = TableManager::Instance().SkillTableData()->TryFindData(e.SkillId);
    // A skill missing from the table still fills the slot and can be pressed; it just shows no
    // icon and counts as needing 0 mana.
    button->SetSkillId(e.SkillId);
    if (row) button->SetSkillImage(row->atlas_name, row->icon_name);
    else button->SetEmpty();
    // Clears the overlay left by the slot's previous skill. Later cooldown events find the button
    // through the map entry made at the end.
    button->SetCooldownTime(0, 0);
    button->SetSkillLevel(e.SkillLevel);
    button->SetRequireMp(row ? row->use_mp : 0);
    button->SetEnabled(e.Enabled);
    button->SetActiveType(e.SkillActiveType);
    _activeSkillButtons[e.SkillId] = button;
}

void UiBattleWindow::OnChangeSkillCooldown(UiChangeSkillCooldownEvent& e) {
    if (UiBattleSkillButton* button = ActiveSkillButton(e.SkillId))
        button->SetCooldownTime(e.CurrentCooldownTick, e.MaxCooldownTick);
}

void UiBattleWindow::OnChangeSkillToggle(UiChangeSkillToggleEvent& e) {
    if (UiBattleSkillButton* button = ActiveSkillButton(e.SkillId)) button->SetToggle(e.IsOn);
}

// Only raises an event for the client's own entity, with no targets named. The button is not
// changed here; it follows the cooldown, toggle and skill events that come back.
void UiBattleWindow::OnClickSkill(int32_t skillId, int32_t level) {
    GameEventManager::Instance()
        .GetGameEvent<SkillActiveEvent>()
        .SetSkillId(skillId)
        .SetEntityGuid(ClientEntityGuid)
        .SetTargetGuids(nullptr)
        .SetIsPassive(false)
        .SetLevel(level)
        .Notify();
}

// ---- Overlay copies ----

engine::Transform* UiBattleWindow::OverlayCanvas() {
    // Falls back to the window's own transform, so the result is not null and callers dereference
    // it without a check.
    if (engine::Transform* canvas = UiUtil::HudCanvas()) return canvas;
    return &GetTransform();
}

// Returns null when the pool, the template or the copy is missing, so callers must check. The
// spawn position is provisional: each caller places or parents the copy itself.
engine::SceneObject* UiBattleWindow::SpawnOverlay(std::string_view name) {
    engine::SpawnPool* pool = _spawnPool.Get();
    if (!pool) return nullptr;
    const std::string path = std::string(OVERLAY_TEMPLATE_FOLDER) + std::string(name);
    UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(path);
    if (!tmpl) {
        engine::Log::Error("no battle overlay template " + path);
        return nullptr;
    }
    engine::Transform* t = pool->Spawn(engine::SpawnTemplate::FromTemplate(tmpl), GameUtil::DefaultSpawnPosition);
    if (!t) return nullptr;
    t->Owner().SetName(std::string(name));
    return &t->Owner();
}

// Null is accepted, so callers can hand over the result of a failed spawn without checking it
// first.
void UiBattleWindow::Despawn(engine::SceneObject* object) {
    if (!object) return;
    if (engine::SpawnPool* pool = _spawnPool.Get(); pool && pool->Despawn(object)) return;
    // The pool went with the window: nothing will reuse the copy.
    engine::Destroy(object);
}

void UiBattleWindow::OnAddHud(UiAddHudEvent& e) {
    if (_battleHuds.contains(e.Guid)) {
        // A second add for a guid whose plate is alive is ignored. An entry whose plate is gone is
        // dropped, and a new plate is made.
        if (_battleHuds[e.Guid]) return;
        _battleHuds.erase(e.Guid);
    }
    std::string_view name;
    switch (e.ActorType) {
        case ACTOR_TYPE::BOSS: name = UI_BOSS_HUD_NAME; break;
        case ACTOR_TYPE::MONSTER: name = UI_MONSTER_HUD_NAME; break;
        // Only the client's own plate uses the player template, which has a mana bar; other
        // players share the monster plate.
        case ACTOR_TYPE::PLAYER: name = e.IsClient ? UI_PLAYER_HUD_NAME : UI_MONSTER_HUD_NAME; break;
        default: return;
    }
    engine::SceneObject* object = SpawnOverlay(name);
    UiBattleHud* hud = object ? object->GetComponent<UiBattleHud>() : nullptr;
    if (!hud) {
        // A copy without the expected component is of no use here, so it goes straight back.
        Despawn(object);
        return;
    }
    object->SetParent(&OverlayCanvas()->Owner(), true);
    // Set after the parenting, because a local scale is relative to the parent.
    object->GetTransform().SetLocalScale({OverlayScale, OverlayScale, OverlayScale});
    // Init comes first because it resets the follow target. The guid is set before the follow
    // because the plate's later lookups use the stored guid.
    hud->Init();
    hud->SetName(e.Name);
    hud->SetIsClient(e.IsClient);
    hud->SetGuid(e.Guid);
    hud->SetFollowEntity(e.Guid);
    _battleHuds[e.Guid] = hud;
}

void UiBattleWindow::OnRemoveHud(UiRemoveHudEvent& e) {
    auto it = _battleHuds.find(e.Guid);
    if (it == _battleHuds.end()) return;
    // A plate that is already gone needs no return, but its map entry is erased all the same.
    if (UiBattleHud* hud = it->second.Get()) {
        hud->Clear();
        Despawn(&hud->Owner());
    }
    _battleHuds.erase(it);
}

void UiBattleWindow::OnUpdateBattleHud(UiUpdateBattleHudEvent& e) {
    UiBattleHud* hud = Hud(e.EntityGuid);
    if (!hud) return;
    if (e.MaxHp > 0) hud->SetHp(e.Hp, e.MaxHp);
    // Mana matters only for the client's plate; without this check another actor's mana would tint
    // the player's skill buttons.
    if (e.MaxMp < 1 || !hud->IsClient()) return;
    if (auto* player = dynamic_cast<UiBattlePlayerHud*>(hud)) player->SetMp(e.Mp, e.MaxMp);
    // Runs even if the plate has no mana bar. A button is flipped only when this mana puts it on
    // the other side of its need, so repeated updates with the same value change nothing.
    for (auto& ref : _buttonSkills)
        if (UiBattleSkillButton* button = ref.Get(); button && button->CheckChangeMpState(e.Mp)) button->ChangeMpState();
}

void UiBattleWindow::OnDamage(UiDamageEvent& e) {
    DamageGroupKey key{e.EntityGuid, 0};
    UiDamageGroup* chosen = nullptr;
    // Walks the entity's groups by number until one takes the hit. With groups 0 and 1 full and no
    // group 2, the key moves to 2, nothing is found, and a new group is made under that number.
    while (!chosen) {
        auto it = _damageGroups.find(key);
        if (it != _damageGroups.end() && it->second) {
            if (it->second->TakesMore()) chosen = it->second.Get();
            else ++key.Number;
            continue;
        }
        // An entry whose group is gone is removed, and its number is used again for the new group.
        if (it != _damageGroups.end()) _damageGroups.erase(it);
        engine::SceneObject* object = SpawnOverlay(UI_DAMAGE_GROUP_NAME);
        UiDamageGroup* group = object ? object->GetComponent<UiDamageGroup>() : nullptr;
        if (!group) {
            Despawn(object);
            return;
        }
        // The group keeps its key, which GroupRoutine later uses to find the map entry to forget.
        group->Initialize(key);
        object->SetParent(&OverlayCanvas()->Owner(), true);
        object->GetTransform().SetLocalScale({OverlayScale, OverlayScale, OverlayScale});
        // The group sits one unit above the position of the hit that opened it; later hits that
        // join it do not move it.
        object->GetTransform().SetPosition(e.Position + engine::Vector3{0, 1, 0});
        _damageGroups[key] = group;
        CoroutineManager::Instance().StartRoutine(
            GroupRoutine(engine::Ref<UiBattleWindow>(this), engine::Ref<UiDamageGroup>(group)));
        chosen = group;
    }
    engine::SceneObject* object = SpawnOverlay(UI_DAMAGE_TEXT_NAME);
    UiDamageText* text = object ? object->GetComponent<UiDamageText>() : nullptr;
    // A group made just for this hit then stays empty, and its own routine returns it after the
    // next frame wait.
    if (!text) {
        Despawn(object);
        return;
    }
    text->SetDamage(e.DamageValue, e.DamageType);
    object->GetTransform().SetPosition(e.Position);
    CoroutineManager::Instance().StartRoutine(TextRoutine(engine::Ref<UiBattleWindow>(this),
                                                          engine::Ref<UiDamageText>(text),
                                                          engine::Ref<UiDamageGroup>(chosen), e.DirectionType));
}

engine::Routine UiBattleWindow::TextRoutine(engine::Ref<UiBattleWindow> window, engine::Ref<UiDamageText> text,
                                            engine::Ref<UiDamageGroup> group, DIRECTION_TYPE direction) {
    UiDamageText* t = text.Get();
    if (!t) co_return;
    if (UiDamageGroup* g = group.Get()) g->AddChild(*t);
    // The flight is in the group's own space: it starts where the stacking put the text.
    const engine::Vector3 local = t->GetTransform().LocalPosition();
    DamageTextFlight flight({local.x, local.y}, direction);
    t->GetTransform().SetLocalScale({0.5f, 0.5f, 0});
    for (;;) {
        // The text is looked up again after each wait, since it may have been destroyed in
        // between; the group and the window are checked in the same way before use.
        t = text.Get();
        if (!t) co_return;
        // Tested before Advance, so the last pose stays on screen for a frame before the text is
        // taken away. The text leaves its group first, which lets the group's child count reach 0
        // and GroupRoutine finish.
        if (flight.IsOver()) {
            if (UiDamageGroup* g = group.Get()) g->RemoveChild(*t);
            // The pool belongs to the window, so without the window the text can only be
            // destroyed.
            if (UiBattleWindow* w = window.Get()) w->Despawn(&t->Owner());
            else engine::Destroy(&t->Owner());
            co_return;
        }
        flight.Advance(engine::Time::DeltaTime());
        const DamageTextFlight::Pose pose = flight.Current();
        if (pose.Fading) {
            t->SetAlpha(pose.Alpha);
            t->SetColor(pose.Tint, pose.Tint, pose.Tint, pose.Tint);
        }
        t->GetTransform().SetLocalScale({pose.Scale.x, pose.Scale.y, 0});
        t->GetTransform().SetLocalPosition({pose.Position.x, pose.Position.y, 0});
        co_await CoroutineManager::Waitforendofframe;
    }
}

engine::Routine UiBattleWindow::GroupRoutine(engine::Ref<UiBattleWindow> window, engine::Ref<UiDamageGroup> group) {
    for (;;) {
        // Waits before the first count: OnDamage starts this routine before it has spawned the
        // text, and an immediate look would find the group empty and return it.
        co_await CoroutineManager::Waitforendofframe;
        UiDamageGroup* g = group.Get();
        if (!g) co_return;
        if (g->GetRemainChild() != 0) continue;
        if (UiBattleWindow* w = window.Get()) {
            // Forgotten before it is returned, so OnDamage cannot pick a group that is already
            // back in the pool.
            w->ForgetDamageGroup(g->GetId(), g);
            w->Despawn(&g->Owner());
        } else {
            engine::Destroy(&g->Owner());
        }
        co_return;
    }
}

void UiBattleWindow::ForgetDamageGroup(DamageGroupKey key, const UiDamageGroup* group) {
    auto it = _damageGroups.find(key);
    // The pointer is compared as well as the key. After a Quit, a new battle may hold another
    // group under the same key, and the old group's routine must not erase that entry.
    if (it != _damageGroups.end() && it->second.Get() == group) _damageGroups.erase(it);
}

void UiBattleWindow::OnAddBuffIcon(UiAddBuffIconEvent& e) {
    if (auto it = _buffIcons.find(e.BuffId); it != _buffIcons.end()) {
        // A buff whose icon is already shown is not added twice; only an entry whose icon is gone
        // makes room for a new one.
        if (it->second) return;
        _buffIcons.erase(it);
    }
    engine::RectTransform* row = e.IsBuff ? _layoutBuff.Get() : _layoutDebuff.Get();
    engine::SceneObject* object = SpawnOverlay(UI_BUFF_ICON_NAME);
    UiBuffIcon* icon = object ? object->GetComponent<UiBuffIcon>() : nullptr;
    // Without a row to sit in, a good icon is given back too, and no map entry is made.
    if (!icon || !row) {
        Despawn(object);
        return;
    }
    object->SetParent(&row->Owner(), true);
    // New icons go to the end of the row, so they stand in the order in which their buffs arrived.
    object->SetAsLastSibling();
    object->GetTransform().SetLocalScale({1, 1, 1});
    icon->SetBuffIcon(e.AtlasName, e.IconName);
    _buffIcons[e.BuffId] = icon;
}

void UiBattleWindow::OnRemoveBuffIcon(UiRemoveBuffIconEvent& e) {
    auto it = _buffIcons.find(e.BuffId);
    if (it == _buffIcons.end()) return;
    // The entry goes even if its icon is already gone, so the same buff id can be shown again
    // later.
    if (UiBuffIcon* icon = it->second.Get()) Despawn(&icon->Owner());
    _buffIcons.erase(it);
}

// ---- Lookups ----

UiBattleSkillButton* UiBattleWindow::SkillButton(size_t slot) const {
    // Any slot number may be asked for; one past the last button gives null instead of reading
    // outside the array.
    return slot < SkillButtonCount ? _buttonSkills[slot].Get() : nullptr;
}

UiBattleSkillButton* UiBattleWindow::ActiveSkillButton(int32_t skillId) const {
    auto it = _activeSkillButtons.find(skillId);
    // Null means either that no button holds this skill or that the button is gone. The cooldown
    // and toggle handlers then ignore the event.
    return it == _activeSkillButtons.end() ? nullptr : it->second.Get();
}

UiBattleHud* UiBattleWindow::Hud(uint32_t guid) const {
    auto it = _battleHuds.find(guid);
    return it == _battleHuds.end() ? nullptr : it->second.Get();
}

UiBuffIcon* UiBattleWindow::BuffIcon(uint32_t buffId) const {
    auto it = _buffIcons.find(buffId);
    return it == _buffIcons.end() ? nullptr : it->second.Get();
}

UiDamageGroup* UiBattleWindow::DamageGroup(DamageGroupKey key) const {
    auto it = _damageGroups.find(key);
    // The entry holds a Ref, so a group that has been destroyed also reads as null here.
    return it == _damageGroups.end() ? nullptr : it->second.Get();
}

engine::Transform* UiBattleWindow::BuffRow() const {
    engine::RectTransform* row = _layoutBuff.Get();
    return row ? &row->GetTransform() : nullptr;
}

engine::Transform* UiBattleWindow::DebuffRow() const {
    engine::RectTransform* row = _layoutDebuff.Get();
    return row ? &row->GetTransform() : nullptr;
}
