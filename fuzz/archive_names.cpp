// Fuzz target: any bytes as the first-install archive. Whatever its entry names, nothing may be written outside
// the target folder: the run stops on the first file found anywhere else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzFolder.h"
#include "shell/bundle/ZipUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = fuzz::UseTemporaryApplication();
    const auto work = root / "archive";
    const auto zip = work / "first.zip";
    const auto target = work / "out" / "bundles";
    fuzz::WriteInput(zip, data, size);
    std::filesystem::create_directories(target);
    ZipHandler handler = ZipUtil::SetZipHandler(zip.string(), target.string());
    for (int steps = 0; steps < 100000 && handler.Step(64 * 1024); ++steps) {
    }
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        const auto& path = it->path();
        if (path == zip || !it->is_regular_file(ec)) continue;
        // Only flat files directly in the target folder are allowed (the data folders hold nothing else here).
        if (path.parent_path() != target) std::abort();
    }
    std::filesystem::remove_all(work, ec);
    return 0;
}
