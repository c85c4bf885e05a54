// The UI probe: find widgets by path, tap them through real hit testing, type text and read labels.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Application;
}

namespace engine::testing {

class TestDriver;

/// Acts as a player would: a tap lands on the centre of the widget's rectangle and reaches whatever is on top
/// there, so a widget covered by another (or hidden, or not interactable) reports why it could not be tapped.
/// Works on a test driver's Application or on a running client's own.
class UiProbe {
public:
    explicit UiProbe(TestDriver& driver);
    explicit UiProbe(Application& app) : _app(app) {}

    /// The object at a '/'-path from a root of any loaded scene.
    SceneObject* Find(std::string_view path) const;
    template <class T> T* Get(std::string_view path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    /// Runs the layout pass now.
    void Layout() const;
    /// Press and release at the centre of the object; false (and LastError) when it is missing, hidden, or
    /// something else is on top there.
    bool Tap(std::string_view path);
    /// Focuses the input field at `path` and types `utf8`, then ends the edit; false when there is no field.
    bool TypeText(std::string_view path, std::string_view utf8);
    /// The shown text of the label on the object (or its first label below); empty when none.
    std::string ReadLabel(std::string_view path) const;
    /// Active in the hierarchy and not hidden by a disabled canvas or a transparent group.
    bool IsShown(std::string_view path) const;
    /// Screen point (origin bottom-left) of the object's rectangle centre.
    Vector2 ScreenCenter(std::string_view path) const;
    const std::string& LastError() const { return _error; }

private:
    bool Fail(std::string message);
    Application& _app;
    std::string _error;
};

} // namespace engine::testing
