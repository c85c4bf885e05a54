// MainSceneManager: the game scene's manager; frame rate 60, then the lobby on its stage tab.
#pragma once

#include "shell/scene/BaseSceneManager.h"

class MainUiController;
class UiUpdateController;

class MainSceneManager : public BaseSceneManager {
public:
    /// The main UI root on this manager's own object, fetched once.
    MainUiController* GetMainUiController();
    UiUpdateController* GetUiUpdateController();

    engine::Routine StartTask() override;

protected:
    void OnCreate() override;

private:
    MainUiController* _mainUiController = nullptr;
    UiUpdateController* _uiUpdateController = nullptr;
};
