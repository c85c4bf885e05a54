// Shared fixture of the audio manager tests: a test driver, a temporary resources folder with tone clips, fresh
// preferences and the recording audio backend.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/audio/SoundManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/services/DeviceInfo.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/WavBytes.h"

namespace sound_test {

/// The sound manager, made the first time a case asks for it: its creation reads the stored volumes and the
/// mixer, which the cases set up first.
inline SoundManager& Sound() {
    SoundManager::CreateInstance();
    return SoundManager::Instance();
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("sound_test_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root);
        Write("Sounds/BGM/title.wav", audio_test::WavBytes(8000));
        Write("Sounds/BGM/town.wav", audio_test::WavBytes(8000));
        Write("Sounds/FX/hit.wav", audio_test::WavBytes(400)); // 0.05 s
        Write("Sounds/FX/rain.wav", audio_test::WavBytes(8000));
        Write("Sounds/FX/wind.wav", audio_test::WavBytes(8000));
        Write("Sounds/FX/notes.txt", "not a clip");
        Write("Extra/boom.wav", audio_test::WavBytes(400));
        ResourceManager::CreateInstance(ResourceManagerDef{root});
        engine::DataFolders::SetBase(root / "data");
        engine::Preferences::DeleteAll();
        engine::DeviceInfo::SetMuted(false);
    }
    void TearDown() override {
        engine::DeviceInfo::SetMuted(false);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path root;
    engine::testing::TestDriver driver;
    engine::NullAudioBackend& out = engine::Audio::UseNullBackend();
};

} // namespace sound_test
