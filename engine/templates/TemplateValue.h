// TemplateValue: the authored property values of a template (null, bool, number, text, list, object).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// One property value as the template file states it. Readers ask for the type they expect and get
/// their fallback when the value is absent or of another type, so a wrong value never throws.
class TemplateValue {
public:
    enum class Type : uint8_t { NUL = 0, BOOL = 1, NUMBER = 2, STRING = 3, ARRAY = 4, OBJECT = 5 };
    using Array = std::vector<TemplateValue>;
    /// Keys in file order matter to nobody; a sorted map keeps lookups simple.
    using Object = std::map<std::string, TemplateValue, std::less<>>;

    TemplateValue() = default;
    static TemplateValue Bool(bool b);
    static TemplateValue Number(double n);
    static TemplateValue String(std::string s);
    static TemplateValue MakeArray(Array items);
    static TemplateValue MakeObject(Object members);

    Type GetType() const { return _type; }
    bool IsNull() const { return _type == Type::NUL; }
    bool IsObject() const { return _type == Type::OBJECT; }
    bool IsArray() const { return _type == Type::ARRAY; }

    bool AsBool(bool fallback = false) const { return _type == Type::BOOL ? _bool : fallback; }
    double AsNumber(double fallback = 0) const { return _type == Type::NUMBER ? _number : fallback; }
    float AsFloat(float fallback = 0) const { return _type == Type::NUMBER ? static_cast<float>(_number) : fallback; }
    /// Numbers outside the int range give the fallback.
    int AsInt(int fallback = 0) const;
    const std::string& AsString() const;
    std::string AsString(std::string_view fallback) const;
    /// The items of a list (empty for any other type).
    const Array& Items() const;
    /// The members of an object (empty for any other type).
    const Object& Members() const;

    /// The member `key` of an object, or nullptr.
    const TemplateValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    // Member readers with fallbacks, for property objects.
    bool GetBool(std::string_view key, bool fallback = false) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// [x, y]; the fallback when absent or not two numbers.
    Vector2 GetVector2(std::string_view key, Vector2 fallback = {}) const;
    /// [x, y, z] (z may be left out: 0).
    Vector3 GetVector3(std::string_view key, Vector3 fallback = {}) const;
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    Color GetColor(std::string_view key, Color fallback = Color::White()) const;

    /// Reads a colour value itself (see GetColor); false when it is not one.
    bool ToColor(Color& out) const;

private:
    Type _type = Type::NUL;
    bool _bool = false;
    double _number = 0;
    std::string _string;
    Array _array;
    Object _object;
};

} // namespace engine
