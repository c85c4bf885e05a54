// UiTownHud and its two kinds: the name plate and chat bubble over a town character, with the NPC's press button
// (UiTownNpcHud, template "UiNpcHud") or the player's guild line (UiTownPlayerHud, template "UiPlayerHud").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine

/// A pooled overlay component: the town tab spawns it for an actor, runs Init, then sets its follow target, name,
/// height and guid. The bubble routine runs on the shared routine runner, so it outlives a hidden HUD; the HUD
/// therefore stops it itself whenever it is re-initialised, taken back by its pool or destroyed.
class UiTownHud : public engine::UiBehaviour {
public:
    /// How long a chat bubble stays up.
    static constexpr float ChatBubbleSeconds = 2.0f;

    /// Follow target none, bubble hidden, any running bubble routine stopped.
    virtual void Init();
    /// Stores the height; the bubble group moves to local (0, height, 0).
    virtual void SetHeight(int32_t height);
    /// Shows `text` in the bubble for ChatBubbleSeconds, replacing a bubble that still shows.
    virtual void SetChatBubble(std::string_view text);

    uint32_t Guid() const { return _guid; }
    void SetGuid(uint32_t guid) { _guid = guid; }
    void SetName(std::string_view name);
    /// The transform whose world position the HUD takes every frame (null: it stays put).
    void SetFollow(engine::Transform* target);

    int32_t Height() const { return _height; }
    engine::Transform* FollowTarget() const { return _followTarget.Get(); }
    /// Whether a bubble routine is recorded as running.
    bool HasChatRoutine() const { return static_cast<bool>(_chatCoroutine); }
    engine::SceneObject* GroupChat() const { return _groupChat.Get(); }
    engine::Label* TextChat() const { return _textChat.Get(); }
    engine::Label* TextName() const { return _textName.Get(); }

    /// Links "groupChat", "textChat", "groupName" and "textName" to the template's nodes.
    virtual void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx);

protected:
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
    /// Taken back by the pool (deactivated): its bubble must not come back on the HUD's next use.
    void OnDisable() override;
    void OnDestroy() override;

    void StopChatRoutine();
    static engine::Routine ChatBubbleRoutine(engine::Ref<UiTownHud> self, std::string text);

    engine::Ref<engine::SceneObject> _groupChat;
    engine::Ref<engine::Label> _textChat;
    engine::Ref<engine::SceneObject> _groupName;
    engine::Ref<engine::Label> _textName;
    engine::Ref<engine::Transform> _followTarget;
    int32_t _height = 0;
    uint32_t _guid = 0;
    engine::RoutineHandle _chatCoroutine;
};

/// The HUD of a non-player character, with a button that reports the HUD's guid.
class UiTownNpcHud : public UiTownHud {
public:
    /// The base Init, then the click callbacks of an earlier use are dropped.
    void Init() override;
    /// The base SetHeight, then the button takes the height (its width stays).
    void SetHeight(int32_t height) override;
    void SetNpcButtonHud(bool active);
    /// Adds a callback that gets the HUD's guid on a press.
    void SetOnClickEvent(std::function<void(uint32_t)> callback);

    engine::Button* ButtonNpc() const { return _buttonNpc.Get(); }
    size_t ClickCallbackCount() const { return _onClickEvent.ListenerCount(); }

    /// The base links and "buttonNpc".
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) override;

protected:
    /// Binds the button's click to the callbacks, once.
    void OnCreate() override;

private:
    engine::Ref<engine::Button> _buttonNpc;
    engine::Signal<uint32_t> _onClickEvent;
};

/// The HUD of a player, with the guild mark and name under the player's name.
class UiTownPlayerHud : public UiTownHud {
public:
    /// The base Init, then the guild line is hidden.
    void Init() override;
    /// Shows the guild line when `guildMark` is not 0 and `guildName` is not blank, else hides it.
    void SetGuilInfo(std::string_view guildName, int32_t guildMark);

    engine::SceneObject* GroupGuild() const { return _groupGuild.Get(); }
    engine::Label* TextGuild() const { return _textGuild.Get(); }

    /// The base links and "groupGuild", "guildImage", "textGuild".
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) override;

private:
    engine::Ref<engine::SceneObject> _groupGuild;
    engine::Ref<engine::Image> _guildImage;
    engine::Ref<engine::Label> _textGuild;
};
