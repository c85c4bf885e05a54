// Tool scenes: their contents, start tasks and the presets given on the command line.
#include "shell/scene/ToolSceneManagers.h"

#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraFollow2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScreenSize.h"
#include "screens/title/UiServicePopupWindow.h"
#include "tools/devtools/CostumePreviewEditor.h"
#include "tools/devtools/PropertyPanel.h"
#include "tools/devtools/PropertySheet.h"
#include "tools/devtools/TownDeatilEditor.h"
#include "world/driver/GM.h"

namespace {

/// Frames a tool waits for its world before it gives up on the presets.
constexpr int MaxWaitFrames = 600;
/// The costume preview's view: centred above the character's feet, a little more than its height.
constexpr float CostumeViewHeight = 1.2f;
constexpr float CostumeViewHalfHeight = 2.2f;

void ApplyPresets(PropertySheet& sheet, const std::vector<std::string>& presets) {
    for (const std::string& preset : presets) {
        std::string field, value;
        const bool applied = SplitPropertyAssignment(preset, field, value) ? sheet.SetValue(field, value)
                                                                            : sheet.Press(preset);
        engine::Log::Info("tool preset " + preset + (applied ? " applied" : " refused"));
    }
}

} // namespace

engine::Routine CostumePreviewSceneManager::StartTask() {
    engine::Ref<CostumePreviewSceneManager> self(this);
    TableManager::Instance().Initialize();
    co_await engine::NextFrame{};
    if (!self) co_return;
    GM::CreateCostumeWorld();
    for (int frame = 0; frame < MaxWaitFrames && self && !(editor && editor->HasCharacter()); ++frame)
        co_await engine::NextFrame{};
    if (!self || !editor || !editor->HasCharacter()) {
        engine::Log::Error("costume preview: no character was made");
        co_return;
    }
    editor->OnInspectorGUI();
    ApplyPresets(editor->Sheet(), definition.presets);
}

engine::Routine TownPreviewSceneManager::StartTask() {
    engine::Ref<TownPreviewSceneManager> self(this);
    co_await engine::NextFrame{};
    if (!self || !editor) co_return;
    editor->EditTownId = definition.townId;
    editor->SavePath = definition.townSavePath;
    editor->LoadEntityWorld();
    // Making the player store asks a first run for the terms; a tool scene has no player to ask.
    if (UiServicePopupWindow* terms = UiServicePopupWindow::Instance(); terms && terms->IsOpen(true)) terms->Quit();
    // The editor places the town a second after its world starts.
    for (int frame = 0; frame < MaxWaitFrames && self && editor->Buildings.empty() && editor->Npcs.empty(); ++frame)
        co_await engine::NextFrame{};
    if (!self) co_return;
    ApplyPresets(editor->Sheet(), definition.presets);
}

void RegisterToolScenes(engine::SceneRuntime& scenes, ToolSceneDef definition) {
    scenes.RegisterScene(std::string(CostumePreviewSceneManager::SceneName), [definition](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("CostumePreviewSceneManager");
        auto* editor = engine::SceneObject::Create("CostumePreviewEditor", root)->AddComponent<CostumePreviewEditor>();
        // The preview world has no camera system of its own: a fixed view framing the character at the origin.
        engine::SceneObject* view = engine::SceneObject::Create("CameraFollow2D", root);
        view->GetTransform().SetPosition({0, CostumeViewHeight, 0});
        auto* camera = view->AddComponent<engine::CameraFollow2D>();
        camera->UpdateSize(CostumeViewHalfHeight);
        if (engine::ScreenSize::Height() > 0)
            camera->SetAspect(static_cast<float>(engine::ScreenSize::Width()) /
                              static_cast<float>(engine::ScreenSize::Height()));
        root->AddComponent<PropertyPanel>()->Bind(
            [tool = engine::Ref<CostumePreviewEditor>(editor)] { return tool ? &tool->Sheet() : nullptr; });
        auto* manager = root->AddComponent<CostumePreviewSceneManager>();
        manager->definition = definition;
        manager->editor = editor;
    });
    scenes.RegisterScene(std::string(TownPreviewSceneManager::SceneName), [definition](engine::Scene&) {
        engine::SceneObject* root = engine::SceneObject::Create("TownPreviewSceneManager");
        auto* editor = engine::SceneObject::Create("TownDeatilEditor", root)->AddComponent<TownDeatilEditor>();
        const engine::Ref<TownDeatilEditor> tool(editor);
        root->AddComponent<PropertyPanel>()->Bind([tool] { return tool ? &tool->Sheet() : nullptr; },
                                                  [tool] { return tool ? tool->Selected : std::string(); });
        auto* manager = root->AddComponent<TownPreviewSceneManager>();
        manager->definition = definition;
        manager->editor = editor;
    });
}
