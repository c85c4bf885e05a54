// Readers of authored state values.
#include "ui/layout/PropertySwitcher.h"

namespace switcher_values {

namespace {
// Testing the type first refuses text that merely holds digits and leaves `out` unchanged.
bool Number(const engine::TemplateValue& v, float& out) {
    if (v.GetType() != engine::TemplateValue::Type::NUMBER) return false;
    out = v.AsFloat();
    return true;
}

// The length must match exactly. A bad item can leave `out` partly filled, as [1, "a"] writes the
// first number before failing, so callers pass a scratch array.
bool Numbers(const engine::TemplateValue& v, float* out, size_t count) {
    if (!v.IsArray() || v.Items().size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!Number(v.Items()[i], out[i])) return false;
    return true;
}
} // namespace

bool Read(const engine::TemplateValue& v, bool& out) {
    if (v.GetType() != engine::TemplateValue::Type::BOOL) return false;
    out = v.AsBool();
    return true;
}

bool Read(const engine::TemplateValue& v, int& out) {
    if (v.GetType() != engine::TemplateValue::Type::NUMBER) return false;
    out = v.AsInt(out);
    return true;
}

bool Read(const engine::TemplateValue& v, float& out) { return Number(v, out); }

bool Read(const engine::TemplateValue& v, std::string& out) {
    if (v.GetType() != engine::TemplateValue::Type::STRING) return false;
    out = v.AsString();
    return true;
}

bool Read(const engine::TemplateValue& v, engine::Vector2& out) {
    float n[2];
    // The caller's vector is assigned only after both numbers were read, which keeps it whole on
    // failure.
    if (!Numbers(v, n, 2)) return false;
    out = {n[0], n[1]};
    return true;
}

bool Read(const engine::TemplateValue& v, engine::Vector3& out) {
    float n[3];
    if (!Numbers(v, n, 3)) return false;
    out = {n[0], n[1], n[2]};
    return true;
}

bool Read(const engine::TemplateValue& v, engine::Color& out) { return v.ToColor(out); }

bool Read(const engine::TemplateValue& v, engine::RectOffset& out) {
    // Any object is accepted and replaces all four sides together, so a side it omits does not
    // keep its earlier value in `out`.
    if (!v.IsObject()) return false;
    out = {v.GetInt("left"), v.GetInt("right"), v.GetInt("top"), v.GetInt("bottom")};
    return true;
}

bool Read(const engine::TemplateValue& v, Anchors& out) {
    if (!v.IsObject()) return false;
    // Reading into a fresh value keeps `out` unchanged if "max" fails after "min" succeeded, as
    // with a "max" of only one number. A corner that is absent takes the default of Anchors, not
    // the previous value in `out`.
    Anchors read;
    if (const engine::TemplateValue* min = v.Find("min"); min && !Read(*min, read.min)) return false;
    if (const engine::TemplateValue* max = v.Find("max"); max && !Read(*max, read.max)) return false;
    out = read;
    return true;
}

} // namespace switcher_values
