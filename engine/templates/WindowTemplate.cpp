// Template file parsing: JSON text -> WindowTemplate, checked member by member.
#include "engine/templates/WindowTemplate.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

/// Deepest bracket nesting outside strings; stops counting once past `limit`.
int MaxNesting(std::string_view text, int limit) {
    // Works on the raw text, so the depth is known before a document is built from it. Brackets
    // inside strings do not count: [{"a":"]"}] gives 2.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            // The caller only asks whether the limit was passed, so one level above it is enough
            // and the rest of the text need not be read.
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') --depth;
    }
    return deepest;
}

// Copies a JSON value recursively; ParseWindowTemplate has already bounded the depth. All numbers
// become doubles, so integers beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
TemplateValue ToValue(const Json& j) {
    switch (j.type()) {
    case Json::value_t::boolean: return TemplateValue::Bool(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return TemplateValue::Number(j.get<double>());
    case Json::value_t::string: return TemplateValue::String(j.get<std::string>());
    case Json::value_t::array: {
        TemplateValue::Array items;
        items.reserve(j.size());
        for (const Json& item : j) items.push_back(ToValue(item));
        return TemplateValue::MakeArray(std::move(items));
    }
    case Json::value_t::object: {
        TemplateValue::Object members;
        for (auto it = j.begin(); it != j.end(); ++it) members.emplace(it.key(), ToValue(it.value()));
        return TemplateValue::MakeObject(std::move(members));
    }
    // JSON null ends up here and becomes a NUL value, which stays present as a member.
    default: return {};
    }
}

class Parser {
public:
    explicit Parser(std::string_view origin) : _origin(origin) {}

    /// Parses one node into `out`; template nodes below it go into `owner`'s templates.
    bool Node(const Json& j, TemplateNode& out, const std::string& path, bool isRoot, WindowTemplate& owner) {
        if (!j.is_object()) return Fail(path, "a node must be an object");
        // The count belongs to the parser and covers template nodes too, at every depth, unlike
        // WindowTemplate::NodeCount. The node numbered 20001 is refused.
        if (++_nodes > TemplateLimits::kMaxNodes) return Fail(path, "too many nodes");
        // Runs before the name is read, so errors from here name the parent's path. "format" is
        // accepted on the document root only, and "template" everywhere but there.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "name" || key == "active" || key == "rect" || key == "components" || key == "children") continue;
            if (isRoot && key == "format") continue;
            if (!isRoot && key == "template") continue;
            return Fail(path, "unknown member \"" + key + "\"");
        }
        if (isRoot) {
            // A missing format is accepted. The number must be written as an integer: 1.0 is
            // refused although its value is equal.
            if (auto f = j.find("format"); f != j.end() && (!f->is_number_integer() || f->get<int>() != WindowTemplate::kFormat))
                return Fail(path, "unsupported format (expected 1)");
        }
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return Fail(path, "\"name\" must be a non-empty text");
        out.name = name->get<std::string>();
        // From here on errors carry the node's own path, for example "Shop/List/Row", starting
        // with the root's name.
        const std::string here = path.empty() ? out.name : path + "/" + out.name;
        // IsTemplateNode treats a value that is not a boolean as an ordinary node, so "template":
        // "yes" arrives here and is reported instead of being built silently.
        if (auto t = j.find("template"); t != j.end() && !t->is_boolean())
            return Fail(here, "\"template\" must be true or false");
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) return Fail(here, "\"active\" must be true or false");
            out.active = a->get<bool>();
        }
        if (auto r = j.find("rect"); r != j.end() && !Rect(*r, out.rect, here)) return false;
        if (auto c = j.find("components"); c != j.end()) {
            if (!c->is_array()) return Fail(here, "\"components\" must be a list");
            for (const Json& entry : *c) {
                if (!entry.is_object()) return Fail(here, "a component must be an object");
                auto kind = entry.find("kind");
                if (kind == entry.end() || !kind->is_string() || kind->get<std::string>().empty())
                    return Fail(here, "a component needs a \"kind\" text");
                TemplateComponent component;
                component.kind = kind->get<std::string>();
                // "kind" is removed from a copy, as the document is const. The result is always an
                // object, without members if only "kind" was authored, so factories can read it by
                // key.
                Json props = entry;
                props.erase("kind");
                component.properties = ToValue(props);
                out.components.push_back(std::move(component));
            }
        }
        if (auto c = j.find("children"); c != j.end()) {
            if (!c->is_array()) return Fail(here, "\"children\" must be a list");
            // An upper bound, since template nodes among the children are not added to this list.
            out.children.reserve(c->size());
            for (const Json& child : *c) {
                if (IsTemplateNode(child)) {
                    if (!TemplateNodeOf(child, here, owner)) return false;
                    continue;
                }
                out.children.emplace_back();
                // The new child is filled in place. Its own recursion adds only to its own
                // children, so the reference from back() stays valid meanwhile.
                if (!Node(child, out.children.back(), here, false, owner)) return false;
            }
        }
        return true;
    }

    const std::string& Error() const { return _error; }

private:
    static bool IsTemplateNode(const Json& child) {
        if (!child.is_object()) return false;
        auto t = child.find("template");
        return t != child.end() && t->is_boolean() && t->get<bool>();
    }

    /// A template node becomes a template of its own (its nested template nodes are its own as well).
    bool TemplateNodeOf(const Json& child, const std::string& path, WindowTemplate& owner) {
        // The copy is passed as the owner for its own subtree, so a template node nested inside it
        // lands in the copy's map and not in the outer one. Names therefore have to be unique per
        // owner, not across the document.
        auto copy = std::make_shared<WindowTemplate>();
        if (!Node(child, copy->root, path, false, *copy)) return false;
        if (owner.templates.contains(copy->root.name))
            return Fail(path, "two template nodes named \"" + copy->root.name + "\"");
        std::string name = copy->root.name;
        owner.templates.emplace(std::move(name), std::move(copy));
        return true;
    }

    // Overwrites only the members that are present; the others keep the defaults of TemplateRect.
    // An unknown member or a wrong value fails the whole parse.
    bool Rect(const Json& j, TemplateRect& rect, const std::string& path) {
        if (!j.is_object()) return Fail(path, "\"rect\" must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            bool ok = true;
            if (key == "anchorMin") ok = Vec2(v, rect.anchorMin);
            else if (key == "anchorMax") ok = Vec2(v, rect.anchorMax);
            else if (key == "pivot") ok = Vec2(v, rect.pivot);
            else if (key == "size") ok = Vec2(v, rect.size);
            else if (key == "position") ok = Vec3(v, rect.position, 0);
            else if (key == "scale") ok = Vec3(v, rect.scale, 1);
            else if (key == "rotation") {
                ok = v.is_number();
                if (ok) rect.rotation = v.get<float>();
            } else return Fail(path, "unknown rect member \"" + key + "\"");
            if (!ok) return Fail(path, "rect member \"" + key + "\" has a wrong value");
        }
        return true;
    }

    static bool Vec2(const Json& v, Vector2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }

    // `defaultZ` stands in for a z left out: position [10, 20] becomes (10, 20, 0), while scale
    // [2, 2] becomes (2, 2, 1) and leaves depth unscaled.
    static bool Vec3(const Json& v, Vector3& out, float defaultZ) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return false;
        for (const Json& n : v)
            if (!n.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
        return true;
    }

    // Always returns false so that callers can report and leave in one statement. They pass the
    // false straight up, so the first error found is the one ParseWindowTemplate returns.
    bool Fail(const std::string& path, const std::string& what) {
        _error = std::string(_origin) + ": " + (path.empty() ? "root" : path) + ": " + what;
        return false;
    }

    // Not owned: the text behind `origin` must outlive the parser, which lives only within
    // ParseWindowTemplate.
    std::string_view _origin;
    std::string _error;
    size_t _nodes = 0;
};

size_t CountNodes(const TemplateNode& node) {
    size_t n = 1;
    for (const TemplateNode& child : node.children) n += CountNodes(child);
    return n;
}

} // namespace

size_t WindowTemplate::NodeCount() const { return CountNodes(root); }

// Searches this template's own map only; template nodes nested in another one are found through
// that one. The result shares ownership, so it may be kept after this template is gone.
std::shared_ptr<const WindowTemplate> WindowTemplate::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

TemplateParseResult ParseWindowTemplate(std::string_view json, std::string_view origin) {
    TemplateParseResult result;
    // The checks go from cheap to costly: size first, then nesting, then the real parse. Each
    // failure returns with `error` set and `value` null.
    if (json.size() > TemplateLimits::kMaxBytes) {
        result.error = std::string(origin) + ": file too large";
        return result;
    }
    // Bounds the recursion of Node and ToValue, and later of Build. A child node adds two
    // brackets, its list and its object, so 96 levels allow 48 nodes one below the other.
    if (MaxNesting(json, TemplateLimits::kMaxNesting) > TemplateLimits::kMaxNesting) {
        result.error = std::string(origin) + ": nested too deeply";
        return result;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which is tested next.
    Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) {
        result.error = std::string(origin) + ": not valid JSON";
        return result;
    }
    auto parsed = std::make_shared<WindowTemplate>();
    Parser parser(origin);
    if (!parser.Node(document, parsed->root, "", true, *parsed)) {
        result.error = parser.Error();
        return result;
    }
    // Set only after the whole document has passed, so a caller never receives a partly filled
    // template.
    result.value = std::move(parsed);
    return result;
}

} // namespace engine
