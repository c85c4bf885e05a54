// UiLobbyBodyTownWindow: the lobby's town tab: HUDs over the town's characters, the move buttons, the quick menu
// that walks the character to an NPC, the NPC windows, chat bubbles and the town's music.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "data/tables/TableEnums.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "player/chat/ChattingManager.h"
#include "screens/lobby/UiLobbyBodyBaseWindow.h"

namespace engine {
class RectTransform;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiAddHudEvent;
class UiOpenNpcWindowEvent;
class UiRemoveHudEvent;
class UiTownHud;

/// A lobby body window (registry key "UiLobbyBodyTownWindow"). The lobby opens it before it creates the town
/// world, so the world's HUD events reach it, and closes it when the tab changes. It owns nothing but its pool's
/// HUD copies (scene objects under its own object); the HUDs, the NPC window and the quick buttons are
/// non-owning references. Main thread only.
class UiLobbyBodyTownWindow : public UiLobbyBodyBaseWindow, public IReceivableChatting {
public:
    UiLobbyBodyTownWindow() : UiLobbyBodyBaseWindow(LOBBY_TYPE::Town) {}

    /// Templates of the tab's own HUD pool (template nodes of the tab's window template).
    static constexpr std::string_view NpcHudName = "UiNpcHud";
    static constexpr std::string_view PlayerHudName = "UiPlayerHud";
    /// Quick-menu button slots, one per NPC_CATEGORY_TYPE value below MAX.
    static constexpr size_t QuickButtonCount = static_cast<size_t>(NPC_CATEGORY_TYPE::MAX);
    /// The message of the trading agent, whose window is not open yet.
    static constexpr std::string_view NotReadyText = "준비중입니다.";

    /// Base open; subscribes the HUD and NPC-window handlers, then registers as a chat receiver; hides the marker.
    void Open() override;
    /// Base close; closes the town chat; unsubscribes; returns every HUD to the pool.
    void Quit() override;
    /// The town's music from the town row of the player's town; runs whenever the tab is shown.
    void PlayBG() override;

    void OnAddHud(UiAddHudEvent& ev);
    void OnRemoveHud(UiRemoveHudEvent& ev);
    void OnOpenNpcWindow(UiOpenNpcWindowEvent& ev);
    /// Opens the window of an NPC category (hides the quick-menu marker first).
    void OpenNpcWindow(NPC_CATEGORY_TYPE npcCategory);
    /// The NPC HUD button: the window of that NPC's category.
    void OnClickNpc(uint32_t guid);
    void OnClickLeft(bool press);
    void OnClickRight(bool press);
    /// Walks the character to the NPC of `menu` (an NPC_CATEGORY_TYPE value) and marks its quick button.
    void OnClickQuickMenu(int32_t menu);
    /// Opens the town chat popup.
    void OnClickMessage();

    // IReceivableChatting.
    /// A town line of a character in town shows in that character's bubble, broken into lines.
    void OnReceiveChat(ChatInfo& chatInfo, bool isFull) override;
    void OnReceiveChatList() override {}

    /// The HUD shown for an entity guid, or null.
    UiTownHud* FindHud(uint32_t guid) const;
    size_t HudCount() const { return _hudInstances.size(); }
    engine::SpawnPool* HudPool() const { return _spawnPool.Get(); }
    engine::RectTransform* SelectedQuickButtonMarker() const { return _rectSelectedQuickButton.Get(); }
    engine::RectTransform* QuickButton(size_t category) const;
    UiBaseWindow* CurrentPopupWindow() const { return _currentPopupWindow.Get(); }

    /// Reads the base settings and the two HUD template nodes.
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) override;

protected:
    /// Binds the markers, the quick buttons, the move and message buttons; makes the HUD pool.
    void OnCreate() override;
    /// The back key.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
    /// A tab destroyed while open must not stay registered with the chat state or the event bus.
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void ReleaseHuds();
    void Despawn(UiTownHud& hud);
    /// The window that shows `category`, or null for a category without one.
    UiBaseWindow* NpcWindow(NPC_CATEGORY_TYPE category);
    /// The NPC row's category of a town entity, or MAX for an entity that is no NPC of the tables.
    static NPC_CATEGORY_TYPE CategoryOf(uint32_t guid);

    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::RectTransform> _dockPannel;
    engine::Ref<engine::RectTransform> _dockExpandPannel;
    engine::Ref<engine::RectTransform> _rectSelectedQuickButton;
    std::array<engine::Ref<engine::RectTransform>, QuickButtonCount> _rectQuickButtons;
    std::map<uint32_t, engine::Ref<UiTownHud>> _hudInstances;
    engine::Ref<UiBaseWindow> _currentPopupWindow;

    engine::SpawnTemplatePtr _npcHudTemplate;
    engine::SpawnTemplatePtr _playerHudTemplate;
    bool _subscribed = false;
    bool _chatRegistered = false;
};
