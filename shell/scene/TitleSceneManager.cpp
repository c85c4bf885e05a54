// The title scene: version line, asset update or straight to the tables, then the login chain.
#include "shell/scene/TitleSceneManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/save/CredentialStore.h"
#include "data/tables/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/ThreadJobs.h"
#include "engine/loop/Screen.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/notify/NotificationManager.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "shell/platform/PlatformManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleUiController.h"
#include "ui/util/UiUtil.h"

void TitleSceneManager::OnCreate() {
    BaseSceneManager::OnCreate();
    BindScreen();
    engine::Screen::SetNeverSleep(true);
    SceneController::SetSceneType(SceneController::SCENE_TYPE::TitleScene);
    SystemEnvironment* environment = GetSystemEnvironment();
    // The facade reads the client version from the scene's settings and writes the server version into them.
    if (environment) OnlineManager::Instance().SystemEnvironmentData = environment;
    RefreshVersion();
    const bool bundles = environment && environment->AssetPackage == SystemEnvironment::AssetPackageType::BundlesPack;
    // Bundles are downloaded into, and opened from, the registry's folder (the persistent data folder).
    AssetBundleManager::SetUseBundles(bundles);
    if (!bundles) {
        Initialize();
        return;
    }
    AssetBundleDownload::Instance().ResetFailure();
    CoroutineManager::Instance().Play(PatchTaskName, CheckPatchFile());
}

void TitleSceneManager::BindScreen() {
    engine::SceneObject& root = Owner();
    auto node = [&root](std::string_view name) { return engine::FindNamedDescendant(root, name); };
    auto label = [&node](std::string_view name) -> engine::Label* {
        engine::SceneObject* o = node(name);
        return o ? o->GetComponent<engine::Label>() : nullptr;
    };
    _textVersion = label("_textVersion");
    _textDownload = label("_textDownload");
    _touchPress = node("_touchPress");
    _rectLogin = node("_rectLogin");
    if (engine::SceneObject* o = node("_sliderLoading")) _sliderLoading = o->GetComponent<engine::Slider>();
    engine::Ref<TitleSceneManager> self(this);
    auto connect = [&self](engine::SceneObject* o, void (TitleSceneManager::*handler)()) {
        engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->OnClick().AddListener([self, handler] {
            if (TitleSceneManager* title = self.Get()) (title->*handler)();
        });
    };
    connect(_touchPress.Get(), &TitleSceneManager::OnClickGameStart);
    connect(node("buttonGoogleLogin"), &TitleSceneManager::OnClickGoogleLogin);
    connect(node("buttonGuestLogin"), &TitleSceneManager::OnClickGuestLogin);
    connect(node("buttonResetAccount"), &TitleSceneManager::OnClickResetAccount);
}

void TitleSceneManager::OnUpdate() {
    // The login panel is up exactly while the title waits for a login choice.
    if (engine::SceneObject* panel = _rectLogin.Get()) {
        const bool shown = _currentState == STATE_TYPE::BIND_PLATFORM;
        if (panel->ActiveSelf() != shown) panel->SetActive(shown);
    }
}

std::string TitleSceneManager::VersionText() const {
    const engine::Label* label = _textVersion.Get();
    return label ? label->Text() : std::string();
}

std::string TitleSceneManager::DownloadText() const {
    const engine::Label* label = _textDownload.Get();
    return label ? label->Text() : std::string();
}

float TitleSceneManager::SliderValue() const {
    const engine::Slider* slider = _sliderLoading.Get();
    return slider ? slider->Value() : 0.0f;
}

bool TitleSceneManager::IsSliderShown() const {
    const engine::Slider* slider = _sliderLoading.Get();
    return slider && slider->Owner().ActiveSelf();
}

bool TitleSceneManager::IsLoginPanelShown() const {
    const engine::SceneObject* panel = _rectLogin.Get();
    return panel && panel->ActiveSelf();
}

bool TitleSceneManager::IsTouchPressShown() const {
    const engine::SceneObject* touch = _touchPress.Get();
    return touch && touch->ActiveSelf();
}

void TitleSceneManager::SetSlider(float value) {
    if (engine::Slider* slider = _sliderLoading.Get()) slider->SetValueWithoutNotify(value);
}

void TitleSceneManager::ShowSlider(bool shown) {
    if (engine::Slider* slider = _sliderLoading.Get()) slider->Owner().SetActive(shown);
}

engine::Routine TitleSceneManager::CheckPatchFile() {
    engine::Ref<TitleSceneManager> self(this);
    co_await engine::NextFrame{};
    if (!self) co_return;
    _currentState = STATE_TYPE::DOWNLOAD;
    // The store is made here, with the title's popups up: its creation opens the terms popup when no consent is
    // stored; the popup stores it.
    UserManager::CreateInstance();
    while (UserManager::LoadAgree() == 0) {
        co_await CoroutineManager::Waitforseconds(0.1f);
        if (!self) co_return;
    }
    AssetBundleDownload& download = AssetBundleDownload::Instance();
    download.OnDowndProgress = [self](float value) {
        if (self) self->OnDownloadProgress(value);
    };
    ShowSlider(true);
    co_await download.WebCheckerZip();
    download.OnDowndProgress = nullptr;
    if (!self || download.HasFailed()) co_return;
    ShowSlider(false);
    co_await download.WebCheckerConnect();
    if (!self || download.HasFailed()) co_return;
    CoroutineManager::Instance().Play("OnUpdateProcess", OnUpdateProcess());
    AssetBundlePatcher::CheckAssetbundles([self] {
        if (self) self->OnDownFinish();
    });
}

engine::Routine TitleSceneManager::OnUpdateProcess() {
    engine::Ref<TitleSceneManager> self(this);
    while (self) {
        const AssetBundleDownload& download = AssetBundleDownload::Instance();
        if (download.IsConnect()) {
            ShowSlider(true);
            SetSlider(download.TotalProgress());
            SetDownloadPercent(download.TotalProgress());
        }
        co_await engine::NextFrame{};
    }
}

void TitleSceneManager::OnDownFinish() { CoroutineManager::Instance().Play("FinishPatch", FinishPatch()); }

engine::Routine TitleSceneManager::FinishPatch() {
    engine::Ref<TitleSceneManager> self(this);
    _currentState = STATE_TYPE::LOADING;
    co_await LoadAssetBundle();
    if (!self) co_return;
    AssetBundlePatcher::Clear();
    Initialize();
}

engine::Routine TitleSceneManager::LoadAssetBundle() {
    engine::Ref<TitleSceneManager> self(this);
    struct Opening {
        std::shared_ptr<AssetBundleData> data;
        std::filesystem::path file;
        std::unique_ptr<engine::AssetBundle> bundle;
        std::string error;
    };
    // Shared with the threads that open them, so a title gone meanwhile takes nothing from under them.
    auto openings = std::make_shared<std::vector<Opening>>();
    for (const AssetBundlePatchInfo& entry : AssetBundlePatcher::AssetBundlePatchInfos()) {
        if (!entry.IsStatic || !entry.FileName) continue;
        auto data = std::make_shared<AssetBundleData>(nullptr, *entry.FileName, entry.Type, entry.IsStatic);
        const std::filesystem::path& folder = AssetBundleManager::BundleFolder();
        std::error_code ec;
        std::filesystem::path file = folder.empty() ? std::filesystem::path() : folder / data->GetAssetBundleName();
        // A bundle without its file is left out, as a lone open would leave it.
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) file.clear();
        openings->push_back({std::move(data), std::move(file), nullptr, {}});
    }
    if (openings->empty()) co_return;
    ShowSlider(true);
    // Every file is opened at once, each on a thread of its own; they are registered in the manifest's order.
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < openings->size(); ++i) {
        if ((*openings)[i].file.empty()) continue;
        jobs.emplace_back([openings, i] {
            Opening& opening = (*openings)[i];
            opening.bundle = engine::AssetBundle::Open(opening.file, &opening.error);
        });
    }
    co_await engine::WaitAsync(engine::RunOnThreads(std::move(jobs)));
    if (!self) co_return;
    const int total = std::max<int>(AssetBundlePatcher::StaticPatchCount, 1);
    int count = 0;
    for (Opening& opening : *openings) {
        ++count;
        const float progress = std::min(1.0f, static_cast<float>(count) / static_cast<float>(total));
        SetSlider(progress);
        SetDownloadPercent(progress);
        if (opening.file.empty()) continue;
        if (!opening.bundle) {
            engine::Log::Error("Cannot open asset bundle " + opening.error);
            continue;
        }
        opening.data->AssetBundle = std::move(opening.bundle);
        AssetBundleManager::Instance().AddAssetBundle(opening.data);
    }
}

void TitleSceneManager::RefreshVersion() {
    const SystemEnvironment* environment = OnlineManager::Instance().SystemEnvironmentData;
    const std::string text = environment ? environment->GetEnvironmentText() : std::string();
    if (engine::Label* label = _textVersion.Get()) label->SetText(text);
    engine::Log::Info(text);
}

void TitleSceneManager::SetDownloadPercent(float progress) {
    // Clamped before the conversion: a value outside 0..1 (or not a number) must not reach the integer cast.
    const float shown = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    const int percent = static_cast<int>(std::trunc(shown * 100.0f));
    if (engine::Label* label = _textDownload.Get()) label->SetText(std::to_string(percent) + "%");
}

void TitleSceneManager::OnDownloadProgress(float progressValue) {
    SetSlider(progressValue);
    SetDownloadPercent(progressValue);
}

void TitleSceneManager::Initialize() {
    _currentState = STATE_TYPE::CONNECT;
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    // Their creation reads what the scene has loaded by now: the badge tree the contents table, the chat's national
    // channel the environment's language.
    NotificationManager::CreateInstance();
    ChattingManager::CreateInstance();
    engine::Log::Info("title state CONNECT: " + tables.LoadSummary());
    ShowSlider(false);
    CoroutineManager::Instance().Play(ConnectTaskName, OnlineManager::Instance().ConnectServer());
}

TitleUiController* TitleSceneManager::GetTitleUiController() {
    if (!_titleUiController) _titleUiController = Owner().GetComponent<TitleUiController>();
    return _titleUiController;
}

void TitleSceneManager::BindPlatform() { _currentState = STATE_TYPE::BIND_PLATFORM; }

void TitleSceneManager::Enter(long long uid, const std::string& pw) {
    _currentState = STATE_TYPE::ENTER;
    OnlineManager& online = OnlineManager::Instance();
    online.SetContextId(uid, pw);
    online.SendEnter();
}

void TitleSceneManager::LoadPlayer() {
    _currentState = STATE_TYPE::LOAD_PLAYER;
    OnlineManager::Instance().LoadPlayer();
}

void TitleSceneManager::Complete() {
    _currentState = STATE_TYPE::COMPLETE;
    if (engine::SceneObject* panel = _rectLogin.Get()) panel->SetActive(false);
    ShowSlider(false);
    if (engine::SceneObject* touch = _touchPress.Get()) touch->SetActive(true);
}

void TitleSceneManager::ShowLoginFailure(std::string_view message) {
    engine::Ref<TitleSceneManager> self(this);
    UiUtil::SetMessage(message, OnlineManager::ErrorTitle,
                       [self](bool) {
                           if (TitleSceneManager* title = self.Get()) title->RetryLogin();
                       },
                       MessageWindowType::OneButton, RetryCaption);
}

void TitleSceneManager::RetryLogin() {
    _currentState = STATE_TYPE::CONNECT;
    // From the document on: the service may have stopped meanwhile, and another server of the list may answer.
    CoroutineManager::Instance().Play(ConnectTaskName, OnlineManager::Instance().ConnectServer());
}

void TitleSceneManager::OnClickGameStart() {
    if (_isEntered || !OnlineManager::Instance().IsLogin()) return;
    _isEntered = true;
    StartRoutine(EnterMainScene());
}

engine::Routine TitleSceneManager::EnterMainScene() {
    // Nothing is waited for, so the main scene comes at the end of the tap's frame (an asynchronous load would
    // take a frame more); from there, not at once, so the title is never destroyed under the tap's own handler.
    // The popups stay as they are.
    co_await CoroutineManager::Waitforendofframe;
    SceneController::LoadScene(SceneController::SceneName(SceneController::SCENE_TYPE::MainScene));
}

void TitleSceneManager::OnClickGoogleLogin() { PlatformManager::Instance().Login(); }

void TitleSceneManager::OnClickGuestLogin() {
    // No account is stored while the login panel is up, so "enter" goes without one and the reply stores the
    // guest account the server made; the state stays BIND_PLATFORM until then.
    OnlineManager::Instance().SendEnter();
}

void TitleSceneManager::OnClickResetAccount() {
    UiUtil::SetMessage(ResetWarningText, ResetTitle,
                       [](bool confirmed) {
                           if (!confirmed) return;
                           DeleteLocalAccount();
                           OnlineManager::Instance().LogOut();
                           UiUtil::SetMessage(ResetQuitText, ResetTitle,
                                              [](bool) {
                                                  if (engine::Application::HasCurrent())
                                                      engine::Application::Current().Quit();
                                              },
                                              MessageWindowType::OneButton);
                       },
                       MessageWindowType::TwoButton);
}

void TitleSceneManager::DeleteLocalAccount() {
    const std::filesystem::path folder = engine::DataFolders::Persistent();
    const std::filesystem::path preferences = engine::Preferences::File();
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code itemEc;
        if (!item.is_regular_file(itemEc)) continue;
        if (item.path().string().find("LocalEditorInfo") != std::string::npos) continue;
        if (std::filesystem::equivalent(item.path(), preferences, itemEc)) continue;
        doomed.push_back(item.path());
    }
    for (const auto& file : doomed) std::filesystem::remove(file, ec);
    // The password may live outside this folder on another platform: it goes explicitly.
    std::filesystem::remove(CredentialStore::File(), ec);
    engine::Log::Info("account reset: " + std::to_string(doomed.size()) + " local files deleted");
}
