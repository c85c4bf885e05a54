// WAV clips: good files give their length, broken or foreign files are refused with a reason, never a crash.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "tests/support/WavBytes.h"

using engine::AudioClip;

TEST(AudioClip, ParsesFormatAndLength) {
    auto clip = AudioClip::FromWav("tone", audio_test::WavBytes(4000, 8000));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Frames(), 4000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

struct BadWav {
    const char* what;
    std::string bytes;
};

class AudioClipRefuses : public ::testing::TestWithParam<BadWav> {};

TEST_P(AudioClipRefuses, WithAReason) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav("x", GetParam().bytes, &error));
    EXPECT_FALSE(error.empty());
}

// With the usual 44-byte header, 20 bytes stop at the start of the format fields, and 44 - 8 = 36
// stop just before the data chunk's own header.
std::string Truncated(size_t n) { return audio_test::WavBytes(100).substr(0, n); }
std::string HugeFormatChunk() {
    std::string b = audio_test::WavBytes(10);
    // Bytes 16 and 17 are the low half of the little-endian format chunk size, so it now claims
    // 65535 bytes in a file of ten frames.
    b[16] = '\xFF';
    b[17] = '\xFF';
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipRefuses,
    ::testing::Values(BadWav{"empty", ""}, BadWav{"not riff", "OggS0000WAVEfmt "},
                      BadWav{"cut in the header", Truncated(20)}, BadWav{"no data chunk", Truncated(44 - 8)},
                      BadWav{"compressed format", audio_test::WavBytes(10, 8000, 2)},
                      BadWav{"odd bit depth", audio_test::WavBytes(10, 8000, 1, 12)},
                      BadWav{"no channels", audio_test::WavBytes(10, 8000, 1, 16, 0)},
                      BadWav{"format chunk larger than the file", HugeFormatChunk()}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces in test names.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(AudioClip, ShortDataChunkPlaysWhatIsThere) {
    std::string b = audio_test::WavBytes(100);
    // The samples are 16-bit mono, two bytes a frame, so 50 bytes are 25 frames. The header still
    // announces 100, and the clip must count the 75 present.
    b.resize(b.size() - 50); // 25 frames missing
    auto clip = AudioClip::FromWav("cut", b);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 75);
}
