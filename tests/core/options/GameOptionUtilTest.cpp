// Stored options: defaults on a first start, write-through to both keys, and the values a restart applies.
#include <gtest/gtest.h>

#include "core/audio/SoundManager.h"
#include "core/options/GameOptionUtil.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/SoundFixture.h"

using sound_test::SoundTest;

// Checks that option values live both in memory and in the stored preferences. A setter changes
// the value in use and writes it through, for the volumes under two keys each; reading the stored
// options again brings the values back, which is how a restart is acted out. The default of -1
// passed to GetFloat cannot be taken for a volume, so a key that was never written shows.
class GameOptionTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        GameOptionUtil::ReadStoredOptions();
        // The volume setters pass their value on to the sound manager.
        SoundManager::CreateInstance();
    }
};

TEST_F(GameOptionTest, FirstStartReadsOne) {
    EXPECT_FLOAT_EQ(GameOptionUtil::BGM_Volume(), 1.0f);
    EXPECT_FLOAT_EQ(GameOptionUtil::EffectSound_Volume(), 1.0f);
}

TEST_F(GameOptionTest, SettingMusicToZeroStoresBothKeysAndPausesTheMusic) {
    // The music has to be started first, or the check that it no longer plays would prove nothing.
    sound_test::Sound().PlayBGSound("title", false, true, false);
    GameOptionUtil::SetBGM_Volume(0);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("BGM_Volume", -1), 0.0f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("BGVolume", -1), 0.0f);
    EXPECT_FALSE(sound_test::Sound().MusicChannel()->IsPlaying());
    GameOptionUtil::SetEffectSound_Volume(0.25f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("EffectSound_Volume", -1), 0.25f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("EffectVolume", -1), 0.25f);
}

TEST_F(GameOptionTest, ValuesSurviveARestartThroughTheFile) {
    GameOptionUtil::SetBGM_Volume(0.4f);
    GameOptionUtil::SetEffectSound_Volume(0.6f);
    engine::Preferences::SetFile(engine::Preferences::File()); // reload from disk: what the next run sees
    GameOptionUtil::ReadStoredOptions();
    EXPECT_FLOAT_EQ(GameOptionUtil::BGM_Volume(), 0.4f);
    EXPECT_FLOAT_EQ(GameOptionUtil::EffectSound_Volume(), 0.6f);
}

// The constructor's default fixes the option's type: the int 3 is kept in memory, while the
// preference holds the float 0.5.
TEST_F(GameOptionTest, OneOptionStoresTheValueOfItsOwnType) {
    GameOptionUtil::GameOption option("Quality", 0.5f);
    option.SetIntValue(3);
    EXPECT_EQ(option.IntValue(), 3);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("Quality", -1), 0.5f) << "a Float option stores its float";
    GameOptionUtil::GameOption text("Nick", std::string("guest"));
    EXPECT_EQ(text.StringValue(), "guest");
    text.SetStringValue("hero");
    // A second option under the same key returns the stored text and not its own default.
    EXPECT_EQ(GameOptionUtil::GameOption("Nick", std::string("x")).StringValue(), "hero");
}
