#include "game/audio/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SettingsStore.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace jetwash;

namespace
{

// The manager on a menu scene that can be loaded again, and a level scene to go to.
class AudioManagerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        engine::SettingsStore::Reload();
        harness.RegisterScene(0, "Menu",
                              [](engine::Scene& _scene)
                              {
                                  BuildAudioManager(_scene);
                                  _scene.CreateObject("Ears").AddComponent<engine::AudioListener>();
                              });
        harness.RegisterScene(1, "Level", [](engine::Scene&) {});
        harness.LoadScene(0);
        manager = AudioManager::instance.get();
        manager->InitiailizeAudioManager();
        StepUntilMusicIsMade();
    }
    void TearDown() override { engine::SettingsStore::Reload(); }

    // A restart: the stored switches are read again by a fresh manager.
    void Restart()
    {
        engine::SettingsStore::Save();
        engine::SettingsStore::Reload();
        harness.world().scenes().UnloadAll();
        harness.LoadScene(0);
        manager = AudioManager::instance.get();
        manager->InitiailizeAudioManager();
    }
    bool Sounding(const engine::Handle<engine::AudioSource>& _source) const { return _source->isPlaying(); }
    // The music is made on a worker thread; frames go on while it is.
    void StepUntilMusicIsMade()
    {
        while (!manager->musicReady())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness.Step();
        }
    }

    testing_support::Harness harness;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, BothSwitchesStartOnAndSurviveARestart)
{
    EXPECT_TRUE(manager->GetCanMusicPlay());
    EXPECT_TRUE(manager->GetCanGameSoundPlay());
    manager->AssignMenuMusicClip();
    manager->PlayMusic();
    EXPECT_TRUE(Sounding(manager->musicAudioSource));

    manager->ToggleMusic();
    EXPECT_FALSE(Sounding(manager->musicAudioSource));
    manager->ToggleSoundInMenu();
    EXPECT_EQ(engine::SettingsStore::GetInt(AudioManager::kMusicKey, -1), 0);
    EXPECT_EQ(engine::SettingsStore::GetInt(AudioManager::kSoundKey, -1), 0);

    Restart();
    EXPECT_FALSE(manager->GetCanMusicPlay());
    EXPECT_FALSE(manager->GetCanGameSoundPlay());
    manager->AssignMenuMusicClip();
    manager->PlayMusic(); // the menu does not start it
    manager->MenuAudioPlay();
    EXPECT_FALSE(Sounding(manager->musicAudioSource));
    manager->ButtonAudioPlay();
    manager->PlayAudioOnObjectWash();
    EXPECT_FALSE(Sounding(manager->btnAudioSource));
    EXPECT_FALSE(Sounding(manager->gameAudioSource));

    manager->ToggleSoundInMenu();
    EXPECT_EQ(engine::SettingsStore::GetInt(AudioManager::kSoundKey, -1), 1);
    manager->ButtonAudioPlay();
    EXPECT_TRUE(Sounding(manager->btnAudioSource));
}

TEST_F(AudioManagerTest, AStoredValueOtherThanOneReadsAsOff)
{
    engine::SettingsStore::SetInt(AudioManager::kMusicKey, 2);
    engine::SettingsStore::SetInt(AudioManager::kSoundKey, -1);
    manager->InitiailizeAudioManager();
    EXPECT_FALSE(manager->GetCanMusicPlay());
    EXPECT_FALSE(manager->GetCanGameSoundPlay());
}

TEST_F(AudioManagerTest, TheWasherLoopFollowsTheSoundSwitch)
{
    bool washerOn = true; // what the HUD would report
    manager->washerOn = [&washerOn]
    {
        return washerOn;
    };
    manager->PlayAudioOnGunStart();
    manager->PlayAudioOnWasherStart();
    EXPECT_TRUE(Sounding(manager->extraAudioSource));
    EXPECT_TRUE(manager->extraAudioSource->loop());
    manager->ToggleSoundInGamePlay(); // off while the washer runs: the loop stops at once
    EXPECT_FALSE(Sounding(manager->extraAudioSource));
    manager->ToggleSoundInGamePlay(); // on again while it still runs: the loop resumes
    EXPECT_TRUE(Sounding(manager->extraAudioSource));

    manager->ToggleSoundInGamePlay();
    washerOn = false;
    manager->StopAudioOnWasherStop(); // stops it even with the sound off
    EXPECT_FALSE(Sounding(manager->extraAudioSource));
    manager->ToggleSoundInGamePlay(); // the washer is off: the loop stays off
    EXPECT_FALSE(Sounding(manager->extraAudioSource));
    manager->ToggleSoundInGamePlay();
    washerOn = true;
    manager->PlayAudioOnWasherStart(); // sound off: nothing is assigned or started
    EXPECT_FALSE(Sounding(manager->extraAudioSource));
    manager->ToggleSoundInGamePlay(); // the washer runs: the last clip it held starts
    EXPECT_TRUE(Sounding(manager->extraAudioSource));
    EXPECT_EQ(manager->extraAudioSource->clip(), manager->onWasherStartSoundClip);
    manager->washerOn = nullptr;
}

TEST_F(AudioManagerTest, TheWashersWaterRunsBesideItsHumFollowsTheJetAndFades)
{
    engine::AudioEngine& audio = harness.services().audio;
    WasherSpray spray{1.0f, 1.0f}; // what the level would report: the straight jet, hard
    manager->washerOn = []
    {
        return true;
    };
    manager->washerSpray = [&spray]
    {
        return spray;
    };
    const auto washer = {&manager->extraAudioSource, &manager->washerFanAudioSource,
                         &manager->washerJetAudioSource};
    const auto allSounding = [&]
    {
        return std::all_of(washer.begin(), washer.end(), [&](const auto* _s) { return Sounding(*_s); });
    };
    const auto noneSounding = [&]
    {
        return std::none_of(washer.begin(), washer.end(), [&](const auto* _s) { return Sounding(*_s); });
    };

    // The loudest sample heard over the next frames.
    const auto loudestOver = [&](int _frames)
    {
        float loudest = 0.0f;
        for (int i = 0; i < _frames; ++i)
        {
            harness.Step();
            loudest = std::max(loudest, audio.lastPeak());
        }
        return loudest;
    };

    // It spins up: the first moment is quiet beside the running sound.
    manager->PlayAudioOnWasherStart();
    EXPECT_TRUE(allSounding());
    const float starting = loudestOver(1);
    harness.StepSeconds(0.5);
    const float running = loudestOver(10);
    EXPECT_LT(starting, 0.3f * running);
    EXPECT_GT(manager->washerJetAudioSource->volume(), manager->washerFanAudioSource->volume());
    spray.narrow = 0.0f; // a fan
    harness.Step();
    EXPECT_LT(manager->washerJetAudioSource->volume(), manager->washerFanAudioSource->volume());

    // The sound switch takes the water with the hum, and brings it back.
    manager->ToggleSoundInGamePlay();
    EXPECT_TRUE(noneSounding());
    manager->ToggleSoundInGamePlay();
    EXPECT_TRUE(allSounding());

    // It runs down: stopped at once for the game, heard falling for a moment, then silent.
    harness.StepSeconds(0.5);
    manager->StopAudioOnWasherStop();
    EXPECT_TRUE(noneSounding());
    EXPECT_GT(loudestOver(6), 0.5f * running);
    harness.StepSeconds(0.5);
    EXPECT_EQ(loudestOver(1), 0.0f);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    manager->washerOn = nullptr;
    manager->washerSpray = nullptr;
}

TEST_F(AudioManagerTest, TheNamedSoundsAndTheBuySoundPlayNothing)
{
    manager->Play(SoundName::horn);
    manager->Play(SoundName::win);
    manager->OnBuySoundPlay();
    for (const auto* source : {&manager->musicAudioSource, &manager->gameAudioSource,
                               &manager->btnAudioSource, &manager->extraAudioSource})
    {
        EXPECT_FALSE(Sounding(*source));
    }
}

TEST_F(AudioManagerTest, AReloadedMenuKeepsTheFirstManagerAndItsMusic)
{
    manager->AssignMenuMusicClip();
    manager->PlayMusic();
    harness.LoadScene(1);
    EXPECT_TRUE(Sounding(manager->musicAudioSource)) << "the music plays on in the level";
    harness.LoadScene(0);
    harness.Step();
    EXPECT_EQ(AudioManager::instance.get(), manager);
    EXPECT_TRUE(Sounding(manager->musicAudioSource));
}

} // namespace

// The music takes a while to make: what the menu asks of it meanwhile happens when it arrives.
TEST_F(AudioManagerTest, MusicAskedForBeforeItIsMadeStartsWhenItArrivesAndARunWithoutMusicMakesNone)
{
    struct Case
    {
        const char* what;
        bool switchedOff; // the player turns the music off while it is being made
        bool stoppedAgain;
        bool sounding;
    };
    const Case cases[] = {
        {"asked to play", false, false, true},
        {"switched off meanwhile", true, false, false},
        {"stopped again meanwhile", false, true, false},
    };
    for (const Case& c : cases)
    {
        harness.world().scenes().UnloadAll();
        harness.RegisterScene(2, "Menu again",
                              [](engine::Scene& _scene)
                              {
                                  BuildAudioManager(_scene);
                                  _scene.CreateObject("Ears").AddComponent<engine::AudioListener>();
                              });
        harness.LoadScene(2);
        AudioManager& fresh = *AudioManager::instance;
        fresh.InitiailizeAudioManager();
        fresh.AssignMenuMusicClip();
        fresh.PlayMusic();
        if (c.switchedOff)
        {
            fresh.ToggleMusic();
        }
        if (c.stoppedAgain)
        {
            fresh.MenuAudioStop();
        }
        EXPECT_FALSE(Sounding(fresh.musicAudioSource)) << c.what;
        manager = &fresh;
        StepUntilMusicIsMade();
        harness.Step();
        EXPECT_EQ(Sounding(fresh.musicAudioSource), c.sounding) << c.what;
        EXPECT_EQ(fresh.musicAudioSource->clip(), fresh.menuMusicClip) << c.what;
        ASSERT_TRUE(fresh.menuMusicClip && fresh.gameMusicClip) << c.what;
        if (c.switchedOff)
        {
            fresh.ToggleMusic(); // back on for the next case
        }
    }

    harness.world().scenes().UnloadAll();
    harness.RegisterScene(3, "Silent menu", [](engine::Scene& _scene) { BuildAudioManager(_scene, false); });
    harness.LoadScene(3);
    AudioManager& silent = *AudioManager::instance;
    EXPECT_TRUE(silent.musicReady());
    EXPECT_FALSE(silent.menuMusicClip);
    EXPECT_FALSE(silent.gameMusicClip);
    EXPECT_TRUE(silent.btnSoundClip) << "only the music is left out";
}
