// The audio manager as a player hears it: stored volumes at start-up, fades, music switching, effects and mutes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/audio/BgmLookup.h"
#include "core/audio/SoundManager.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/SoundFixture.h"

using sound_test::SoundTest;

namespace {
// Reads the channel that is current at the time of the call. After a cross-fade that is the other
// source, so the cross-fade test asks for channels A and B by name instead.
float MusicVolume() { return sound_test::Sound().MusicChannel()->Volume(); }

// The music rows as the table floor hands them: row 7 is the town's looping music, row 8 the title's once.
class TwoRowLookup final : public BgmLookup {
public:
    // Every index but 7 and 8 gives an empty result, which stands for a row without music; the
    // numbered-music test uses row 3 for this.
    std::optional<BgmTrack> Find(int idx) const override {
        if (idx == 7) return BgmTrack{"town", true};
        if (idx == 8) return BgmTrack{"title", false};
        return std::nullopt;
    }
};
} // namespace

TEST_F(SoundTest, StartUpReadsTheStoredVolumesAndRoutesTheChannels) {
    // Both levels are stored before the manager is asked for, because they are expected to be in
    // force from its start without any call to a volume setter.
    engine::Preferences::SetFloat("BGVolume", 0.3f);
    engine::Preferences::SetFloat("EffectVolume", 0.6f);
    SoundManager& sound = sound_test::Sound();
    EXPECT_FLOAT_EQ(sound.BGVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.EffectVolume(), 0.6f);
    // B is the idle channel at start-up, yet it must carry the stored level too, since a
    // cross-fade later makes it the music channel.
    EXPECT_FLOAT_EQ(sound.BackAudioTypeB()->Volume(), 0.3f);
    EXPECT_EQ(sound.MusicChannel(), sound.BackAudioTypeA());
    EXPECT_EQ(sound.MusicChannel()->OutputGroup()->Path(), "Master/BGM");
    EXPECT_EQ(sound.EffectChannel()->OutputGroup()->Path(), "Master/Effect");
}

TEST_F(SoundTest, FreshPreferencesStartAtFullVolume) {
    EXPECT_FLOAT_EQ(sound_test::Sound().BGVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound_test::Sound().EffectVolume(), 1.0f);
}

TEST_F(SoundTest, MusicFadesInOverHalfASecondWhateverTheFrameRate) {
    SoundManager& sound = sound_test::Sound();
    sound.SetMusicVolume(0.8f);
    sound.PlayBGSound("title", false, true, false);
    EXPECT_TRUE(sound.MusicChannel()->IsPlaying());
    EXPECT_EQ(out.PlayCount("title"), 1);
    // About half of the half-second fade has passed here. The volume must lie strictly between
    // silence and the target, and the wide bounds of 0.2 and 0.8 leave room for the coarse 1/30 s
    // steps.
    driver.RunFor(0.25, 1.0 / 30);
    EXPECT_GT(MusicVolume(), 0.2f);
    EXPECT_LT(MusicVolume(), 0.8f);
    EXPECT_TRUE(sound.IsFadingIn());
    // 0.25 s and 0.35 s make 0.6 s in all, past the end of the fade, so the volume must be exactly
    // the target and no longer near it.
    driver.RunFor(0.35, 1.0 / 30);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    EXPECT_FALSE(sound.IsFadingIn());
}

TEST_F(SoundTest, TheSameMusicIsNotRestartedUnlessAsked) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGSound("title", false, true, false);
    // Letting the fade finish first gives the next check its meaning: a volume still at 1.0 after
    // the second request shows that no new fade began.
    driver.RunFor(0.6);
    sound.PlayBGSound("title", false, true, false);
    EXPECT_EQ(out.PlayCount("title"), 1);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
    // Only the last argument differs from the call before; it asks for a restart. The volume is
    // read before any frame runs, so it shows where the new fade starts.
    sound.PlayBGSound("title", false, true, true);
    EXPECT_EQ(out.PlayCount("title"), 2);
    EXPECT_LT(MusicVolume(), 0.1f) << "a restart fades in again from silence";
}

TEST_F(SoundTest, MusicAskedForAtVolumeZeroStartsWhenTheVolumeComesBack) {
    SoundManager& sound = sound_test::Sound();
    sound.SetMusicVolume(0);
    // At volume zero the request starts no playback, but its name is kept, and raising the volume
    // later needs that name to know what to start.
    sound.PlayBGSound("town", false, true, false);
    EXPECT_EQ(out.PlayCount("town"), 0);
    EXPECT_EQ(sound.CachedBgName(), "town");
    sound.SetMusicVolume(0.5f);
    // No frame has run since the volume was raised, so the start must happen inside SetMusicVolume
    // itself; the frames after it only carry the fade up to 0.5.
    EXPECT_EQ(out.PlayCount("town"), 1);
    driver.RunFor(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
}

TEST_F(SoundTest, VolumeZeroPausesAndTheNextVolumeRestartsFromTheBeginning) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGSound("title", false, true, false);
    driver.RunFor(0.6);
    sound.SetMusicVolume(0);
    EXPECT_FALSE(sound.MusicChannel()->IsPlaying());
    // The default of -1 tells a stored zero from a missing key; with a default of 0 both would
    // pass.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("BGVolume", -1), 0.0f);
    sound.SetMusicVolume(0.7f);
    EXPECT_TRUE(sound.MusicChannel()->IsPlaying());
    // A second play call, where a resumed voice would leave the count at 1.
    EXPECT_EQ(out.PlayCount("title"), 2);
}

TEST_F(SoundTest, RaisingTheVolumeDuringAFadeAimsTheFadeAtTheNewVolume) {
    SoundManager& sound = sound_test::Sound();
    sound.SetMusicVolume(0.4f);
    sound.PlayBGSound("title", false, true, false);
    // The volume changes only a few frames after the start, while the fade towards 0.4 is under
    // way. A fade that kept its first target would end at 0.4 and not at 0.9.
    driver.Frames(3);
    sound.SetMusicVolume(0.9f);
    driver.RunFor(0.6);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.9f);
}

TEST_F(SoundTest, CrossFadeMovesToTheOtherChannelAndStopsTheOldOne) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGSound("title", false, true, false);
    driver.RunFor(0.6);
    // The second argument asks for a cross-fade. The current channel changes within the call,
    // before any frame runs, while the old channel is stopped only once the fade is over.
    sound.PlayBGSound("town", true, true, false);
    EXPECT_EQ(sound.MusicChannel(), sound.BackAudioTypeB());
    EXPECT_EQ(sound.BeforeBGSoundName(), "title");
    driver.RunFor(0.6);
    EXPECT_FALSE(sound.BackAudioTypeA()->IsPlaying());
    EXPECT_TRUE(sound.BackAudioTypeB()->IsPlaying());
    EXPECT_FLOAT_EQ(sound.BackAudioTypeB()->Volume(), 1.0f);

    // The restart flag is set here and still has no effect: for a cross-fade, the check for the
    // same music comes before it.
    sound.PlayBGSound("town", true, true, true);
    EXPECT_EQ(sound.MusicChannel(), sound.BackAudioTypeB()) << "a cross-fade to the music playing does nothing";
    EXPECT_EQ(out.PlayCount("town"), 1);

    // Plays the remembered previous name, "title", which was first played at the top of this test;
    // hence a count of 2.
    sound.PlayBeforeBGSound();
    EXPECT_EQ(out.PlayCount("title"), 2);
}

TEST_F(SoundTest, MissingOrForeignClipsPlayNothingAndAreTriedAgain) {
    SoundManager& sound = sound_test::Sound();
    EXPECT_FALSE(sound.PlayEffectSound("nothing", false, 1));
    EXPECT_FALSE(sound.PlayEffectSound("notes", false, 1)) << "a text file is not a clip";
    sound.PlayBGSound("absent", false, true, false);
    EXPECT_FALSE(sound.MusicChannel()->IsPlaying());
    // The file appears after the name was already asked for and missed, so the next request has to
    // look at the folder again.
    Write("Sounds/FX/nothing.wav", audio_test::WavBytes(400));
    EXPECT_TRUE(sound.PlayEffectSound("nothing", false, 1)) << "not cached while missing";
}

TEST_F(SoundTest, AMissIsRememberedOnlyUntilTheAssetsChange) {
    SoundManager& sound = sound_test::Sound();
    std::filesystem::remove_all(root / "Sounds/FX");
    // Asking several times makes sure that a remembered miss is what the new file has to overcome,
    // not just a first failed look.
    for (int hit = 0; hit < 3; ++hit) EXPECT_FALSE(sound.PlayEffectSound("slash", false, 1));
    Write("Sounds/FX/slash.wav", audio_test::WavBytes(400));
    EXPECT_TRUE(sound.PlayEffectSound("slash", false, 1)) << "a folder made after the miss is seen";

    EXPECT_FALSE(sound.PlayEffectSound("parry", false, 1));
    auto asset = std::make_shared<engine::Asset>("parry", engine::AssetKind::AudioClip, audio_test::WavBytes(400),
                                                 "memory");
    // The clip exists only in memory, so nothing but the resource cache can supply it. The key is
    // the resource path without a file extension.
    ResourceManager::Instance().Cached("Sounds/FX/parry", asset);
    EXPECT_TRUE(sound.PlayEffectSound("parry", false, 1)) << "a cache entry added after the miss is seen";

    EXPECT_FALSE(sound.PlayEffectSound("guard", false, 1));
    sound.AddDynamicSoundResourcePath("guard", "Extra/boom");
    EXPECT_TRUE(sound.PlayEffectSound("guard", false, 1)) << "a path registered after the miss is used";
}

TEST_F(SoundTest, AnAnswerGivenBeforeGoesWithWhatItCameFrom) {
    // A fight asks after the same few names on every hit; what was answered for a name is not answered again once
    // the cache, the registered paths or the misses it came from changed, nor for a name it only resembles.
    SoundManager& sound = sound_test::Sound();
    const engine::AudioClipPtr hit = sound.FindEffectSound("hit");
    ASSERT_TRUE(hit);
    // The pointers are compared, so the same clip object must come back and not a second one read
    // from the same file.
    EXPECT_EQ(sound.FindEffectSound("hit"), hit);
    EXPECT_FALSE(sound.FindEffectSound("hi")) << "a shorter name is another name";
    EXPECT_FALSE(sound.FindEffectSound("hitt")) << "a longer name is another name";
    std::filesystem::remove(root / "Sounds/FX/hit.wav");
    EXPECT_EQ(sound.FindEffectSound("hit"), hit) << "cached: the file is not read again";
    // The file was deleted first on purpose of order: with the cache entry dropped as well, there
    // is nothing left to load the clip from.
    sound.RemoveEffect("hit");
    EXPECT_FALSE(sound.FindEffectSound("hit")) << "removed from the cache and gone from the folder";

    for (int ask = 0; ask < 3; ++ask) EXPECT_FALSE(sound.FindEffectSound("spark"));
    const engine::AudioClipPtr spark = engine::AudioClip::FromWav("spark", audio_test::WavBytes(400));
    sound.AddEffectSound("spark", spark, false);
    EXPECT_EQ(sound.FindEffectSound("spark"), spark) << "added after its misses";

    const std::string longName(60, 'x');
    for (int ask = 0; ask < 3; ++ask) EXPECT_FALSE(sound.FindEffectSound(longName));
    Write("Sounds/FX/" + longName + ".wav", audio_test::WavBytes(400));
    EXPECT_TRUE(sound.FindEffectSound(longName)) << "a long name is found once its file appears";

    // The same clip is held under two names, and only the last argument differs. Clear must
    // therefore go by that flag for each name, dropping "spark" and keeping "static_spark".
    sound.AddEffectSound("static_spark", spark, true);
    EXPECT_EQ(sound.FindEffectSound("static_spark"), spark);
    sound.Clear();
    EXPECT_FALSE(sound.FindEffectSound("spark")) << "the cache went with Clear";
    EXPECT_EQ(sound.FindEffectSound("static_spark"), spark) << "static effects survive Clear";
}

/// Times (after the first call) of later calls of the no-overlap variant, and whether each plays.
struct OverlapCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Seconds of driver time after the first call; 0 means the same frame.
    double laterAt;
    bool plays;
};

class NotOverlapGuard : public SoundTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(NotOverlapGuard, HoldsTheNameForATenthOfASecond) {
    SoundManager& sound = sound_test::Sound();
    ASSERT_TRUE(sound.PlayEffectSoundNotOverlap("hit", 1));
    // Steps of 0.01 s are fine enough to place the second call on the right side of the 0.1 s
    // limit: nine steps reach 0.09, twelve reach 0.12.
    driver.RunFor(GetParam().laterAt, 0.01);
    EXPECT_EQ(static_cast<bool>(sound.PlayEffectSoundNotOverlap("hit", 1)), GetParam().plays);
    EXPECT_EQ(out.PlayCount("hit"), GetParam().plays ? 2 : 1);
}

// The cases stay clear of 0.1 s itself, where the result would hang on the rounding of the summed
// steps.
INSTANTIATE_TEST_SUITE_P(Times, NotOverlapGuard,
                         ::testing::Values(OverlapCase{"same_frame", 0.0, false}, OverlapCase{"after_50ms", 0.05, false},
                                           OverlapCase{"after_90ms", 0.09, false},
                                           OverlapCase{"after_120ms", 0.12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, TheGuardHoldsOnlyTheNameItPlayed) {
    SoundManager& sound = sound_test::Sound();
    EXPECT_TRUE(sound.PlayEffectOrCheckNotOverlap("hit", false, 1));
    // Comes in the same frame as "hit" and must still play, so the hold is kept for each name and
    // not for the channel.
    EXPECT_TRUE(sound.PlayEffectOrCheckNotOverlap("rain", false, 1));
    EXPECT_FALSE(sound.PlayEffectOrCheckNotOverlap("rain", true, 1)) << "the check flag refuses outright";
}

TEST_F(SoundTest, OneShotsOverlapWhileALoopingEffectReplacesTheLastOne) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayEffectOrCheck("hit", false, false, 1);
    sound.PlayEffectOrCheck("hit", false, false, 1);
    EXPECT_EQ(out.CountPlaying("hit"), 2);
    // Both effects loop. The second must end the first, or "rain" would go on sounding with
    // nothing to stop it, while the one-shots above may pile up.
    sound.PlayEffectOrCheck("rain", true, false, 1);
    sound.PlayEffectOrCheck("wind", true, false, 1);
    EXPECT_EQ(out.CountPlaying("rain"), 0);
    EXPECT_EQ(out.CountPlaying("wind"), 1);
    EXPECT_FALSE(sound.PlayEffectOrCheck("hit", false, true, 1));
}

TEST_F(SoundTest, EffectVolumeTimesTheCallersFactor) {
    SoundManager& sound = sound_test::Sound();
    sound.SetEffectVolume(0.5f);
    sound.PlayEffectSound("hit", false, 0.4f);
    // 0.5 times 0.4 gives 0.2 on the channel. The preference read next must still be 0.5, as the
    // caller's factor belongs to one play and not to the setting.
    EXPECT_FLOAT_EQ(sound.EffectChannel()->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("EffectVolume", -1), 0.5f);
    sound.SetEffectVolume(0);
    EXPECT_FALSE(sound.PlayEffectSound("hit", false, 1));
}

TEST_F(SoundTest, ADeviceOnSilentMutesEffectsButNotMusic) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGSound("title", false, true, false);
    // The device is silenced after the music has started, so this covers music that is already
    // playing.
    engine::DeviceInfo::SetMuted(true);
    EXPECT_FALSE(sound.PlayEffectSound("hit", false, 1));
    EXPECT_TRUE(sound.MusicChannel()->IsPlaying());
}

TEST_F(SoundTest, RegisteredPathsAndCaches) {
    SoundManager& sound = sound_test::Sound();
    sound.AddDynamicSoundResourcePath("boom", "Extra/boom");
    sound.AddDynamicSoundResourcePath("boom", "Sounds/FX/hit");
    ASSERT_TRUE(sound.PlayEffectSound("boom", false, 1));
    EXPECT_EQ(out.PlayCount("boom"), 1) << "the first registration wins";

    sound.AddEffectSound("static_boom", "Extra/boom", true);
    sound.Clear();
    EXPECT_TRUE(sound.FindEffectSound("static_boom")) << "static effects survive Clear";
    // The bare name does not lead to the Extra folder, so once the registration and the cached
    // clip are gone it finds nothing.
    EXPECT_FALSE(sound.FindEffectSound("boom")) << "the registered path went with Clear";
}

TEST_F(SoundTest, MuteSetsTheExposedVolumeAndUnmuteRestoresTheStoredLevels) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGSound("title", false, true, false);
    driver.RunFor(0.6);
    float db = 0;
    sound.SetMute(true, SoundManager::MuteType::All);
    ASSERT_TRUE(sound.Mixer()->GetFloat("Volume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    const auto* voice = out.Find(out.Calls().front().voice);
    // Exact zero is expected: -80 dB taken as a plain ratio would be 0.0001, so the lowest level
    // has to count as full silence.
    EXPECT_EQ(voice->gain, 0.0f) << "the music is silent under the muted master";

    // The preferences are changed behind the manager's back while it is muted. Unmuting must read
    // them again, not bring back the levels it had before.
    engine::Preferences::SetFloat("BGVolume", 0.5f);
    engine::Preferences::SetFloat("EffectVolume", 0.75f);
    sound.SetMute(false, SoundManager::MuteType::All);
    ASSERT_TRUE(sound.Mixer()->GetFloat("Volume", db));
    // Both levels are written to the one exposed "Volume" parameter, so the 0.5 of the music is
    // overwritten by the 0.75 of the effects. The music level still reaches BGVolume.
    EXPECT_FLOAT_EQ(db, engine::AudioMixer::VolumeToDecibel(0.75f)) << "the effect level is applied last";
    EXPECT_FLOAT_EQ(sound.BGVolume(), 0.5f);
}

TEST_F(SoundTest, TheMixerAssetIsUsedAndABrokenOneFallsBackToTheBuiltInLayout) {
    // Must be written before the manager is made, since its creation reads the mixer layout. The
    // group names checked below then come from the built-in layout.
    Write("Sounds/SoundMixer.json", "{ not json");
    SoundManager& sound = sound_test::Sound();
    ASSERT_TRUE(sound.Mixer());
    EXPECT_EQ(sound.MusicChannel()->OutputGroup()->Name(), "BGM");
    EXPECT_EQ(sound.EffectChannel()->OutputGroup()->Name(), "Effect");
}

TEST_F(SoundTest, NumberedMusicIsTheInstalledLookupsRowAndNothingElse) {
    SoundManager& sound = sound_test::Sound();
    sound.PlayBGM(7);
    EXPECT_FALSE(sound.MusicChannel()->IsPlaying()) << "without a lookup no row has music";
    BgmLookup::Install(std::make_unique<TwoRowLookup>());
    sound.PlayBGM(3);
    EXPECT_FALSE(sound.MusicChannel()->IsPlaying()) << "a row the lookup does not know";
    sound.PlayBGM(7);
    EXPECT_EQ(out.PlayCount("town"), 1);
    // The loop flag comes from the row: true for 7 and false for 8. Playing 8 afterwards must
    // clear it again, or the title music would repeat.
    EXPECT_TRUE(sound.MusicChannel()->Loop());
    driver.RunFor(0.6);
    sound.PlayBGM(8);
    EXPECT_EQ(out.PlayCount("title"), 1);
    EXPECT_FALSE(sound.MusicChannel()->Loop());
}
