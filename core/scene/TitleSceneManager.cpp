// The title scene: version line, asset update or straight to the tables, then the login chain.
#include "core/scene/TitleSceneManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include "core/atlas/AtlasManager.h"
#include "core/bundle/AssetBundleDownload.h"
#include "core/bundle/AssetBundlePatcher.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/save/CredentialStore.h"
#include "core/scene/SceneController.h"
#include "core/scene/TitleUiController.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Screen.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "player/UserManager.h"
#include "ui/util/UiUtil.h"

// Runs the title screen as a chain of states held in _currentState, with a few fields for the
// slider, percent text, login panel and touch prompt. Without bundles, OnCreate goes straight to
// Initialize, which loads the tables. With bundles, CheckPatchFile downloads, the patcher's
// callback reaches OnDownFinish, and FinishPatch opens the static bundles before it calls
// Initialize. The login states that follow are each set by their own method, and OnClickGameStart
// leaves for the main scene only in COMPLETE.
void TitleSceneManager::OnCreate() {
    BaseSceneManager::OnCreate();
    engine::Screen::SetNeverSleep(true);
    AtlasManager::CreateInstance();
    SceneController::SetSceneType(SceneController::SCENE_TYPE::TitleScene);
    RefreshVersion();
    SystemEnvironment* environment = GetSystemEnvironment();
    // A missing environment counts as no bundles, so the title still reaches the tables.
    const bool bundles = environment && environment->AssetPackage == SystemEnvironment::AssetPackageType::BundlesPack;
    AssetBundleManager::SetUseBundles(bundles);
    // Bundles are downloaded into, and opened from, the persistent data folder.
    if (bundles) AssetBundleManager::SetBundleFolder(engine::DataFolders::Persistent());
    if (!bundles) {
        Initialize();
        return;
    }
    // A failure kept from an earlier visit to the title would end CheckPatchFile at its first
    // HasFailed test.
    AssetBundleDownload::Instance().ResetFailure();
    CoroutineManager::Instance().Play(PatchTaskName, CheckPatchFile());
}

void TitleSceneManager::OnUpdate() {
    // The login panel is up exactly while the title waits for a login choice.
    _rectLoginShown = _currentState == STATE_TYPE::BIND_PLATFORM;
}

engine::Routine TitleSceneManager::CheckPatchFile() {
    // The manager may be destroyed while this task is suspended. The Ref then reads as empty, so
    // it is tested after a wait before any member is touched.
    engine::Ref<TitleSceneManager> self(this);
    co_await engine::NextFrame{};
    if (!self) co_return;
    _currentState = STATE_TYPE::DOWNLOAD;
    // No download starts until LoadAgree returns something other than 0; it is asked again every
    // 0.1 seconds.
    while (UserManager::LoadAgree() == 0) {
        co_await CoroutineManager::Waitforseconds(0.1f);
        if (!self) co_return;
    }
    AssetBundleDownload& download = AssetBundleDownload::Instance();
    download.OnDowndProgress = [self](float value) {
        if (self) self->OnDownloadProgress(value);
    };
    _sliderShown = true;
    co_await download.WebCheckerZip();
    // Cleared before the failure test, so the callback is removed whether or not the download
    // succeeded.
    download.OnDowndProgress = nullptr;
    // On failure the task just ends: the state stays DOWNLOAD and Initialize is not reached from
    // here.
    if (!self || download.HasFailed()) co_return;
    _sliderShown = false;
    co_await download.WebCheckerConnect();
    if (!self || download.HasFailed()) co_return;
    CoroutineManager::Instance().Play("OnUpdateProcess", OnUpdateProcess());
    AssetBundlePatcher::CheckAssetbundles([self] {
        if (self) self->OnDownFinish();
    });
}

// Runs beside the patcher and copies its total progress to the slider once a frame while
// connected. It has no end of its own other than the manager's destruction.
engine::Routine TitleSceneManager::OnUpdateProcess() {
    engine::Ref<TitleSceneManager> self(this);
    while (self) {
        const AssetBundleDownload& download = AssetBundleDownload::Instance();
        if (download.IsConnect()) {
            _sliderShown = true;
            _sliderLoading = download.TotalProgress();
            SetDownloadPercent(_sliderLoading);
        }
        co_await engine::NextFrame{};
    }
}

// The patcher reports through a plain callback, which cannot await, so the rest continues as a new
// task.
void TitleSceneManager::OnDownFinish() { CoroutineManager::Instance().Play("FinishPatch", FinishPatch()); }

engine::Routine TitleSceneManager::FinishPatch() {
    engine::Ref<TitleSceneManager> self(this);
    _currentState = STATE_TYPE::LOADING;
    co_await LoadAssetBundle();
    if (!self) co_return;
    // Must follow LoadAssetBundle, which reads the patcher's list and static count when it starts.
    AssetBundlePatcher::Clear();
    co_await CoroutineManager::Waitforendofframe;
    if (!self) co_return;
    Initialize();
}

engine::Routine TitleSceneManager::LoadAssetBundle() {
    engine::Ref<TitleSceneManager> self(this);
    // A copy: the list is walked over several frames.
    const std::vector<AssetBundlePatchInfo> entries = AssetBundlePatcher::AssetBundlePatchInfos();
    if (entries.empty()) {
        co_await engine::NextFrame{};
        co_return;
    }
    _sliderShown = true;
    // At least 1, so the division below never has a zero divisor.
    const int total = std::max(AssetBundlePatcher::StaticPatchCount, 1);
    int count = 0;
    for (const AssetBundlePatchInfo& entry : entries) {
        // Skipped entries do not advance the count, which is measured against static patches only.
        if (!entry.IsStatic || !entry.FileName) continue;
        ++count;
        // With a total of 4, the third static entry gives 0.75 and the text "75%". The cap holds
        // the bar at full if more entries turn up than were counted.
        _sliderLoading = std::min(1.0f, static_cast<float>(count) / static_cast<float>(total));
        SetDownloadPercent(_sliderLoading);
        AssetBundleManager::LocalConnect_NotCoroutine(
            std::make_shared<AssetBundleData>(nullptr, *entry.FileName, entry.Type, entry.IsStatic));
        // One bundle per frame, so the slider can be redrawn between them.
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    co_await engine::NextFrame{};
}

void TitleSceneManager::RefreshVersion() {
    // The version line reads the same settings asset the online facade is given.
    SystemEnvironment* environment = GetSystemEnvironment();
    _versionText = environment ? environment->GetEnvironmentText() : std::string();
    engine::Log::Info(_versionText);
}

void TitleSceneManager::SetDownloadPercent(float progress) {
    // Cuts off rather than rounds, then limits the result: 0.999 gives 99, 1.3 gives 130 and so
    // 100, and -0.2 gives -20 and so 0.
    const int percent = std::clamp(static_cast<int>(std::trunc(progress * 100.0f)), 0, 100);
    _textDownload = std::to_string(percent) + "%";
}

void TitleSceneManager::OnDownloadProgress(float progressValue) {
    _sliderLoading = progressValue;
    SetDownloadPercent(progressValue);
}

// Both start paths end here. The tables load within this call, so the slider is hidden only once
// they are done.
void TitleSceneManager::Initialize() {
    _currentState = STATE_TYPE::CONNECT;
    TableManager& tables = TableManager::Instance();
    tables.Initialize();
    // The loaded number is the load order less the missing tables: 30 in the order with 2 missing
    // logs "28 of 30".
    engine::Log::Info("title state CONNECT: " +
                      std::to_string(TableManager::LoadOrder().size() - tables.MissingTables().size()) + " of " +
                      std::to_string(TableManager::LoadOrder().size()) + " tables loaded");
    _sliderShown = false;
    // PENDING: start the online facade's connect task on the task runner (OnlineManager::ConnectServer).
}

TitleUiController* TitleSceneManager::GetTitleUiController() {
    // Looked up on the manager's own object at first use and then kept; while nothing is found,
    // each call searches again.
    if (!_titleUiController) _titleUiController = Owner().GetComponent<TitleUiController>();
    return _titleUiController;
}

// OnUpdate derives the login panel from this state, so the panel appears with the next update.
void TitleSceneManager::BindPlatform() { _currentState = STATE_TYPE::BIND_PLATFORM; }

void TitleSceneManager::Enter(long long uid, const std::string& pw) {
    (void)uid;
    (void)pw;
    _currentState = STATE_TYPE::ENTER;
    // PENDING: hand the account to the online facade and send "enter" (OnlineManager::SetContextId, SendEnter).
}

void TitleSceneManager::LoadPlayer() {
    _currentState = STATE_TYPE::LOAD_PLAYER;
    // PENDING: ask the online facade to load the player (OnlineManager::LoadPlayer).
}

void TitleSceneManager::Complete() {
    _currentState = STATE_TYPE::COMPLETE;
    // OnUpdate would hide the panel too, but only at its next run.
    _rectLoginShown = false;
    _sliderShown = false;
    _touchPressShown = true;
}

void TitleSceneManager::OnClickGameStart() {
    // PENDING: also require the online facade's completed login (OnlineManager::isLogin).
    if (_currentState != STATE_TYPE::COMPLETE || _isEntered) return;
    // Set before the load begins, so a second tap while the main scene is loading does not request
    // it again.
    _isEntered = true;
    SceneController::LoadSceneAsync(SceneController::SCENE_TYPE::MainScene);
}

void TitleSceneManager::OnClickGoogleLogin() {
    // PENDING: start the game-service login (PlatformManager::Login).
}

void TitleSceneManager::OnClickGuestLogin() {
    // PENDING: send "enter" without an account id (OnlineManager::SendEnter).
}

// Two windows in turn: a yes/no warning, then a notice whose closing quits the application
// whatever its answer. The callbacks capture nothing, so they do not depend on this manager still
// being alive.
void TitleSceneManager::OnClickResetAccount() {
    UiUtil::SetMessage(ResetWarningText, ResetTitle,
                       [](bool confirmed) {
                           if (!confirmed) return;
                           DeleteLocalAccount();
                           // PENDING: close the server connection (OnlineManager::LogOut).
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
    // Files are gathered first and removed afterwards, so the folder does not change while it is
    // being walked.
    std::vector<std::filesystem::path> doomed;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code itemEc;
        // Only regular files are taken; subfolders and their contents stay.
        if (!item.is_regular_file(itemEc)) continue;
        if (item.path().string().find("LocalEditorInfo") != std::string::npos) continue;
        // Compares the files themselves rather than the spelling of their paths, so the
        // preferences survive the reset even when the two paths are written differently.
        if (std::filesystem::equivalent(item.path(), preferences, itemEc)) continue;
        doomed.push_back(item.path());
    }
    for (const auto& file : doomed) std::filesystem::remove(file, ec);
    // The password may live outside this folder on another platform: it goes explicitly.
    std::filesystem::remove(CredentialStore::File(), ec);
    engine::Log::Info("account reset: " + std::to_string(doomed.size()) + " local files deleted");
}
