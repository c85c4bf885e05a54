// Template readers of the tab bars.
#include "ui/framework/UiMenuTabTemplate.h"

#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"

namespace MenuTabTemplate {

namespace {

// Appends while it checks, so a failure leaves the earlier texts in out: a list of "A" and a
// number returns false with "A" already added. The callers clear their result on false.
bool ToTexts(const engine::TemplateValue& v, std::vector<std::string>& out) {
    if (!v.IsArray()) return false;
    for (const engine::TemplateValue& item : v.Items()) {
        if (item.GetType() != engine::TemplateValue::Type::STRING) return false;
        out.push_back(item.AsString());
    }
    return true;
}

} // namespace

std::vector<std::string> ReadTexts(const engine::TemplateValue& p, std::string_view key,
                                   engine::TemplateBuildContext& ctx) {
    std::vector<std::string> out;
    const engine::TemplateValue* v = p.Find(key);
    // A property that is absent gives an empty list without an error; only a wrongly typed one is
    // reported.
    if (!v) return out;
    if (!ToTexts(*v, out)) {
        ctx.Error("property \"" + std::string(key) + "\" must be a list of texts");
        out.clear();
    }
    return out;
}

std::vector<std::vector<std::string>> ReadTextLists(const engine::TemplateValue& p, std::string_view key,
                                                    engine::TemplateBuildContext& ctx) {
    std::vector<std::vector<std::string>> out;
    const engine::TemplateValue* v = p.Find(key);
    if (!v) return out;
    bool ok = v->IsArray();
    if (ok) {
        for (const engine::TemplateValue& tab : v->Items()) {
            // The inner list is added before it is read, so a tab with no texts keeps its
            // position: [["a"], []] gives two lists, the second empty.
            out.emplace_back();
            if (!ToTexts(tab, out.back())) {
                ok = false;
                break;
            }
        }
    }
    // One bad tab drops the lists of all tabs, so the caller never gets a partly read result.
    if (!ok) {
        ctx.Error("property \"" + std::string(key) + "\" must be a list of lists of texts, one list per tab");
        out.clear();
    }
    return out;
}

engine::SceneObject* Binder::Object(std::string_view name) {
    engine::SceneObject* node = engine::FindNamedDescendant(_owner, name);
    if (!node) node = _ctx.FindNode(name);
    // Reported here once; Component returns on the null without a second message.
    if (!node) Missing(name, "does not exist");
    return node;
}

void Binder::CheckCount(std::string_view key, size_t count, size_t tabs, bool required) {
    // With 5 tabs, 5 entries pass, 3 are reported, and 0 are reported only when the list is
    // required. The list itself is left unchanged.
    if (count == tabs || (count == 0 && !required)) return;
    _ctx.Error(std::string(_component) + " on \"" + _owner.Name() + "\": \"" + std::string(key) + "\" has " +
               std::to_string(count) + " entries for " + std::to_string(tabs) + " tabs");
}

void Binder::Missing(std::string_view name, std::string_view what) {
    _ctx.Error(std::string(_component) + " on \"" + _owner.Name() + "\": node \"" + std::string(name) + "\" " +
               std::string(what));
}

} // namespace MenuTabTemplate
