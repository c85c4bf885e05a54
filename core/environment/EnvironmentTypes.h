// LANGUAGE_TYPE and APP_STORE_TYPE: the nation/language of a build and the store it targets.
#pragma once

#include <optional>
#include <string_view>

/// Numbers are stored in the settings asset.
enum class LANGUAGE_TYPE : int { KR = 0, EN = 1, CNS = 2, CNT = 3, JP = 4, MAX = 5 };

enum class APP_STORE_TYPE : int {
    STEAM = 10,
    APPSTORE = 11,
    GOOGLEPLAY = 12,
    TSTORE = 13,
    OLLEH = 14,
    OZ = 15,
    SAMSUNG = 16,
    APPFREE = 17,
    NSTORE = 18,
    TAOBAO = 19,
    KAIENTECH = 23,
    KAKAOSTORE = 24,
    ONESTORE = 25,
    UNKNOWN = 99,
};

/// "KR", "EN", ...; empty for a value outside the enumeration.
std::string_view LanguageName(LANGUAGE_TYPE language);
std::optional<LANGUAGE_TYPE> ParseLanguage(std::string_view name);
std::string_view AppStoreName(APP_STORE_TYPE store);
std::optional<APP_STORE_TYPE> ParseAppStore(std::string_view name);
