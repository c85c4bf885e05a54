// The game's UI events: guild entry and leave, a new chat channel, a guild change.
#pragma once

#include "player/chat/ChatInfo.h"
#include "ui/framework/UiEvent.h"

/// Raised when the player joined (true) or left (false) a guild.
class UiGuildEnterEvent : public UiEvent<UiGuildEnterEvent> {
public:
    bool IsEnter = false;
    UiGuildEnterEvent& SetEnter(bool enter) {
        IsEnter = enter;
        return *this;
    }
    void Notify() override { NotifyObservers(); }
};

/// Raised by the chat state when it adds the channel entry of a new whisper partner.
class UiAddChatChannelEvent : public UiEvent<UiAddChatChannelEvent> {
public:
    ChatChannelData ChannelData;
    UiAddChatChannelEvent& SetChannelData(const ChatChannelData& data) {
        ChannelData = data;
        return *this;
    }
    void Notify() override { NotifyObservers(); }
};

/// A change of the player's guild; nothing raises it.
class UiGuildChangeEvent : public UiEvent<UiGuildChangeEvent> {
public:
    bool IsChanged = false;
    UiGuildChangeEvent& SetChanged(bool changed) {
        IsChanged = changed;
        return *this;
    }
    void Notify() override { NotifyObservers(); }
};
