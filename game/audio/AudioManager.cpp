/*
 * Turns requests for sounds by occasion into calls on a set of audio sources, letting them through
 * only while the matching switch is on. BuildAudioManager wires up sources and clips, and the
 * music loops arrive from a worker through a future that Update polls. Until then the assign and
 * play calls record what was wanted, and TakeMadeMusic carries it out. Assigning a clip cancels a
 * pending play, so the play call must come after it. The washer is three loops started and stopped
 * as one, remixed on each update while a spray callback is set.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Singleton.h"
#include "game/audio/SoundRecipes.h"

#include <chrono>
#include <tuple>

namespace jetwash
{

engine::Handle<AudioManager> AudioManager::instance;

namespace
{
void PlayOneShotOn(const engine::Handle<engine::AudioSource>& _source, const engine::AudioClipPtr& _clip)
{
    if (_source && _clip)
    {
        _source->PlayOneShot(_clip);
    }
}

void StopSource(const engine::Handle<engine::AudioSource>& _source)
{
    if (_source)
    {
        _source->Stop();
    }
}

// InitiailizeAudioManager counts a switch as on only when it reads back exactly 1, so both sides
// must keep to 1 and 0.
void StoreSwitch(const char* _key, bool _on)
{
    engine::SettingsStore::SetInt(_key, _on ? 1 : 0);
}

void PlaySource(const engine::Handle<engine::AudioSource>& _source)
{
    if (_source)
    {
        _source->Play();
    }
}

void SetVolumeOf(const engine::Handle<engine::AudioSource>& _source, float _volume)
{
    if (_source)
    {
        _source->SetVolume(_volume);
    }
}

// The washer spins up and runs down rather than switching: no click at either end.
constexpr float kWasherFadeInSeconds = 0.25f;
constexpr float kWasherFadeOutSeconds = 0.4f;
} // namespace

void AudioManager::Awake()
{
    engine::ClaimSingleton(instance, *this);
}

void AudioManager::Update()
{
    if (washerSpray)
    {
        ApplyWasherSpray();
    }
    // valid() comes first because waiting on an empty future is undefined. The zero wait only
    // polls, so a frame never blocks on the worker, and get() in TakeMadeMusic empties the future,
    // so this branch runs once per making.
    if (musicMaking.valid() && musicMaking.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    {
        TakeMadeMusic();
    }
}

void AudioManager::StartMakingMusic()
{
    // Refuses a second run while one is going or once the clips exist. Assigning over a running
    // std::async future would block this thread until the old worker finished.
    if (musicMaking.valid() || menuMusicClip)
    {
        return;
    }
    // The future must be kept: one from std::async waits for its task when destroyed, so dropping
    // it here would stall the caller. The lambda captures nothing, so the worker never touches the
    // manager. Eight bars of four beats last 20 s at tempo 96 and about 17.8 s at 108.
    musicMaking = std::async(std::launch::async,
                             [] {
                                 return std::make_pair(SoundRecipes::MusicLoop(8, 96.0f, 1),
                                                       SoundRecipes::MusicLoop(8, 108.0f, 2));
                             });
}

void AudioManager::TakeMadeMusic()
{
    std::tie(menuMusicClip, gameMusicClip) = musicMaking.get();
    if (!musicAsked || !musicAudioSource)
    {
        return;
    }
    // musicAsked points at the member, not at a copy of the clip, so the tie above has to fill
    // that member first.
    musicAudioSource->SetClip(*musicAsked);
    musicAsked = nullptr;
    if (musicPlayAsked && canMusicPlay)
    {
        musicAudioSource->Play();
    }
}

void AudioManager::InitiailizeAudioManager()
{
    canMusicPlay = engine::SettingsStore::GetInt(kMusicKey, 1) == 1;
    canGameSoundPlay = engine::SettingsStore::GetInt(kSoundKey, 1) == 1;
}

void AudioManager::ToggleMusic()
{
    canMusicPlay = !canMusicPlay;
    StoreSwitch(kMusicKey, canMusicPlay);
    PlayMusic();
}

void AudioManager::PlayMusic()
{
    if (!musicAudioSource)
    {
        return;
    }
    // Recorded even while the clip is being made, so switching music off in the meantime also
    // cancels a start that was waiting.
    musicPlayAsked = canMusicPlay;
    if (musicAsked)
    {
        return; // it starts when it is made
    }
    if (canMusicPlay)
    {
        musicAudioSource->Play();
    }
    else
    {
        musicAudioSource->Stop();
    }
}

void AudioManager::AssignMenuMusicClip()
{
    if (musicAudioSource)
    {
        musicAudioSource->SetClip(menuMusicClip);
        musicAudioSource->Stop();
        // While the music is being made, the clip handed over above is still empty, so the member
        // to fetch later is noted. Only the latest assignment counts: menu then game before the
        // music is ready ends with the game loop.
        musicAsked = musicMaking.valid() ? &menuMusicClip : nullptr;
        musicPlayAsked = false;
    }
}

void AudioManager::AssignGamePlayMusicClip()
{
    if (musicAudioSource)
    {
        musicAudioSource->SetClip(gameMusicClip);
        musicAudioSource->Stop();
        musicAsked = musicMaking.valid() ? &gameMusicClip : nullptr;
        musicPlayAsked = false;
    }
}

void AudioManager::StopMusic()
{
    StopSource(musicAudioSource);
    // Otherwise a clip still being made would start on arrival despite the stop. musicAsked is
    // kept, so the clip is still put on the source.
    musicPlayAsked = false;
}

void AudioManager::MenuAudioPlay()
{
    // With music off this leaves the source alone, whereas PlayMusic would stop it.
    if (canMusicPlay && musicAudioSource)
    {
        musicPlayAsked = true;
        if (!musicAsked)
        {
            musicAudioSource->Play();
        }
    }
}

void AudioManager::MenuAudioStop()
{
    StopSource(musicAudioSource);
    musicPlayAsked = false;
}

void AudioManager::ToggleSound()
{
    canGameSoundPlay = !canGameSoundPlay;
    StoreSwitch(kSoundKey, canGameSoundPlay);
}

void AudioManager::ToggleSoundInMenu()
{
    ToggleSound();
}

void AudioManager::ToggleSoundInGamePlay()
{
    ToggleSound();
    CheckPlayGamePlaySound();
}

void AudioManager::CheckPlayGamePlaySound()
{
    if (!canGameSoundPlay)
    {
        StopWasherLoop();
    }
    else if (washerOn && washerOn() && extraAudioSource)
    {
        StartWasherLoop();
    }
}

void AudioManager::ButtonAudioPlay()
{
    if (canGameSoundPlay)
    {
        PlayOneShotOn(btnAudioSource, btnSoundClip);
    }
}

void AudioManager::PlayAudioOnObjectWash()
{
    PlayGameSound(onObjectCleanSoundClip);
}

void AudioManager::PlayAudioOnGunStart()
{
    PlayGameSound(onGunStartSoundClip);
}

void AudioManager::PlayAudioOnGunStop()
{
    PlayGameSound(onGunStopSoundClip);
}

void AudioManager::PlayAudioOnWasherStart()
{
    if (!canGameSoundPlay || !extraAudioSource)
    {
        return;
    }
    extraAudioSource->SetClip(onWasherStartSoundClip);
    extraAudioSource->SetLoop(true);
    StartWasherLoop();
}

void AudioManager::StopAudioOnWasherStop()
{
    // Not gated by the sound switch, so a stop gets through whatever the switch says.
    StopWasherLoop();
}

void AudioManager::StartWasherLoop()
{
    // Volumes go first, so the loops do not start with the mix left over from an earlier spray.
    ApplyWasherSpray();
    PlaySource(extraAudioSource);
    PlaySource(washerFanAudioSource);
    PlaySource(washerJetAudioSource);
}

void AudioManager::StopWasherLoop()
{
    StopSource(extraAudioSource);
    StopSource(washerFanAudioSource);
    StopSource(washerJetAudioSource);
}

void AudioManager::ApplyWasherSpray()
{
    // With no callback a default WasherSpray is mixed. Update comes here only while the callback
    // is set, so after it is cleared the last volumes stay until the next start.
    const WasherLayerVolumes mix = MixWasherLayers(washerSpray ? washerSpray() : WasherSpray{});
    SetVolumeOf(extraAudioSource, mix.hum);
    SetVolumeOf(washerFanAudioSource, mix.fan);
    SetVolumeOf(washerJetAudioSource, mix.jet);
}

void AudioManager::PlayGameSound(const engine::AudioClipPtr& _clip)
{
    if (canGameSoundPlay)
    {
        PlayOneShotOn(gameAudioSource, _clip);
    }
}

void AudioManager::PlayExtraSound(const engine::AudioClipPtr& _clip)
{
    if (canGameSoundPlay)
    {
        PlayOneShotOn(extraAudioSource, _clip);
    }
}

AudioManager& BuildAudioManager(engine::Scene& _scene, bool _music)
{
    engine::GameObject& root = _scene.CreateObject("AudioManager");
    const auto source = [&root](const char* _name)
    {
        return engine::Handle<engine::AudioSource>(
            root.CreateChild(_name).AddComponent<engine::AudioSource>());
    };
    AudioManager& manager = root.AddComponent<AudioManager>();
    manager.musicAudioSource = source("MusicSource");
    manager.musicAudioSource->SetLoop(true);
    manager.gameAudioSource = source("GameSource");
    manager.btnAudioSource = source("ButtonSource");
    manager.extraAudioSource = source("WasherSource");
    manager.washerFanAudioSource = source("WasherFanSource");
    manager.washerJetAudioSource = source("WasherJetSource");
    for (const auto* washer :
         {&manager.extraAudioSource, &manager.washerFanAudioSource, &manager.washerJetAudioSource})
    {
        (*washer)->SetFades(kWasherFadeInSeconds, kWasherFadeOutSeconds);
    }
    manager.washerFanAudioSource->SetLoop(true);
    manager.washerJetAudioSource->SetLoop(true);
    // Relies on the new manager not having claimed instance yet; if it had, even the first one
    // would leave here without its clips.
    if (AudioManager::instance)
    {
        return manager; // a reloaded menu's copy, about to remove itself: no need for its clips
    }
    if (_music)
    {
        manager.StartMakingMusic();
    }
    // The effects are computed on the calling thread before this function returns; only the music
    // goes to the worker.
    manager.btnSoundClip = SoundRecipes::Click();
    manager.onObjectCleanSoundClip = SoundRecipes::Chime();
    manager.onGunStartSoundClip = SoundRecipes::Whoosh(true);
    manager.onGunStopSoundClip = SoundRecipes::Whoosh(false);
    manager.onWasherStartSoundClip = SoundRecipes::WasherHumLoop();
    manager.washerFanSoundClip = SoundRecipes::SprayLoop(false);
    manager.washerJetSoundClip = SoundRecipes::SprayLoop(true);
    manager.washerFanAudioSource->SetClip(manager.washerFanSoundClip);
    manager.washerJetAudioSource->SetClip(manager.washerJetSoundClip);
    return manager;
}

} // namespace jetwash
