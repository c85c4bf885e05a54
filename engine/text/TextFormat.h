// Composite formatting ("{0}", "{1:D2}", "{0,5:#,0}") that never throws: bad placeholders stay visible and are logged once.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// One argument of a composite format: a number, a text, or any type with an ADL-found
/// `std::string FormatValue(const T&, std::string_view format)`. Refers to (does not copy) texts and custom values,
/// so it lives only for the call it is passed to.
class FormatArg {
public:
    enum class Kind : uint8_t { Int = 0, UInt = 1, Float = 2, Double = 3, Bool = 4, Text = 5, Custom = 6 };

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
    FormatArg(T v) : _kind(Kind::Int), _i(v) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T> && !std::is_same_v<T, char>)
    FormatArg(T v) : _kind(Kind::UInt), _u(v) {}
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T v) : _kind(Kind::Int), _i(static_cast<int64_t>(v)) {}
    FormatArg(bool v) : _kind(Kind::Bool), _i(v) {}
    FormatArg(float v) : _kind(Kind::Float), _f(v) {}
    FormatArg(double v) : _kind(Kind::Double), _d(v) {}
    FormatArg(std::string_view v) : _kind(Kind::Text), _text(v) {}
    FormatArg(const std::string& v) : _kind(Kind::Text), _text(v) {}
    FormatArg(const char* v) : _kind(Kind::Text), _text(v ? std::string_view(v) : std::string_view()) {}
    template <class T>
        requires requires(const T& t, std::string_view f) {
            { FormatValue(t, f) } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& v)
        : _kind(Kind::Custom), _custom(&v), _customFormat([](const void* p, std::string_view f) {
              return std::string(FormatValue(*static_cast<const T*>(p), f));
          }) {}

    Kind GetKind() const { return _kind; }
    /// Appends the argument's text under `format`; false when the format does not apply (the default form is written).
    bool AppendTo(std::string& out, std::string_view format) const;

private:
    Kind _kind;
    union {
        int64_t _i;
        uint64_t _u;
        float _f;
        double _d;
    };
    std::string_view _text;
    const void* _custom = nullptr;
    std::string (*_customFormat)(const void*, std::string_view) = nullptr;
};

/// Formats `composite` with `args`. "{{" and "}}" are braces. A placeholder with an index beyond the arguments,
/// a malformed placeholder or a format that does not fit its argument is written as it stands (or in the
/// value's default form) and logged once per composite text.
std::string FormatWith(std::string_view composite, std::span<const FormatArg> args);

template <class... A> std::string Format(std::string_view composite, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatWith(composite, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatWith(composite, list);
    }
}

} // namespace engine
