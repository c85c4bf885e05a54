// Fuzz target: any bytes as the device configuration and as a player's cache file: the typed reads, the recovery
// of a damaged file, a write after it, and the whole cache load of the player data store.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/save/ES3Util.h"
#include "engine/storage/DataFolders.h"
#include "fuzz/FuzzFolder.h"
#include "player/UserManager.h"

namespace {

template <class T>
void TryLoad(const SaveFileSnapshot& snapshot, const char* key) {
    try {
        (void)snapshot.Load<T>(key);
    } catch (const SaveFileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const auto persistent = engine::DataFolders::Persistent();
    fuzz::WriteInput(ES3Util::ConfigFile(), data, size);
    fuzz::WriteInput(ES3Util::PlayerFile(1), data, size);
    try {
        if (ES3Util::IsExistConfigFile() && ES3Util::IsContainsConfigKey("uid")) (void)ES3Util::LoadConfig<int64_t>("uid");
    } catch (const SaveFileError&) {
    }
    try {
        (void)ES3Util::LoadConfig<std::string>("pw");
    } catch (const SaveFileError&) {
    }
    const SaveFileSnapshot cache = ES3Util::OpenPlayerInfo(1);
    TryLoad<int32_t>(cache, "controller_toggle");
    TryLoad<std::vector<int32_t>>(cache, "recent_gacha_counts");
    TryLoad<std::vector<uint8_t>>(cache, "1");
    // The store's own load reads every cache key through the server records' codec.
    ES3Util::SaveConfig<int64_t>("last_pid", 1);
    fuzz::WriteInput(ES3Util::PlayerFile(1), data, size);
    // Made over the input's config, which its creation reads, as the title makes it over the device's.
    UserManager::CreateInstance();
    (void)UserManager::Instance().LoadLastPlayerData();
    UserManager::Instance().ClearPlayerState();
    fuzz::Clear(persistent);
    return 0;
}
