// Mixer groups and sources: the dB rule, exposed parameters heard at once, one-shots overlapping, the null device.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/WavBytes.h"

using engine::AudioMixer;

// Checks the mixer's arithmetic first, as pure calls, and then playback by what reaches a null
// backend that records the calls made to it. In the fixtures a test driver supplies the clock and
// the null backend is put in place before anything plays; the tests then move time on by hand, so
// whether a voice has run out depends on clip length against time advanced, not on real time.
// Source tests go from source through mixer group to a backend voice, while the last fixture plays
// on the backend directly to test its bookkeeping of voices and calls.
struct DbCase {
    float volume;
    float db;
};

class VolumeToDecibel : public ::testing::TestWithParam<DbCase> {};

TEST_P(VolumeToDecibel, FollowsTheLinearDbRule) {
    EXPECT_FLOAT_EQ(AudioMixer::VolumeToDecibel(GetParam().volume), GetParam().db);
}

INSTANTIATE_TEST_SUITE_P(Table, VolumeToDecibel,
                         ::testing::Values(DbCase{0.0f, -80.0f}, DbCase{1.0f, 0.0f}, DbCase{0.5f, -40.0f},
                                           DbCase{0.25f, -60.0f}, DbCase{-1.0f, -80.0f}, DbCase{2.0f, 0.0f}));

// Gain is 10^(dB / 20), so -20 gives 0.1. At -80 the formula would still leave 0.0001, hence the
// exact comparison with zero: the floor has to be true silence. This is not the inverse of
// VolumeToDecibel: volume 0.5 becomes -40 dB, which is a gain of 0.01.
TEST(AudioMixer, DecibelsToGain) {
    EXPECT_FLOAT_EQ(AudioMixer::DecibelToLinear(0), 1.0f);
    EXPECT_NEAR(AudioMixer::DecibelToLinear(-20), 0.1f, 1e-6);
    EXPECT_EQ(AudioMixer::DecibelToLinear(-80), 0.0f);
    EXPECT_EQ(AudioMixer::DecibelToLinear(-200), 0.0f);
}

TEST(AudioMixer, FromJsonBuildsTheTreeAndRefusesBrokenOnes) {
    auto mixer = AudioMixer::FromJson(R"({"name":"M","groups":[{"name":"Master"},{"name":"BGM","parent":"Master"},
        {"name":"Sub","parent":"BGM"}],"exposed":{"Volume":"Master"}})");
    ASSERT_TRUE(mixer);
    // A path matches the group itself and all groups below it: Master, BGM and Sub here, then BGM
    // and Sub for "Master/BGM".
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_EQ(mixer->Group("Sub")->Path(), "Master/BGM/Sub");
    EXPECT_EQ(mixer->FindMatchingGroups("Master/BGM").size(), 2u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Mast").empty()) << "a prefix of a name is not a path";
    // Starts at a value other than the expected 0, so the check below fails if GetFloat leaves it
    // unwritten.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("Volume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer->SetFloat("Other", -10));

    // In order: not an object, cut-off text, no groups, an unknown parent, a name used twice, and
    // an exposed parameter naming a group that isn't there. Each must give both a null mixer and a
    // message.
    for (const char* bad : {"[]", "{", R"({"groups":[]})", R"({"groups":[{"name":"A"},{"name":"B","parent":"X"}]})",
                            R"({"groups":[{"name":"A"},{"name":"A","parent":"A"}]})",
                            R"({"groups":[{"name":"A"}],"exposed":{"Volume":"Nope"}})"}) {
        std::string error;
        EXPECT_FALSE(AudioMixer::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class AudioSourceTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
    engine::NullAudioBackend& out = engine::Audio::UseNullBackend();
    engine::AudioClipPtr tone = engine::AudioClip::FromWav("tone", audio_test::WavBytes(800, 8000)); // 0.1 s
    engine::AudioClipPtr other = engine::AudioClip::FromWav("other", audio_test::WavBytes(800, 8000));
    // BGM hangs below Master and both volumes are exposed, so a test can change either level of
    // the chain separately.
    std::shared_ptr<AudioMixer> mixer = [] {
        auto m = AudioMixer::Create("M");
        m->AddGroup("BGM", "Master");
        m->ExposeVolume("Volume", "Master");
        m->ExposeVolume("BgmVolume", "BGM");
        return m;
    }();
    engine::AudioSource* source = engine::SceneObject::Create("speaker")->AddComponent<engine::AudioSource>();
};

TEST_F(AudioSourceTest, GainIsVolumeTimesEveryGroupAndFollowsMixerChanges) {
    source->SetOutputGroup(mixer->Group("BGM"));
    source->SetClip(tone);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    // The same voice is looked at through this pointer after each mixer change, with no new Play
    // between, so the gain must reach a voice that is already sounding. At -20 dB on BGM it is 0.5
    // * 0.1 = 0.05.
    const auto* voice = out.Find(out.Calls().back().voice);
    EXPECT_FLOAT_EQ(voice->gain, 0.5f);
    mixer->SetFloat("BgmVolume", -20);
    EXPECT_NEAR(voice->gain, 0.05f, 1e-6);
    mixer->SetFloat("Volume", AudioMixer::VolumeToDecibel(0));
    EXPECT_EQ(voice->gain, 0.0f) << "-80 dB on the master silences everything below it";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirLength) {
    source->PlayOneShot(tone);
    source->PlayOneShot(tone);
    source->PlayOneShot(other, 0.5f);
    EXPECT_EQ(out.CountPlaying("tone"), 2);
    EXPECT_EQ(out.CountPlaying("other"), 1);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the source's clip";
    driver.Frame(0.2);
    EXPECT_EQ(out.CountPlaying("tone"), 0);
}

TEST_F(AudioSourceTest, AGainChangeOrAStopAfterOneShotsEndedReachesOnlyTheVoicesStillSounding) {
    using Kind = engine::NullAudioBackend::CallKind;
    const auto callsOf = [&](Kind kind) {
        std::vector<std::string> clips;
        for (const auto& call : out.Calls())
            if (call.kind == kind) clips.push_back(call.clip);
        return clips;
    };
    for (int i = 0; i < 3; ++i) source->PlayOneShot(tone);
    driver.Frame(0.2); // the tones have run out
    source->PlayOneShot(other);
    // Drops the records of the four plays, leaving just what the volume change and the stop send.
    // If the source still held the three finished tones, their names would show up in the lists
    // below.
    out.ClearCalls();
    source->SetVolume(0.5f);
    EXPECT_EQ(callsOf(Kind::SET_GAIN), std::vector<std::string>{"other"});
    source->Stop();
    EXPECT_EQ(callsOf(Kind::STOP), std::vector<std::string>{"other"});
}

TEST_F(AudioSourceTest, PlayRestartsPauseHoldsStopEndsAll) {
    source->SetClip(tone);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(other);
    source->Play();
    EXPECT_EQ(out.PlayCount("tone"), 2);
    EXPECT_EQ(out.CountPlaying("tone"), 1) << "the earlier play of the clip was stopped";
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // No time has passed since the one-shot began, so "other" is still sounding here and has to be
    // ended by Stop as well as the looping clip.
    source->Stop();
    EXPECT_EQ(out.CountPlaying("tone") + out.CountPlaying("other"), 0);
}

TEST(AudioSystem, WithoutADeviceRunsSilentOnTheNullBackend) {
    engine::testing::TestDriver driver;
    // A false result still leaves a usable backend: the null one is in place and answers to its
    // name.
    EXPECT_FALSE(engine::Audio::Initialize(false));
    EXPECT_NE(engine::Audio::Null(), nullptr);
    EXPECT_EQ(engine::Audio::Backend().Name(), "null");
}

namespace {

class NullBackendRun : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
    engine::NullAudioBackend& out = engine::Audio::UseNullBackend();
    engine::AudioClipPtr hit = engine::AudioClip::FromWav("hit", audio_test::WavBytes(400, 8000)); // 0.05 s
    engine::AudioClipPtr music = engine::AudioClip::FromWav("music", audio_test::WavBytes(800, 8000));
};

TEST_F(NullBackendRun, AnHourOfHitsKeepsOnlyWhatCanStillSoundAndTheLatestCalls) {
    const engine::VoiceId loop = out.Play(*music, 1, true);
    const engine::VoiceId paused = out.Play(*hit, 1, false);
    out.Pause(paused);
    engine::VoiceId last = 0;
    // Three hits a tick for an hour of ticks at 30 a second.
    for (int tick = 0; tick < 30 * 3600; ++tick) {
        for (int i = 0; i < 3; ++i) last = out.Play(*hit, 0.5f, false);
        driver.Clock().Advance(1.0 / 30);
    }
    EXPECT_LT(out.VoiceCount(), 200u);
    // The record may grow to twice the limit but never falls below it after this many plays (3 *
    // 108000), which leaves room for trimming in batches instead of on each call.
    EXPECT_LE(out.Calls().size(), 2 * engine::NullAudioBackend::MaxRecordedCalls);
    EXPECT_GE(out.Calls().size(), engine::NullAudioBackend::MaxRecordedCalls);
    EXPECT_EQ(out.Calls().back().voice, last) << "the latest calls are the ones kept";

    EXPECT_TRUE(out.IsPlaying(loop)) << "a looping voice is never forgotten";
    ASSERT_NE(out.Find(paused), nullptr) << "a paused voice can still be resumed";
    out.Resume(paused);
    EXPECT_EQ(out.Calls().back().kind, engine::NullAudioBackend::CallKind::RESUME);
    // The last hits are 1/30 s old, about 0.033 s of their 0.05 s; those of the tick before are at
    // 0.067 s and have ended.
    EXPECT_TRUE(out.IsPlaying(last));
    EXPECT_EQ(out.CountPlaying("hit"), 3) << "only the last tick's hits still sound";
}

TEST_F(NullBackendRun, EveryVoiceIsFoundWhateverOrderItIsAskedAfterIn) {
    // Voices kept, some stopped and some forgotten by the time they are asked after, oldest first, newest first,
    // the same one twice and leaping about.
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(out.Play(*hit, 1, i % 5 == 0));
    for (size_t i = 1; i < voices.size(); i += 3) out.Stop(voices[i]);
    driver.Clock().Advance(0.1); // the one-shots have run out; the looping ones sound on
    for (int i = 0; i < 70; ++i) voices.push_back(out.Play(*hit, 1, false));
    // Of the first 40, a voice survives if it loops and was not stopped: 5 plays on, 10 was
    // stopped (10 % 3 is 1), 3 was a one-shot that ran out. The 70 later ones started after the
    // clock moved, so all still sound.
    const auto expected = [&](size_t i) {
        if (i >= 40) return true;
        return i % 5 == 0 && i % 3 != 1;
    };
    std::vector<size_t> orders;
    for (size_t i = 0; i < voices.size(); ++i) orders.push_back(i);
    // The index is unsigned, so it is tested before being decremented; the body sees 109 down to
    // 0.
    for (size_t i = voices.size(); i-- > 0;) orders.push_back(i);
    // 37 shares no factor with the 110 voices, so the leaping index reaches each of them once.
    for (size_t i = 0; i < voices.size(); ++i) orders.insert(orders.end(), {i, i, (i * 37) % voices.size()});
    for (size_t i : orders) {
        EXPECT_EQ(out.IsPlaying(voices[i]), expected(i)) << "voice " << i;
        // A forgotten voice may give null, which is fine for one that has ended; the loop flag is
        // checked only where a record remains.
        if (const auto* v = out.Find(voices[i])) {
            EXPECT_EQ(v->loop, i % 5 == 0 && i < 40) << "voice " << i;
        }
    }
    EXPECT_FALSE(out.IsPlaying(voices.back() + 1)) << "an id never handed out";

    // The same voices asked after all at once answer as one by one, in each of those orders, an id never handed
    // out among them.
    std::vector<engine::VoiceId> asked;
    for (size_t i : orders) asked.push_back(voices[i]);
    // Placed between voices 6 and 7 of the ascending run, so an unknown id in the middle must not
    // shift or spoil the answers after it.
    asked.insert(asked.begin() + 7, voices.back() + 1);
    // A plain bool array, because std::vector<bool> packs its bits and cannot be viewed as a span
    // of bool.
    const auto together = std::make_unique<bool[]>(asked.size());
    out.ArePlaying(asked, std::span<bool>(together.get(), asked.size()));
    for (size_t k = 0; k < asked.size(); ++k)
        EXPECT_EQ(together[k], out.IsPlaying(asked[k])) << "asked " << k << ", voice " << asked[k];
}

} // namespace
