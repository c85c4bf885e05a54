// UiPlayerSlot and its friend and search variants: another player shown in a list or a popup.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiTimer;

/// Portrait, nickname and level ("_lbNickName", "_lbPlayerLevel", "_imagePortrait", "_portraitButton"). The name is
/// another player's text: the template's label shows it literally (no rich tags).
class UiPlayerSlot : public engine::UiBehaviour {
public:
    /// The pid of a slot that never got a player.
    static constexpr int64_t NO_PLAYER = std::numeric_limits<int64_t>::max();
    /// The suffix of every connection-time text.
    static constexpr std::string_view CONNECT_SUFFIX = "전";

    void SetNickName(std::string_view name);
    /// The decimal number.
    void SetPlayerLevel(int level);
    /// The sprite's image name; empty hides nothing and shows the template's own art.
    void SetProtrait(std::string_view imageName);
    /// The time since `lastLogin` by the game clock, in its largest unit, with "전".
    static std::string ConnectTimeText(DateTime lastLogin, DateTime now);

    int64_t pid = NO_PLAYER;

    engine::Label* NickNameLabel() const { return _lbNickName.Get(); }
    engine::Label* LevelLabel() const { return _lbPlayerLevel.Get(); }

    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    engine::Ref<engine::Label> _lbNickName;
    engine::Ref<engine::Label> _lbPlayerLevel;
    engine::Ref<engine::Image> _imagePortrait;
    engine::Ref<engine::Button> _portraitButton;
};

/// A friend of the friend popup: adds the connection time ("_lbRecentConnect"), the greeted mark
/// ("_receiveInstacne") and a 60-second countdown mark ("_timmerInstance" with the timer "_timmerHeart").
class UiPlayerFriendSlot : public UiPlayerSlot {
public:
    static constexpr int32_t HEART_SECONDS = 60;

    void SetConnectTime(DateTime lastLogin);
    /// Shows or hides the greeted mark.
    void SetEnableReceived(bool enable);
    /// Shows the countdown mark and runs its timer for 60 seconds.
    void SetHeartTimmer();
    /// Hides the countdown mark.
    void OnExpireHeartTime();

    engine::Label* ConnectLabel() const { return _lbRecentConnect.Get(); }
    engine::SceneObject* ReceivedMark() const { return _receiveInstacne.Get(); }
    engine::SceneObject* TimerMark() const { return _timmerInstance.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Label> _lbRecentConnect;
    engine::Ref<engine::SceneObject> _receiveInstacne;
    engine::Ref<engine::SceneObject> _timmerInstance;
    engine::Ref<UiTimer> _timmerHeart;
};

/// A player found by name: adds the connection time ("_lbConnectTime") and the request button ("_requestButton").
class UiPlayerSearchSlot : public UiPlayerSlot {
public:
    void SetConnectTime(DateTime lastLogin);
    engine::Button* GetButton() const { return _requestButton.Get(); }
    engine::Label* ConnectLabel() const { return _lbConnectTime.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Label> _lbConnectTime;
    engine::Ref<engine::Button> _requestButton;
};
