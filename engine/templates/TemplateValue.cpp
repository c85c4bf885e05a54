// Typed readers over authored template values.
#include "engine/templates/TemplateValue.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Stand behind the readers that return references: asked for a type the value does not hold, they
// need something to refer to that outlives the call.
const std::string kEmptyString;
const TemplateValue::Array kEmptyArray;
const TemplateValue::Object kEmptyObject;

// Gives 0 to 15 for a digit in either case ('b' and 'B' are both 11) and -1 for any other
// character, which ToColor takes as a malformed colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// Like the other makers, sets the type tag together with the one slot that belongs to it. The
// remaining slots keep their defaults, and the readers check the tag before they use a slot.
TemplateValue TemplateValue::Bool(bool b) {
    TemplateValue v;
    v._type = Type::BOOL;
    v._bool = b;
    return v;
}

TemplateValue TemplateValue::Number(double n) {
    TemplateValue v;
    v._type = Type::NUMBER;
    v._number = n;
    return v;
}

TemplateValue TemplateValue::String(std::string s) {
    TemplateValue v;
    v._type = Type::STRING;
    v._string = std::move(s);
    return v;
}

TemplateValue TemplateValue::MakeArray(Array items) {
    TemplateValue v;
    v._type = Type::ARRAY;
    v._array = std::move(items);
    return v;
}

TemplateValue TemplateValue::MakeObject(Object members) {
    TemplateValue v;
    v._type = Type::OBJECT;
    v._object = std::move(members);
    return v;
}

int TemplateValue::AsInt(int fallback) const {
    // NaN and infinities are refused here, and the range test follows, because converting a double
    // that does not fit into an int is undefined behaviour.
    if (_type != Type::NUMBER || !std::isfinite(_number)) return fallback;
    if (_number < static_cast<double>(std::numeric_limits<int>::min()) ||
        _number > static_cast<double>(std::numeric_limits<int>::max()))
        return fallback;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(_number);
}

// The reference points into this value, so it holds only as long as the value lives unchanged. The
// overload with a fallback returns a copy instead.
const std::string& TemplateValue::AsString() const { return _type == Type::STRING ? _string : kEmptyString; }

std::string TemplateValue::AsString(std::string_view fallback) const {
    return _type == Type::STRING ? _string : std::string(fallback);
}

const TemplateValue::Array& TemplateValue::Items() const { return _type == Type::ARRAY ? _array : kEmptyArray; }

const TemplateValue::Object& TemplateValue::Members() const {
    return _type == Type::OBJECT ? _object : kEmptyObject;
}

// The pointer refers into this object's own map and must not outlive it. A member authored as null
// is still found, so Has says true for it while the typed getters give their fallback.
const TemplateValue* TemplateValue::Find(std::string_view key) const {
    if (_type != Type::OBJECT) return nullptr;
    auto it = _object.find(key);
    return it == _object.end() ? nullptr : &it->second;
}

bool TemplateValue::GetBool(std::string_view key, bool fallback) const {
    const TemplateValue* v = Find(key);
    return v ? v->AsBool(fallback) : fallback;
}

float TemplateValue::GetFloat(std::string_view key, float fallback) const {
    const TemplateValue* v = Find(key);
    return v ? v->AsFloat(fallback) : fallback;
}

int TemplateValue::GetInt(std::string_view key, int fallback) const {
    const TemplateValue* v = Find(key);
    return v ? v->AsInt(fallback) : fallback;
}

std::string TemplateValue::GetString(std::string_view key, std::string_view fallback) const {
    const TemplateValue* v = Find(key);
    return v ? v->AsString(fallback) : std::string(fallback);
}

Vector2 TemplateValue::GetVector2(std::string_view key, Vector2 fallback) const {
    const TemplateValue* v = Find(key);
    // Items() is empty for a value that is not a list, so the size test also rejects wrong types.
    if (!v || v->Items().size() != 2) return fallback;
    const Array& a = v->Items();
    // One bad item discards the whole pair; authored and fallback parts are not mixed.
    if (a[0].GetType() != Type::NUMBER || a[1].GetType() != Type::NUMBER) return fallback;
    return {a[0].AsFloat(), a[1].AsFloat()};
}

Vector3 TemplateValue::GetVector3(std::string_view key, Vector3 fallback) const {
    const TemplateValue* v = Find(key);
    if (!v) return fallback;
    const Array& a = v->Items();
    if (a.size() != 2 && a.size() != 3) return fallback;
    for (const TemplateValue& item : a)
        if (item.GetType() != Type::NUMBER) return fallback;
    // A missing z becomes 0 and is not taken from the fallback: [2, 3] with fallback (1, 1, 1)
    // gives (2, 3, 0).
    return {a[0].AsFloat(), a[1].AsFloat(), a.size() == 3 ? a[2].AsFloat() : 0.0f};
}

// Writes `out` only on success, so after false it still holds what the caller put there. List
// items are taken as they are, without clamping to 0..1.
bool TemplateValue::ToColor(Color& out) const {
    if (_type == Type::ARRAY) {
        if (_array.size() != 3 && _array.size() != 4) return false;
        // Alpha starts at 1 and stays there when only three channels are given.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < _array.size(); ++i) {
            if (_array[i].GetType() != Type::NUMBER) return false;
            c[i] = _array[i].AsFloat();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (_type == Type::STRING) {
        const std::string& s = _string;
        // Both accepted lengths are odd, one '#' plus pairs of digits, so s[i + 1] below stays
        // inside the text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // For "#FF8000" the pairs give 255, 128 and 0, that is 1, about 0.502 and 0, with
            // alpha left at 1.
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}

Color TemplateValue::GetColor(std::string_view key, Color fallback) const {
    const TemplateValue* v = Find(key);
    Color c;
    // `c` is read only after ToColor has filled it; an absent or malformed colour gives the
    // fallback.
    return v && v->ToColor(c) ? c : fallback;
}

} // namespace engine
