/*
 * Plays sounds through audio sources in a small scene, on a silent backend, and checks the state
 * and the peak level that result. The fixture registers a scene builder, Load runs it, and from
 * then on a test calls the source and steps the manual clock to move playback along. Clips hold
 * one constant level, so an expected peak is a plain sum or product of levels and volumes. The
 * peak is read after a step, because a change is heard only once it has been mixed. The last two
 * tests work without the fixture, to control which engines are alive.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioEngine;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;

namespace
{

// Every sample has the same value, so a mixed block peaks at the level times the gains wherever in
// the clip it falls. Half a second at 8000 samples a second gives 4000 mono samples.
AudioClipPtr Tone(const char* _name, float _seconds, float _level = 0.5f)
{
    const int rate = 8000;
    std::vector<float> s(static_cast<size_t>(_seconds * rate), _level);
    return AudioClip::Create(_name, std::move(s), 1, rate);
}

// The headless engine (its audio silent) on a manual clock, one listener and one source.
class AudioSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The builder runs when the scene is loaded, not here, so a test can still change
        // playOnAwake or the clips before it calls Load.
        harness.RegisterScene(0, "audio",
                              [this](engine::Scene& _scene)
                              {
                                  listener = &_scene.CreateObject("listener").AddComponent<AudioListener>();
                                  GameObject& speaker = _scene.CreateObject("speaker");
                                  source = &speaker.AddComponent<AudioSource>();
                                  source->SetClip(music);
                                  source->SetPlayOnAwake(playOnAwake);
                              });
    }
    // Until this has run, listener and source are null, so a test that uses them calls it first.
    // The extra step takes the new scene through one frame.
    void Load()
    {
        harness.LoadScene(0);
        harness.Step();
    }

    AudioClipPtr music = Tone("music", 0.5f);
    AudioClipPtr click = Tone("click", 0.1f, 0.25f);
    bool playOnAwake = false;
    // Has to stay above audio: members are initialised in the order of declaration, and the
    // reference below is taken from the harness.
    testing_support::Harness harness;
    AudioEngine& audio = harness.services().audio;
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessIsSilentBackend)
{
    EXPECT_EQ(audio.backend(), AudioBackend::Silent);
    EXPECT_EQ(AudioEngine::Current(), &audio);
}

TEST_F(AudioSourceTest, ANonLoopingClipEndsOnTimeAndALoopGoesOn)
{
    Load();
    source->Play();
    harness.StepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);
    // 0.3 s and 0.25 s make 0.55 s, just past the end of the 0.5 s clip. The position then reads
    // 0, not the clip's length.
    harness.StepSeconds(0.25);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    // 2.2 s is four whole passes of 0.5 s and 0.2 s of the fifth, so the position is the one
    // within the pass.
    harness.StepSeconds(2.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);

    // Turning the loop off while it plays lets it finish the current pass.
    source->SetLoop(false);
    // At 0.2 s into the pass 0.3 s are left, and 0.35 s goes just beyond them.
    harness.StepSeconds(0.35);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopAndPlayAgainStartsFromTheBeginning)
{
    Load();
    source->SetLoop(true);
    source->Play();
    harness.StepSeconds(0.2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The peak still describes the block before the stop until another one is mixed.
    harness.Step();
    EXPECT_EQ(audio.lastPeak(), 0.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Play while playing restarts.
    harness.StepSeconds(0.2);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
}

// isPlaying drops at the call to Stop, while the voice stays in the mixer until its fade-out is
// done. The voice count and the peak therefore tell more here than the source's own state.
TEST_F(AudioSourceTest, FadesRiseAndFallWhileTheSourceAlreadyCountsAsStopped)
{
    Load();
    source->SetLoop(true);
    source->SetFades(0.2f, 0.3f);
    source->Play();
    harness.Step();
    EXPECT_LT(audio.lastPeak(), 0.1f) << "rising from silence";
    harness.StepSeconds(0.25);
    EXPECT_NEAR(audio.lastPeak(), 0.5f, 1e-4f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A third of the 0.3 s fall has passed, so the level is near 0.5 * (1 - 0.1 / 0.3) = 0.33,
    // well inside both bounds.
    harness.StepSeconds(0.1);
    EXPECT_GT(audio.lastPeak(), 0.1f) << "still falling";
    EXPECT_LT(audio.lastPeak(), 0.45f);
    harness.StepSeconds(0.3);
    EXPECT_EQ(audio.activeVoiceCount(), 0) << "the tail has ended";

    // Play again while the old sound still falls: the two cross, and the old one ends alone.
    source->Play();
    harness.StepSeconds(0.1);
    // The restart gives the old voice its 0.3 s fall and begins a new one beside it, hence two
    // voices. After 0.4 s the old one is gone, and the looped new one remains.
    source->Play();
    EXPECT_EQ(audio.activeVoiceCount(), 2);
    harness.StepSeconds(0.4);
    EXPECT_EQ(audio.activeVoiceCount(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutReplacingIt)
{
    Load();
    source->SetLoop(true);
    source->Play();
    harness.Step();
    const float musicPeak = audio.lastPeak();
    source->PlayOneShot(click);
    harness.Step();
    EXPECT_EQ(source->clip(), music);
    // The levels add up: 0.5 for the music and 0.25 for the click give 0.75.
    EXPECT_NEAR(audio.lastPeak(), musicPeak + 0.25f, 1e-4f); // both are heard
    harness.StepSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(audio.lastPeak(), musicPeak, 1e-4f); // the click is over, the music goes on
    EXPECT_EQ(audio.activeVoiceCount(), 1);

    // On a quiet source a one-shot makes it play for as long as it lasts, clip untouched.
    source->Stop();
    // The click's 0.25 at a scale of 0.5 gives the 0.125 expected below; anything left of the
    // stopped music would raise it.
    source->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    harness.Step();
    EXPECT_NEAR(audio.lastPeak(), 0.125f, 1e-4f);
    harness.StepSeconds(0.15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), music);

    // Stop ends one-shots too; a missing clip is a warning, not a crash.
    source->PlayOneShot(click);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    harness.Step();
    EXPECT_EQ(audio.lastPeak(), 0.0f); // silent, not merely forgotten
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(harness.log().Contains("PlayOneShot was called with no clip"));
}

// The source's volume applies to its clip and its one-shots alike, also to those started before
// the change: (0.5 + 0.25) * 0.5 = 0.375.
TEST_F(AudioSourceTest, VolumeAndClipChangesApplyWhilePlaying)
{
    Load();
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(click);
    source->SetVolume(0.5f);
    harness.Step();
    EXPECT_NEAR(audio.lastPeak(), 0.25f + 0.125f, 1e-4f);
    // A negative volume is held at 0, and the getter returns the limited value.
    source->SetVolume(-3.0f);
    EXPECT_EQ(source->volume(), 0.0f);

    // A new clip stops the old one; the source plays the new one from its next Play.
    source->SetVolume(1.0f);
    source->SetClip(click);
    // A one-shot alone keeps isPlaying true, so the wait outlasts the 0.1 s click started above
    // before the source is asked.
    harness.StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// A listener is off when its component is disabled or when its object is inactive; both ways are
// tried. Either one silences the output without stopping the source.
TEST_F(AudioSourceTest, NoListenerOnMeansSilenceWhilePlaybackGoesOn)
{
    Load();
    source->SetLoop(true);
    source->Play();
    harness.Step();
    EXPECT_GT(audio.lastPeak(), 0.0f);

    listener->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(audio.lastPeak(), 0.0f);
    EXPECT_TRUE(source->isPlaying());

    listener->SetEnabled(true);
    harness.Step();
    EXPECT_GT(audio.lastPeak(), 0.0f);

    listener->gameObject().SetActive(false);
    harness.Step();
    EXPECT_EQ(audio.lastPeak(), 0.0f);
}

TEST_F(AudioSourceTest, TheMasterVolumeScalesEverythingAndOutlastsTheListenerSwitch)
{
    Load();
    source->SetLoop(true);
    source->Play();
    harness.Step();
    const float full = audio.lastPeak();
    ASSERT_GT(full, 0.0f);

    audio.SetMasterVolume(0.2f);
    harness.Step();
    EXPECT_NEAR(audio.lastPeak(), full * 0.2f, 1e-4f);
    // Off and on again within one step: the listener must bring back the master volume of 0.2, not
    // full volume.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    harness.Step();
    EXPECT_NEAR(audio.lastPeak(), full * 0.2f, 1e-4f) << "a listener change keeps the lowered volume";

    audio.SetMasterVolume(1.0f);
    harness.Step();
    EXPECT_NEAR(audio.lastPeak(), full, 1e-4f);
}

// An inactive object holds its source's voices where they are, and they go on from there when it
// is active again, with no new Play.
TEST_F(AudioSourceTest, PausesWithItsObject)
{
    Load();
    source->Play();
    source->PlayOneShot(click);
    harness.StepSeconds(0.05);
    const float at = source->time();
    source->gameObject().SetActive(false);
    // Twice the length of the clip, so a voice that kept running would have ended and its position
    // would read 0.
    harness.StepSeconds(1.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), at);

    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    harness.StepSeconds(0.1);
    EXPECT_NEAR(source->time(), at + 0.1f, 0.02f);

    // Playing a source on an inactive object is refused with a warning.
    source->gameObject().SetActive(false);
    source->Play();
    EXPECT_TRUE(harness.log().Contains("Can not play a disabled audio source (speaker)"));
}

TEST_F(AudioSourceTest, PauseAndAppPauseHoldThePosition)
{
    Load();
    source->Play();
    harness.StepSeconds(0.1);
    source->Pause();
    // Read after the pause, so the comparisons below allow for no movement at all.
    const float at = source->time();
    harness.StepSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    // The app going away pauses all sound through the listener; coming back resumes it.
    harness.world().Pause(true);
    EXPECT_TRUE(audio.appPaused());
    harness.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(source->time(), at);
    harness.world().Pause(false);
    harness.StepSeconds(0.1);
    EXPECT_GT(source->time(), at);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheScene)
{
    // Has to come before Load, because the builder copies the flag into the source.
    playOnAwake = true;
    Load();
    EXPECT_TRUE(source->isPlaying());

    // Also when the flag and clip are set after the component was added.
    GameObject& late = harness.activeScene().CreateObject("late");
    AudioSource& added = late.AddComponent<AudioSource>();
    added.SetClip(click);
    added.SetPlayOnAwake(true);
    // The automatic start waits for the next step, which leaves time to set the clip and the flag
    // after AddComponent.
    EXPECT_FALSE(added.isPlaying());
    harness.Step();
    EXPECT_TRUE(added.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSoundAndFreesTheClip)
{
    Load();
    // The weak pointer watches the clip without keeping it alive. Once the fixture's own pointer
    // is reset, only the playing one-shot can hold it, as the source's clip is still the music.
    std::weak_ptr<const AudioClip> watch = click;
    source->PlayOneShot(click);
    click.reset();
    EXPECT_FALSE(watch.expired()); // kept while it plays
    engine::Destroy(source->gameObject());
    harness.Step(2);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    EXPECT_TRUE(watch.expired());
}

TEST(AudioEngineTest, WithoutAnEngineNothingPlays)
{
    // An engine left over from elsewhere would be found by the source and make the checks below
    // meaningless.
    ASSERT_EQ(AudioEngine::Current(), nullptr);
    engine::ManualClock clock;
    engine::World world(clock); // no services
    AudioSource& source = world.scenes().activeScene().CreateObject("s").AddComponent<AudioSource>();
    source.SetClip(Tone("t", 0.5f));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

// The older engine ends first on purpose: its destructor must leave Current() on the newer one,
// and only the end of the last engine may clear it.
TEST(AudioEngineTest, TheNewestAliveIsCurrentWhicheverEndsFirst)
{
    auto older = std::make_unique<AudioEngine>(true);
    auto newer = std::make_unique<AudioEngine>(true);
    EXPECT_EQ(AudioEngine::Current(), newer.get());
    older.reset();
    EXPECT_EQ(AudioEngine::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(AudioEngine::Current(), nullptr);
}

} // namespace
