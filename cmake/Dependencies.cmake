# Debian packages the engine layer wraps; ./run installs them when missing.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(SDL2 REQUIRED)
find_package(box2d REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)

# simdjson is the game-server client's JSON reader (records/json/NetReply.cpp); it rides along with the engine's.
add_library(client_engine_deps INTERFACE)
target_link_libraries(client_engine_deps INTERFACE
  Threads::Threads OpenSSL::Crypto OpenSSL::SSL CURL::libcurl nlohmann_json::nlohmann_json simdjson::simdjson
  pugixml::pugixml
  ICU::uc ICU::i18n SDL2::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE PkgConfig::SDL2_MIXER
  box2d::box2d PkgConfig::LIBZIP PkgConfig::FREEXL
)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
