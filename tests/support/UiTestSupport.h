// Shared fixture of the window tests: a test driver, the content templates, fixture windows that record hooks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Label.h"
#include "shell/startup/GameStartup.h"
#include "screens/tutorial/TutorialManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseDockWindow.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/framework/UiStaticPopupWindow.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"

namespace ui_test {

/// What the fixture windows saw, in order ("TestScreenWindow:display(0)", ...).
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

/// Records its display hook and binds its "title" label.
template <class Base>
class Recording : public Base {
public:
    void OnDisplay(bool isActive) override {
        Trace().push_back(this->Owner().Name() + ":display(" + (isActive ? "1" : "0") + ")");
        Base::OnDisplay(isActive);
    }
    engine::Label* title = nullptr;

protected:
    void OnCreate() override {
        Base::OnCreate();
        title = this->template BindNode<engine::Label>("title", true);
    }
};

class TestScreenWindow : public Recording<UiBaseWindow> {};
class TestOtherWindow : public Recording<UiBaseWindow> {};
class TestLobbyWindow : public Recording<UiBaseWindow> {};
class TestPopup : public Recording<UiPopupWindow<TestPopup>> {};
class TestStaticPopup : public Recording<UiStaticPopupWindow<TestStaticPopup>> {};
class TestDisposablePopup : public Recording<UiPopupWindow<TestDisposablePopup>> {};
class TestDockWindow : public Recording<UiBaseDockWindow> {};
/// Binds a field its template lacks.
class TestMissingField : public UiBaseWindow {
protected:
    void OnCreate() override {
        UiBaseWindow::OnCreate();
        BindNode<engine::Label>("textTitle");
    }
};

inline std::filesystem::path FixtureDir() { return std::filesystem::path(CLIENT_SOURCE_DIR) / "tests/fixtures/ui"; }

/// Puts a fixture template into the resource cache under the path the registry asks for.
inline void CacheFixtureTemplate(const std::string& name) {
    std::string bytes;
    const auto file = FixtureDir() / (name + ".json");
    ASSERT_TRUE(engine::ReadWholeFile(file, bytes)) << file;
    ResourceManager::Instance().Cached(std::string(UIManager::UiTemplateFolder) + name,
                                       std::make_shared<engine::Asset>(name, engine::AssetKind::Template, bytes,
                                                                       file.string()));
}

/// A fresh application with the real content folder, the screens' notices and kinds, and the fixture windows
/// registered.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceManager::CreateInstance(ResourceManagerDef{std::filesystem::path(CLIENT_SOURCE_DIR) / "content"});
        // The window registry, the shared routines and the orientation the windows follow, and the tutorial every
        // change of the current window is reported to.
        test_support::MakeManagers<CoroutineManager, OrientationManager, UIManager, TutorialManager>();
        // The player rules the windows react to show themselves through the screens, as in the game, whose
        // templates find every screen's kinds.
        InstallScreenNotices();
        RegisterScreenKinds();
        Trace().clear();
        RegisterWindowKind<TestScreenWindow>();
        RegisterWindowKind<TestOtherWindow>();
        RegisterWindowKind<TestLobbyWindow>();
        RegisterWindowKind<TestPopup>();
        RegisterWindowKind<TestStaticPopup>();
        RegisterWindowKind<TestDisposablePopup>();
        RegisterWindowKind<TestDockWindow>();
        RegisterWindowKind<TestMissingField>();
        for (const char* name : {"TestScreenWindow", "TestOtherWindow", "TestLobbyWindow", "TestPopup",
                                 "TestStaticPopup", "TestDisposablePopup", "TestNoWindow", "TestMissingField",
                                 "TestDockWindow"})
            CacheFixtureTemplate(name);
        logId = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override { engine::Log::RemoveHandler(logId); }

    template <class T>
    T* Create(bool active = false, engine::Transform* parent = nullptr) {
        return dynamic_cast<T*>(UIManager::Instance().CreateWindowUI(WindowKey<T>(), parent, active));
    }
    UIManager& Registry() { return UIManager::Instance(); }

    engine::testing::TestDriver driver;
    std::vector<std::string> errors;
    int logId = 0;
};

} // namespace ui_test
