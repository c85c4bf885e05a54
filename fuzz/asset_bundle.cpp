// Fuzz target: any bytes as an installed bundle file: the container, its index and every asset it lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::UseTemporaryApplication() / "fuzz.bundle";
    fuzz::WriteInput(file, data, size);
    std::string error;
    auto bundle = engine::AssetBundle::Open(file, &error);
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        if (engine::AssetPtr asset = bundle->LoadAsset(name)) (void)asset->Bytes().size();
    }
    (void)bundle->LoadAsset("not/listed");
    bundle->Unload();
    return 0;
}
