// The town HUDs: following the character, the two-second chat bubble, the NPC button and the guild line.
#include "screens/town/UiTownHud.h"

#include <utility>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/util/StringUtil.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/WidgetTemplate.h"

// Keeps a name plate over a town character by copying the target's world position every frame, and
// shows chat in a timed bubble. The objects are reused, so Init removes what an earlier use left
// and the setters then fill in the new character. The NPC and player kinds run the base step first
// and add their button or guild line. A bubble's routine belongs to the shared coroutine manager,
// so Init, a new bubble, disabling and destruction all go through StopChatRoutine.
void UiTownHud::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "groupChat", _groupChat, ctx);
    WidgetTemplate::Link(*this, p, "textChat", _textChat, ctx);
    WidgetTemplate::Link(*this, p, "groupName", _groupName, ctx);
    WidgetTemplate::Link(*this, p, "textName", _textName, ctx);
}

// Name, height and guid are not reset here, so whoever reuses the HUD must set them again.
void UiTownHud::Init() {
    _followTarget.Reset();
    StopChatRoutine();
    // A stopped routine never reaches its own hiding step, so the bubble is hidden by hand.
    if (engine::SceneObject* chat = _groupChat.Get()) chat->SetActive(false);
}

void UiTownHud::SetHeight(int32_t height) {
    _height = height;
    if (engine::SceneObject* chat = _groupChat.Get())
        chat->GetTransform().SetLocalPosition({0, static_cast<float>(height), 0});
}

void UiTownHud::SetName(std::string_view name) {
    // Players choose their names: shown as typed, never as markup.
    if (engine::Label* label = _textName.Get()) label->SetLiteralText(std::string(name));
}

void UiTownHud::SetFollow(engine::Transform* target) { _followTarget = target; }

void UiTownHud::SetChatBubble(std::string_view text) {
    // The old routine must end first, or its timer would hide the new bubble: a text shown at 0 s
    // and replaced at 1.5 s would vanish at 2 s instead of 3.5 s.
    StopChatRoutine();
    _chatCoroutine = CoroutineManager::Instance().StartRoutine(ChatBubbleRoutine(this, std::string(text)));
}

// Static, with the reference and the text taken by value: the coroutine keeps its own copies
// across the wait and does not depend on the caller's view or on a live `this`.
engine::Routine UiTownHud::ChatBubbleRoutine(engine::Ref<UiTownHud> self, std::string text) {
    if (!self) co_return;
    if (engine::SceneObject* chat = self->_groupChat.Get()) chat->SetActive(true);
    if (engine::Label* label = self->_textChat.Get()) label->SetLiteralText(std::move(text));
    co_await CoroutineManager::Waitforseconds(ChatBubbleSeconds);
    // The HUD may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!self) co_return;
    if (engine::SceneObject* chat = self->_groupChat.Get()) chat->SetActive(false);
    // Dropping the handle makes HasChatRoutine return false once the bubble has run out.
    self->_chatCoroutine = {};
}

void UiTownHud::StopChatRoutine() {
    if (_chatCoroutine && _chatCoroutine.IsRunning() && !CoroutineManager::IsNull())
        CoroutineManager::Instance().StopRoutine(_chatCoroutine);
    // The handle is dropped even when nothing was stopped, so a finished routine or a missing
    // manager leaves no stale one.
    _chatCoroutine = {};
}

void UiTownHud::OnUpdate() {
    // The target is looked up anew each frame; once it is gone, the HUD stays at its last
    // position.
    if (engine::Transform* target = _followTarget.Get()) GetTransform().SetPosition(target->Position());
}

void UiTownHud::OnDisable() {
    StopChatRoutine();
    if (engine::SceneObject* chat = _groupChat.Get()) chat->SetActive(false);
}

void UiTownHud::OnDestroy() { StopChatRoutine(); }

void UiTownNpcHud::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiTownHud::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "buttonNpc", _buttonNpc, ctx);
}

void UiTownNpcHud::OnCreate() {
    UiTownHud::OnCreate();
    engine::Ref<UiTownNpcHud> self(this);
    // The button must be linked before this runs, or no listener is attached.
    if (engine::Button* button = _buttonNpc.Get())
        button->OnClick().AddListener([self] {
            // The guid is read at the press, not when the listener is added, so a reused HUD
            // reports its current character.
            if (self) self->_onClickEvent.Invoke(self->_guid);
        });
}

void UiTownNpcHud::Init() {
    UiTownHud::Init();
    // Callbacks must therefore be added after Init; without this a reused HUD would also call
    // those of its earlier use.
    _onClickEvent.RemoveAllListeners();
}

void UiTownNpcHud::SetHeight(int32_t height) {
    UiTownHud::SetHeight(height);
    engine::Button* button = _buttonNpc.Get();
    auto* rect = button ? button->Owner().GetComponent<engine::RectTransform>() : nullptr;
    // Only y changes: a button 80 wide given height 120 becomes {80, 120}.
    if (rect) rect->SetSizeDelta({rect->SizeDelta().x, static_cast<float>(height)});
}

void UiTownNpcHud::SetNpcButtonHud(bool active) {
    if (engine::Button* button = _buttonNpc.Get()) button->Owner().SetActive(active);
}

void UiTownNpcHud::SetOnClickEvent(std::function<void(uint32_t)> callback) {
    // An empty function is left out, since calling one throws. Further callbacks add up and do not
    // replace earlier ones.
    if (callback) _onClickEvent.AddListener(std::move(callback));
}

void UiTownPlayerHud::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiTownHud::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "groupGuild", _groupGuild, ctx);
    WidgetTemplate::Link(*this, p, "guildImage", _guildImage, ctx);
    WidgetTemplate::Link(*this, p, "textGuild", _textGuild, ctx);
}

void UiTownPlayerHud::Init() {
    UiTownHud::Init();
    if (engine::SceneObject* guild = _groupGuild.Get()) guild->SetActive(false);
}

void UiTownPlayerHud::SetGuilInfo(std::string_view guildName, int32_t guildMark) {
    engine::SceneObject* guild = _groupGuild.Get();
    if (guildMark == 0 || StringUtil::IsEmptyOrWhiteSpace(guildName)) {
        if (guild) guild->SetActive(false);
        return;
    }
    const GuildMarkTable* marks = TableManager::IsNull() ? nullptr : TableManager::Instance().GuildMarkTableData();
    // A missing table or row does not hide the guild line: the name still shows, just without a
    // mark.
    const auto* row = marks ? marks->TryFindData(guildMark) : nullptr;
    if (engine::Image* image = _guildImage.Get()) {
        const auto sprite = row ? AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name) : std::nullopt;
        // The empty name replaces the sprite of an earlier guild, which a reused HUD would
        // otherwise keep.
        image->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* label = _textGuild.Get()) label->SetLiteralText(std::string(guildName));
    if (guild) guild->SetActive(true);
}
