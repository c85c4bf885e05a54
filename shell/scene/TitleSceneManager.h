// TitleSceneManager: the title scene's state machine from cold start to a logged-in player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "shell/scene/BaseSceneManager.h"

namespace engine {
class Label;
class SceneObject;
class Slider;
} // namespace engine
class TitleUiController;

/// Sits on the title scene's manager object, after its TitleUiController; its screen objects are found by their
/// names below that object when it is created: "_textVersion", "_touchPress" (a button), "_textDownload",
/// "_sliderLoading", "_rectLogin" (with "buttonGoogleLogin" and "buttonGuestLogin") and "buttonResetAccount".
/// A missing object leaves its part of the screen out; the state machine runs all the same.
class TitleSceneManager : public BaseSceneManager {
public:
    enum class STATE_TYPE {
        NONE = 0,
        DOWNLOAD = 1,
        LOADING = 2,
        CONNECT = 3,
        ENTER = 4,
        BIND_PLATFORM = 5,
        LOAD_PLAYER = 6,
        COMPLETE = 7,
        MAX = 8,
    };

    /// Name of the patch task on the task runner.
    static constexpr const char* PatchTaskName = "CheckPatchFile";
    /// Name of the online facade's connect task on the task runner.
    static constexpr const char* ConnectTaskName = "ConnectServer";
    static constexpr const char* ResetWarningText = "기존의 계정이 삭제됩니다.\n계정을 초기화하시겠습니까?";
    static constexpr const char* ResetQuitText = "앱이 종료됩니다. 다시 실행해주세요.";
    static constexpr const char* ResetTitle = "경고";
    /// The button of the login-failure message.
    static constexpr const char* RetryCaption = "재시도";

    /// Name of the title's layout template (the canvas and the objects below).
    static constexpr const char* LayoutTemplateName = "TitleScene";

    STATE_TYPE CurrentState() const { return _currentState; }
    /// What the screen shows, read from its objects (empty, 0 or false without them): the version line
    /// ("Version : {0}({1})"), the download label, the progress bar and which panels are up.
    std::string VersionText() const;
    std::string DownloadText() const;
    float SliderValue() const;
    bool IsSliderShown() const;
    bool IsLoginPanelShown() const;
    bool IsTouchPressShown() const;

    /// No stored account: the login panel is shown.
    void BindPlatform();
    /// Enters with an account found through the game-service login.
    void Enter(long long uid, const std::string& pw);
    void LoadPlayer();
    /// Logged in: hides the login panel and the progress bar, shows the tap-to-start object.
    void Complete();
    /// The connect or login failed: the one-button message with `message`, whose "재시도" runs the connection
    /// chain again from the server-state document.
    void ShowLoginFailure(std::string_view message);
    /// Back to CONNECT and the connect task started again (the retry of a failed login).
    void RetryLogin();
    void RefreshVersion();
    /// Loads the tables and starts the server connection.
    void Initialize();
    /// The progress bar takes `progressValue`; the label shows its whole percentage and "%".
    void OnDownloadProgress(float progressValue);
    /// The bundle patcher's finish callback: loads the static bundles, then Initialize.
    void OnDownFinish();
    /// The controller on the manager's own object, fetched once.
    TitleUiController* GetTitleUiController();

    /// The start tap: enters the main scene once, when logged in.
    void OnClickGameStart();
    void OnClickGoogleLogin();
    void OnClickGuestLogin();
    /// Asks, then deletes the local account and downloaded files and ends the application.
    void OnClickResetAccount();
    /// The confirmed reset: every file directly in the persistent data folder but "LocalEditorInfo" ones and the
    /// stored preferences, and the stored password.
    static void DeleteLocalAccount();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Routine CheckPatchFile();
    engine::Routine OnUpdateProcess();
    engine::Routine FinishPatch();
    /// Opens the static bundles of the manifest side by side and registers them in its order.
    engine::Routine LoadAssetBundle();
    /// The main scene, loaded at the end of the current frame (of the next one between frames).
    engine::Routine EnterMainScene();
    /// Finds the screen objects by name and connects their buttons.
    void BindScreen();
    void SetDownloadPercent(float progress);
    void SetSlider(float value);
    void ShowSlider(bool shown);

    STATE_TYPE _currentState = STATE_TYPE::NONE;
    bool _isEntered = false;
    engine::Ref<engine::Label> _textVersion;
    engine::Ref<engine::SceneObject> _touchPress;
    engine::Ref<engine::Label> _textDownload;
    engine::Ref<engine::Slider> _sliderLoading;
    engine::Ref<engine::SceneObject> _rectLogin;
    TitleUiController* _titleUiController = nullptr;
};
