// Names of the language and store values, as the settings asset writes them.
#include "core/environment/EnvironmentTypes.h"

#include <array>
#include <utility>

namespace {
// The size is written out and must match the rows. A size larger than the row count would add
// value-initialized pairs of KR and an empty name, and parsing "" would then give KR.
constexpr std::array<std::pair<LANGUAGE_TYPE, std::string_view>, 6> kLanguages = {{
    {LANGUAGE_TYPE::KR, "KR"}, {LANGUAGE_TYPE::EN, "EN"}, {LANGUAGE_TYPE::CNS, "CNS"},
    {LANGUAGE_TYPE::CNT, "CNT"}, {LANGUAGE_TYPE::JP, "JP"}, {LANGUAGE_TYPE::MAX, "MAX"},
}};
// The store numbers have gaps, such as 19 to 23 and 25 to 99, so rows are found by comparing
// values and not by index.
constexpr std::array<std::pair<APP_STORE_TYPE, std::string_view>, 14> kStores = {{
    {APP_STORE_TYPE::STEAM, "STEAM"},         {APP_STORE_TYPE::APPSTORE, "APPSTORE"},
    {APP_STORE_TYPE::GOOGLEPLAY, "GOOGLEPLAY"}, {APP_STORE_TYPE::TSTORE, "TSTORE"},
    {APP_STORE_TYPE::OLLEH, "OLLEH"},         {APP_STORE_TYPE::OZ, "OZ"},
    {APP_STORE_TYPE::SAMSUNG, "SAMSUNG"},     {APP_STORE_TYPE::APPFREE, "APPFREE"},
    {APP_STORE_TYPE::NSTORE, "NSTORE"},       {APP_STORE_TYPE::TAOBAO, "TAOBAO"},
    {APP_STORE_TYPE::KAIENTECH, "KAIENTECH"}, {APP_STORE_TYPE::KAKAOSTORE, "KAKAOSTORE"},
    {APP_STORE_TYPE::ONESTORE, "ONESTORE"},   {APP_STORE_TYPE::UNKNOWN, "UNKNOWN"},
}};

// The view returned points into a string literal of the table, so it stays valid for the whole
// program.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (auto& [v, name] : table) {
        if (v == value) return name;
    }
    return {};
}
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    // The match is exact and case-sensitive: "EN" gives LANGUAGE_TYPE::EN, while "en" runs through
    // the table and gives no value.
    for (auto& [v, n] : table) {
        if (n == name) return v;
    }
    return std::nullopt;
}
} // namespace

std::string_view LanguageName(LANGUAGE_TYPE language) { return NameOf(kLanguages, language); }
std::optional<LANGUAGE_TYPE> ParseLanguage(std::string_view name) { return ValueOf(kLanguages, name); }
std::string_view AppStoreName(APP_STORE_TYPE store) { return NameOf(kStores, store); }
std::optional<APP_STORE_TYPE> ParseAppStore(std::string_view name) { return ValueOf(kStores, name); }
