// Fuzz target: any bytes as the stored preferences file, read, changed and saved again.
#include <cstddef>
#include <cstdint>

#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "fuzz/FuzzFolder.h"

// Stores the input as the preferences file, reads it with typed getters, changes a value and
// saves. Preferences is reached through static calls, so its state outlives one input; the final
// DeleteAll and folder clearing keep values from reaching the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const auto persistent = engine::DataFolders::Persistent();
    const auto file = persistent / std::string(engine::Preferences::FileName);
    fuzz::WriteInput(file, data, size);
    engine::Preferences::SetFile(file);  // reads it again
    (void)engine::Preferences::HasKey("Sound");
    (void)engine::Preferences::GetInt("Sound", 1);
    (void)engine::Preferences::GetFloat("Volume", 0.5f);
    (void)engine::Preferences::GetString("Language", "ko");
    // Changes a key the input may hold with another type.
    engine::Preferences::SetInt("Sound", 0);
    (void)engine::Preferences::Save();
    engine::Preferences::DeleteAll();
    fuzz::Clear(persistent);
    return 0;
}
