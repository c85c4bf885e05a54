// Scene contents: one manager object per scene, plus what its manager expects to find.
#include "shell/scene/GameScenes.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/scene/IntroSceneManager.h"
#include "shell/scene/MainSceneManager.h"
#include "shell/scene/SceneController.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/scene/TitleUiController.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiUpdateController.h"

// Registers a builder for each of the three scenes, which the runtime finds by the name
// SceneController gives the type. Each builder creates one root object carrying the scene's
// manager and whatever that manager looks up. The intro and title builders deactivate the root
// while they assemble it, which holds back the creation hooks until the final SetActive(true). The
// main builder needs no such step, as its manager first looks for its controllers in a later
// frame.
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
        // Both anchors sit at the centre, so the size delta below is the logo's full size, 640 by
        // 320 units on the 1080 by 1920 reference.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({640, 320});
        auto* image = logo->AddComponent<engine::Image>();
        image->SetSprite("logo");
        // Alpha 0 matches the manager's initial _logoAlpha, so the logo starts hidden and FadeLogo
        // brings it in.
        image->SetColor({1, 1, 1, 0});
        // The manager's creation hook starts the logo task, so the logo must be in place before it is added.
        root->SetActive(false);
        auto* manager = root->AddComponent<IntroSceneManager>();
        // Must be set before the root is activated, because OnCreate applies the alpha through
        // this pointer.
        manager->_logo = logo;
        root->SetActive(true);
    });
    scenes.RegisterScene(SceneController::SceneName(SceneController::SCENE_TYPE::TitleScene), [](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("TitleSceneManager");
        // The manager finds its screen objects when it is created, so the layout must be in place first.
        root->SetActive(false);
        engine::SceneObject* canvas = nullptr;
        // Without the layout the error is logged and the scene is still built: the controller gets
        // no canvas, but the manager is added and activated all the same.
        if (UIManager::TemplatePtr layout = UIManager::Instance().LoadWindowUI(TitleSceneManager::LayoutTemplateName))
            canvas = engine::InstantiateTemplate(*layout, root);
        else
            engine::Log::Error(std::string("title scene: no layout template ") + TitleSceneManager::LayoutTemplateName);
        auto* controller = root->AddComponent<TitleUiController>();
        if (canvas) controller->SetTitleCanvas(&canvas->GetTransform());
        root->AddComponent<TitleSceneManager>();
        root->SetActive(true);
    });
    scenes.RegisterScene(SceneController::SceneName(SceneController::SCENE_TYPE::MainScene), [](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("MainSceneManager");
        // MainSceneManager finds both controllers with GetComponent on its own object, so all
        // three components have to share this root.
        root->AddComponent<MainUiController>();
        root->AddComponent<UiUpdateController>();
        root->AddComponent<MainSceneManager>();
    });
}
