// Shared fixture of the tutorial tests: the main scene with its UI root, a screen window whose type the test sets,
// tutorial table rows and scripts of the test's own, and notify targets on plain buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/assets/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UiTutorialWindow.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"

namespace tutorial_test {

/// A screen whose window type the test chooses.
class TutorialTestWindow : public UiBaseWindow {
public:
    void SetWindowType(UI_WINDOW_TYPE type) { _currentWindowType = type; }
};

struct Row {
    int32_t idx;
    int32_t stage;
    int32_t order;
    UI_WINDOW_TYPE window;
    std::string script;
    std::vector<Reward> rewards = {};
};

/// A script of one waiting dialogue: the tutorial stays playing until the overlay is tapped.
inline const char* const kWaitingScript = R"(<TutorialScript><Node EventType="1" Text="기다립니다/TOP/CENTER/1/"/></TutorialScript>)";

class TutorialTest : public ui_test::SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        root = &LoadMainScene();
        // The lobby's stage tab checked for tutorials while the scene started; a fresh runner builds its lists
        // from the rows the test sets, for a player who has cleared none.
        if (!TutorialManager::IsNull()) engine::Destroy(&TutorialManager::Instance().Owner());
        driver.Frame();
        TutorialManager::CreateInstance();
        Player().tutorial_step_0 = Player().tutorial_step_1 = 0;
        RegisterWindowKind<TutorialTestWindow>();
        const std::string tmpl =
            R"({"format": 1, "name": "TutorialTestWindow", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [{"kind": "TutorialTestWindow"}]})";
        ResourceManager::Instance().Cached(std::string(UIManager::UiTemplateFolder) + "TutorialTestWindow",
                                           std::make_shared<engine::Asset>("TutorialTestWindow", engine::AssetKind::Template,
                                                                           tmpl, "TutorialTestWindow"));
        stage = UserManager::Instance().GetCurrentActiveStageIndex();
        // Only what the tutorial does counts from here on.
        errors.clear();
    }

    /// Replaces the tutorial table's rows.
    void SetRows(const std::vector<Row>& rows) {
        std::vector<TutorialTable_TutorialData> table;
        for (const Row& r : rows) {
            TutorialTable_TutorialData row;
            row.idx = r.idx;
            row.stage_idx = r.stage;
            row.order = r.order;
            row.window_type = r.window;
            row.script_name = r.script;
            row.reward_list = r.rewards;
            table.push_back(row);
        }
        const_cast<TutorialTable*>(TableManager::Instance().TutorialTable())->SetRows(std::move(table));
    }
    /// Makes a script findable under its name.
    void AddScript(const std::string& name, const std::string& xml) {
        ResourceManager::Instance().Cached(std::string(TutorialManager::SCRIPT_PATH) + name,
                                           std::make_shared<engine::Asset>(name, engine::AssetKind::DataAsset, xml, name));
    }
    /// Opens the test screen as the current window with `type` (which runs the tutorial check).
    TutorialTestWindow* OpenScreen(UI_WINDOW_TYPE type) {
        if (!screen)
            screen = dynamic_cast<TutorialTestWindow*>(Registry().CreateWindowUI("TutorialTestWindow", root->MainCanvas(), false));
        screen->SetWindowType(type);
        screen->Open();
        return screen;
    }
    /// A button with a notify target under `key`, on the main canvas at `position` with `size`.
    UiNotifyTarget* AddTarget(UI_NOTIFICATION_TYPE key, engine::Vector2 position = {0, 0}, engine::Vector2 size = {200, 100}) {
        engine::SceneObject* node = engine::SceneObject::Create("target" + std::to_string(static_cast<int>(key)));
        node->SetParent(&root->MainCanvas()->Owner(), false);
        auto* rect = node->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        node->AddComponent<engine::Image>();
        auto* button = node->AddComponent<engine::Button>();
        auto* target = node->AddComponent<UiNotifyTarget>();
        target->NotificationType = key;
        target->NotifyButton = button;
        driver.Frame();
        return target;
    }

    TutorialManager& Runner() { return TutorialManager::Instance(); }
    UiTutorialWindow* Overlay() { return root->UiTutorialWindow(); }
    std::string Toast() {
        if (!UiSimpleMessagePopupWindow::IsInstance()) return {};
        UiSimpleMessagePopupWindow* toast = UiSimpleMessagePopupWindow::Instance();
        return toast->IsOpen(false) ? toast->TextMessage()->Text() : std::string();
    }

    MainUiController* root = nullptr;
    TutorialTestWindow* screen = nullptr;
    int32_t stage = 0;
};

} // namespace tutorial_test
