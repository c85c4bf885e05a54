// The gacha screens' fixture: the main scene with the gacha NPC window, a player of a job and level, and readers
// for the message box and the requests sent.
#pragma once

#include <string>
#include <vector>

#include "core/time/DateTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "net/requests/NetGachaShopRequests.h"
#include "player/UserManager.h"
#include "records/NetBagData.h"
#include "screens/gacha/UiGachaBannerSlot.h"
#include "screens/gacha/UiTownGachaWindow.h"
#include "tests/support/SentRequests.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "online/OnlineManager.h"

namespace lobby_test {
/// Sets the game clock to `now` (tests/support/LobbyClock.cpp).
void SetGameClock(DateTime now);
} // namespace lobby_test

namespace gacha_test {

class GachaTest : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        OnlineManager::CreateInstance();
        root = &LoadMainScene();
        UserManager::Instance().JobType = JOB_TYPE::FIGHTER;
        Player().level = 10;
        Player().diamond = 0;
        gacha = root->UiTownGachaWindow();
        ASSERT_NE(gacha, nullptr);
    }

    /// Holds `count` of item `id` (none for 0).
    static void HoldItem(int32_t id, int32_t count) {
        if (count <= 0) return;
        NetBagData entry;
        entry.serial_code = 70000 + id;
        entry.type = static_cast<int32_t>(BAG_TYPE::ITEM);
        entry.attr_idx = id;
        entry.amount = count;
        UserManager::Instance().AddItem(entry);
    }
    static NetBagData Drawn(int64_t serial, BAG_TYPE type, int32_t attr) {
        NetBagData entry;
        entry.serial_code = serial;
        entry.type = static_cast<int32_t>(type);
        entry.attr_idx = attr;
        entry.amount = 1;
        return entry;
    }
    /// The open message box's title and text ("" when none is open).
    static std::string Message() {
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        if (!box || !box->IsOpen(false)) return "";
        return box->TextTitle()->Text() + "|" + box->TextMessage()->Text();
    }
    static void PressOk() { UiMessagePopupWindow::Instance()->OnClickOk(); }
    static void PressCancel() { UiMessagePopupWindow::Instance()->OnClickCancel(); }
    static std::string Text(engine::Label* label) { return label ? label->Text() : "<none>"; }

    MainUiController* root = nullptr;
    UiTownGachaWindow* gacha = nullptr;
};

} // namespace gacha_test
