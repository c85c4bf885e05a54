// Scene contents: one manager object per scene, plus what its manager expects to find.
#include "core/scene/GameScenes.h"

#include "core/scene/IntroSceneManager.h"
#include "core/scene/MainSceneManager.h"
#include "core/scene/SceneController.h"
#include "core/scene/TitleSceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiUpdateController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

// Registers a builder for each of the three scenes under the name SceneController gives it, so a
// load by scene type finds the matching builder. Each builder makes one root object carrying that
// scene's manager. The intro also gets its canvas and logo here, while the main scene's root
// carries two UI controllers beside its manager.
void RegisterGameScenes(engine::SceneRuntime& scenes) {
    scenes.RegisterScene(SceneController::SceneName(SceneController::SCENE_TYPE::IntroScene), [](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("IntroSceneManager");
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas", root);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
        engine::SceneObject* logo = engine::SceneObject::Create("Logo", canvas);
        auto* rect = logo->AddComponent<engine::RectTransform>();
        // Both anchors meet at the centre, so the size delta is the logo's whole size: 640 by 320
        // units of the 1080 by 1920 reference.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({640, 320});
        auto* image = logo->AddComponent<engine::Image>();
        image->SetSprite("logo");
        // Alpha 0: the logo starts fully transparent and stays unseen until its colour is changed.
        image->SetColor({1, 1, 1, 0});
        // The manager's creation hook starts the logo task, so the logo must be in place before it is added.
        root->SetActive(false);
        auto* manager = root->AddComponent<IntroSceneManager>();
        manager->_logo = logo;
        root->SetActive(true);
    });
    scenes.RegisterScene(SceneController::SceneName(SceneController::SCENE_TYPE::TitleScene), [](engine::Scene&) {
        engine::SceneObject::Create("TitleSceneManager")->AddComponent<TitleSceneManager>();
    });
    scenes.RegisterScene(SceneController::SceneName(SceneController::SCENE_TYPE::MainScene), [](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("MainSceneManager");
        root->AddComponent<MainUiController>();
        root->AddComponent<UiUpdateController>();
        // Added last, so both controllers are already on the object when the manager arrives.
        root->AddComponent<MainSceneManager>();
    });
}
