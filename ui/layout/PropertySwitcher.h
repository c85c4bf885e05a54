// PropertySwitcher: the one template every switcher kind is made of, driven by the kind's list of stored properties.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEnums.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Layout.h"
#include "ui/layout/Switcher.h"

/// One stored property of a kind's state record: its name (also its key in templates), the record's field, and
/// how to read it from and write it to the target. `get` and `set` are std::nullptr_t for a value the record keeps
/// without a target property (it is still read from templates and copied); `copied` false leaves it to a kind's
/// own copy (the parent of the parent kinds).
template <class S, class T, class Get, class Set>
struct SwitchedProperty {
    using Value = T;
    std::string_view name;
    T S::*field;
    Get get;
    Set set;
    bool copied = true;
};

/// A property captured with `get(const Target&)` and applied with `set(Target&, const T&)`.
template <class S, class T, class Get, class Set>
constexpr auto Switched(std::string_view name, T S::*field, Get get, Set set) {
    return SwitchedProperty<S, T, Get, Set>{name, field, get, set, true};
}

/// A property the record keeps and copies but the target has no counterpart for.
template <class S, class T>
constexpr auto StoredOnly(std::string_view name, T S::*field) {
    return SwitchedProperty<S, T, std::nullptr_t, std::nullptr_t>{name, field, nullptr, nullptr, true};
}

/// A property only a derived kind's own operations use (read from templates, never captured, applied or copied here).
template <class S, class T>
constexpr auto KindOwned(std::string_view name, T S::*field) {
    return SwitchedProperty<S, T, std::nullptr_t, std::nullptr_t>{name, field, nullptr, nullptr, false};
}

namespace switcher_values {

// Readers of one authored state value; false (the value left as it was) when the value has another shape.
bool Read(const engine::TemplateValue& v, bool& out);
bool Read(const engine::TemplateValue& v, int& out);
bool Read(const engine::TemplateValue& v, float& out);
bool Read(const engine::TemplateValue& v, std::string& out);
bool Read(const engine::TemplateValue& v, engine::Vector2& out);
bool Read(const engine::TemplateValue& v, engine::Vector3& out);
bool Read(const engine::TemplateValue& v, engine::Color& out);
bool Read(const engine::TemplateValue& v, engine::RectOffset& out);
bool Read(const engine::TemplateValue& v, Anchors& out);
template <class E>
    requires std::is_enum_v<E>
bool Read(const engine::TemplateValue& v, E& out) {
    return engine::ParseTemplateEnum(v.AsString(), out);
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {
    using Object = T;
};

} // namespace switcher_values

/// A switcher kind built from its traits `Kind`:
///   Target, State (a StateData with the stored properties), Name (the kind's template name), ListField (the
///   template key of its state list) and Properties() (a tuple of SwitchedProperty in capture and apply order);
///   optionally FindTarget(Switcher&) (default: the Target component on the same object), Capture/Apply/CopyValues
///   (default: the properties in order) and AfterUse(Target&, bool playing).
template <class Kind>
class PropertySwitcher : public Switcher {
public:
    using Target = typename Kind::Target;
    using State = typename Kind::State;
    using KindTraits = Kind;

    /// The kind's state list, in the order the states were made.
    std::vector<State> states;

    std::vector<StateData*> States() override {
        std::vector<StateData*> out;
        out.reserve(states.size());
        for (State& state : states) out.push_back(&state);
        return out;
    }

    void AddState(std::string_view name) override {
        State state;
        state.id = std::string(name);
        state.clean = true;
        states.push_back(std::move(state));
    }

    void Write() override {
        Target& target = GetTarget();
        State& state = states[static_cast<size_t>(GetStateIndex(currentStateId))];
        Capture(target, state);
        state.clean = false;
    }

    void Use() override {
        State& state = states[static_cast<size_t>(GetStateIndex(currentStateId))];
        if (state.clean) return;
        Target& target = GetTarget();
        Apply(target, state);
        if constexpr (requires { Kind::AfterUse(target, true); }) Kind::AfterUse(target, IsPlaying());
    }

    void CopyStateData(std::string_view fromId, std::string_view toId) override {
        GetTarget();
        const State& from = states[static_cast<size_t>(GetStateIndex(fromId))];
        State& to = states[static_cast<size_t>(GetStateIndex(toId))];
        if (&from == &to) return;
        CopyValues(from, to);
        to.clean = from.clean;
    }

    /// The state with that id, or nullptr.
    State* FindState(std::string_view id) {
        for (State& state : states)
            if (state.id == id) return &state;
        return nullptr;
    }

    /// The target component; throws SwitcherError when the object lacks it.
    Target& GetTarget() {
        if constexpr (requires(Switcher& s) { Kind::FindTarget(s); }) {
            if (Target* found = Kind::FindTarget(*this)) return *found;
        } else {
            if (!_target) _target = GetComponent<Target>();
            if (Target* found = _target.Get()) return *found;
        }
        throw SwitcherError(std::string(Kind::Name) + " on " + Owner().Name() + " has no target component on its object");
    }

    /// The base settings and the kind's state list: objects with "id", "clean" and any stored property by name;
    /// properties that name nodes give a node name or path.
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override {
        Switcher::ApplyTemplateSettings(properties, context);
        const engine::TemplateValue* list = properties.Find(Kind::ListField);
        if (!list) return;
        if (!list->IsArray()) {
            context.Error(std::string(Kind::Name) + ": \"" + std::string(Kind::ListField) + "\" must be a list");
            return;
        }
        for (const engine::TemplateValue& item : list->Items()) ReadState(item, context);
    }

protected:
    size_t StateCount() const override { return states.size(); }
    const StateData& StateAt(size_t index) const override { return states[index]; }

    static void Capture(const Target& target, State& state) {
        if constexpr (requires { Kind::Capture(target, state); }) {
            Kind::Capture(target, state);
        } else {
            ForEachProperty([&](const auto& p) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(p.get)>, std::nullptr_t>) state.*p.field = p.get(target);
            });
        }
    }

    static void Apply(Target& target, const State& state) {
        if constexpr (requires { Kind::Apply(target, state); }) {
            Kind::Apply(target, state);
        } else {
            ForEachProperty([&](const auto& p) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(p.set)>, std::nullptr_t>) p.set(target, state.*p.field);
            });
        }
    }

    static void CopyValues(const State& from, State& to) {
        ForEachProperty([&](const auto& p) {
            if (p.copied) to.*p.field = from.*p.field;
        });
    }

    template <class F>
    static void ForEachProperty(F&& f) {
        std::apply([&](const auto&... p) { (f(p), ...); }, Kind::Properties());
    }

private:
    void ReadState(const engine::TemplateValue& item, engine::TemplateBuildContext& context) {
        const std::string where = std::string(Kind::Name) + " on " + Owner().Name();
        if (!item.IsObject()) {
            context.Error(where + ": a state must be an object");
            return;
        }
        State state;
        state.id = item.GetString("id");
        state.clean = item.GetBool("clean", true);
        if (state.id.empty()) context.Error(where + ": a state needs an \"id\"");
        for (const auto& member : item.Members()) {
            // Not a structured binding: clang 14 (the fuzz build's compiler) cannot capture one in a lambda.
            const std::string& key = member.first;
            if (key == "id" || key == "clean") continue;
            bool known = false;
            ForEachProperty([&, &name = key](const auto& p) { known = known || p.name == name; });
            if (!known) context.Error(where + ": unknown state member \"" + key + "\"");
        }
        const size_t index = states.size();
        engine::Ref<PropertySwitcher> self(this);
        ForEachProperty([&](const auto& p) {
            const engine::TemplateValue* v = item.Find(p.name);
            if (!v) return;
            using T = typename std::decay_t<decltype(p)>::Value;
            if constexpr (switcher_values::IsRef<T>::value) {
                using Object = typename switcher_values::IsRef<T>::Object;
                const auto field = p.field;
                engine::LinkTemplateNode<Object>(context, v->AsString(), p.name, [self, index, field](Object* o) {
                    if (PropertySwitcher* live = self.Get(); live && index < live->states.size())
                        live->states[index].*field = o;
                });
            } else {
                if (!switcher_values::Read(*v, state.*p.field))
                    context.Error(where + ": state member \"" + std::string(p.name) + "\" has a wrong value");
            }
        });
        states.push_back(std::move(state));
    }

    engine::Ref<Target> _target;
};
