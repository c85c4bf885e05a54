// Shared fixture of the inventory and character screen tests: a level-30 fighter of the sample tables with a bag
// built per test, the main scene's UI root, records kept offline where they can be read back, and a host window
// with a dock panel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/BagType.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "net/binary/NetPlaintextReader.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordType.h"
#include "records/NetBagData.h"
#include "records/NetPlayerData.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "world/math/GameRandomManager.h"
#include "player/quest/QuestManager.h"

namespace inventory_test {

/// The '/'-path of a scene object from its root, as the probe takes it.
inline std::string PathOf(const engine::SceneObject* object) {
    std::string path;
    for (const engine::SceneObject* o = object; o; o = o->Parent()) path = o->Name() + (path.empty() ? "" : "/") + path;
    return path;
}

class InventoryTest : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        // Offline: every record stays kept, in order, where its kind can be read back.
        GameRecorder::SetServerClientReadyCheck([] { return false; });
        NetPlayerData& player = Player();
        player.pid = 7001;
        player.level = 30;
        player.job = static_cast<int32_t>(JOB_TYPE::FIGHTER);
        player.gold = 1'000'000;
        UserManager& store = UserManager::Instance();
        store.Pid = 7001;
        store.JobType = JOB_TYPE::FIGHTER;
        // The destiny table answers for the store's player, as the shell wires it.
        GameRandomManager::Create({.seed = 0, .player = [] {
            const UserManager& s = UserManager::Instance();
            return s.PlayerData ? std::optional<DestinyPlayer>(DestinyPlayer{s.PlayerData->pid, s.PlayerData->save_count})
                                : std::nullopt;
        }});
        QuestManager::CreateInstance();
        root = &LoadMainScene();
        keptBefore = GameRecorder::PendingRecords().size();
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        SharedUiTest::TearDown();
    }

    UserManager& Store() { return UserManager::Instance(); }

    /// Appends a record of `id` at `level` (a learned skill, a registered card) to the store's `list`.
    template <class List>
    static auto& AddRecord(List& list, int32_t id, int32_t level) {
        auto record = std::make_unique<typename List::value_type::element_type>();
        record->attr_idx = id;
        record->level = level;
        auto& held = *record;
        list.push_back(std::move(record));
        return held;
    }
    /// The toast on screen now ("" when none is open).
    static std::string Toast() {
        auto* toast = UiSimpleMessagePopupWindow::Instance();
        if (!toast || !toast->IsOpen(false)) return "";
        return engine::FindNamedDescendant(toast->Owner(), "textMessage")->GetComponent<engine::Label>()->Text();
    }
    /// Closes the toast, so the next refusal is seen alone.
    static void CloseToast() {
        if (auto* toast = UiSimpleMessagePopupWindow::Instance()) toast->Quit();
    }

    /// Appends a bag entry of `type` to its bag (not marked new) and returns the store's entry.
    NetBagData& Add(BAG_TYPE type, int32_t id, int32_t level = 0, int32_t locked = 0, int32_t option = 0, int32_t amount = 1) {
        auto entry = std::make_unique<NetBagData>();
        entry->serial_code = ++serial;
        entry->pid = 7001;
        entry->type = static_cast<int32_t>(type);
        entry->attr_idx = id;
        entry->level = level;
        entry->locked = locked;
        entry->option_idx_0 = option;
        entry->amount = amount;
        NetBagData& held = *entry;
        Store().BagListOf(type)->push_back(std::move(entry));
        return held;
    }
    NetBagData& Equipment(int32_t id, int32_t level = 0, int32_t locked = 0, int32_t option = 0) {
        return Add(BAG_TYPE::EQUIPMENT, id, level, locked, option);
    }
    /// Marks a held entry new, as a reward would.
    void MarkNew(const NetBagData& entry) {
        Store().NetBagList[static_cast<size_t>(entry.type)].BagDataList.push_back(const_cast<NetBagData*>(&entry));
    }

    /// A host window with a dock panel filling it, on the main canvas.
    struct Host {
        ui_test::TestScreenWindow* window = nullptr;
        UiDockPannel* panel = nullptr;
    };
    Host MakeHost() {
        Host host;
        host.window = Create<ui_test::TestScreenWindow>(true, UiUtil::MainCanvas());
        // Each host its own name, so a probe path reaches this one.
        host.window->Owner().SetName("Host" + std::to_string(++hosts));
        engine::SceneObject* dock = engine::SceneObject::Create("dock", &host.window->Owner());
        auto* rect = dock->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        host.panel = dock->AddComponent<UiDockPannel>();
        return host;
    }

    /// The kinds of the records made since the fixture started.
    std::vector<RECORD_TYPE> RecordKinds() const {
        std::vector<RECORD_TYPE> kinds;
        const auto& all = GameRecorder::PendingRecords();
        for (size_t i = keptBefore; i < all.size(); ++i) {
            size_t at = 24;
            kinds.push_back(static_cast<RECORD_TYPE>(NetPlaintextReader::ReadUInt32(all[i].Bytes, at)));
        }
        return kinds;
    }

    MainUiController* root = nullptr;
    size_t keptBefore = 0;
    int64_t serial = 9000;
    int hosts = 0;
};

} // namespace inventory_test
