#pragma once

// Plays the game's music and sound effects, and keeps the player's two switches (music, sound
// effects) in the settings store. Lives on the menu scene's object that survives every load,
// so one music source keeps playing across scenes. Callers ask for a sound by occasion; the
// switches decide whether anything is heard. Main thread only; every call is constant time.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/audio/WasherMix.h"

#include <functional>
#include <future>
#include <utility>

namespace engine
{
class AudioSource;
class Scene;
} // namespace engine

namespace jetwash
{

enum class SoundName : int
{
    horn = 0,
    win = 1
};

struct Sound
{
    SoundName soundName = SoundName::horn;
    engine::AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    engine::Handle<engine::AudioSource> source;
};

class AudioManager : public engine::Behaviour
{
public:
    static engine::Handle<AudioManager> instance;
    static constexpr const char* kMusicKey = "canMusicPlay";
    static constexpr const char* kSoundKey = "canGameSoundPlay";

    // Designer references: the sources (not owned; on the manager's own objects) and clips.
    engine::Handle<engine::AudioSource> musicAudioSource;
    engine::Handle<engine::AudioSource> gameAudioSource;
    engine::Handle<engine::AudioSource> btnAudioSource;
    engine::Handle<engine::AudioSource> extraAudioSource;
    engine::AudioClipPtr menuMusicClip;
    engine::AudioClipPtr gameMusicClip;
    engine::AudioClipPtr btnSoundClip;
    engine::AudioClipPtr onObjectCleanSoundClip;
    engine::AudioClipPtr onGunStartSoundClip;
    engine::AudioClipPtr onGunStopSoundClip;
    engine::AudioClipPtr onWasherStartSoundClip; // the pump's hum under the water

    // The water of the running washer, two loops beside the hum on extraAudioSource that start
    // and stop with it; their mix follows washerSpray.
    engine::Handle<engine::AudioSource> washerFanAudioSource;
    engine::Handle<engine::AudioSource> washerJetAudioSource;
    engine::AudioClipPtr washerFanSoundClip;
    engine::AudioClipPtr washerJetSoundClip;

    // Whether the level's HUD has the washer switched on, and what its water is like. The HUD
    // sets them while it lives (this module sits below the HUD and cannot ask it directly);
    // empty outside a level.
    std::function<bool()> washerOn;
    std::function<WasherSpray()> washerSpray;

    void Awake() override;
    // The washer's mix follows its water; the music joins once it is made.
    void Update() override;

    // Makes the two music loops on a worker thread (they take a while); until they arrive the
    // music is silent, and the music asked for meanwhile starts when they do.
    void StartMakingMusic();
    // Both music clips are in (made, or never asked for).
    bool musicReady() const { return !musicMaking.valid(); }

    void InitiailizeAudioManager();
    void ToggleMusic();
    void PlayMusic();
    void AssignMenuMusicClip();
    void AssignGamePlayMusicClip();
    void StopMusic();
    void MenuAudioPlay();
    void MenuAudioStop();
    bool GetCanMusicPlay() const { return canMusicPlay; }
    void ToggleSoundInMenu();
    void ToggleSoundInGamePlay();
    bool GetCanGameSoundPlay() const { return canGameSoundPlay; }
    void ButtonAudioPlay();
    void PlayAudioOnObjectWash();
    void PlayAudioOnGunStart();
    void PlayAudioOnGunStop();
    void PlayAudioOnWasherStart();
    void StopAudioOnWasherStop();
    engine::AudioSource* GetAudioSource() const { return gameAudioSource.get(); }
    void OnBuySoundPlay() {}
    void Play(SoundName /*_soundName*/) {}

private:
    void ToggleSound();
    void CheckPlayGamePlaySound();
    void PlayGameSound(const engine::AudioClipPtr& _clip);
    void PlayExtraSound(const engine::AudioClipPtr& _clip);
    // The hum on extraAudioSource with the water beside it: each fades in and out.
    void StartWasherLoop();
    void StopWasherLoop();
    void ApplyWasherSpray();
    void TakeMadeMusic();

    bool canMusicPlay = true;
    bool canGameSoundPlay = true;
    std::future<std::pair<engine::AudioClipPtr, engine::AudioClipPtr>> musicMaking; // menu, game
    const engine::AudioClipPtr* musicAsked = nullptr; // the clip assigned before it was made
    bool musicPlayAsked = false;                      // and whether it was asked to play
};

// The manager's object with its four sources and the game's own clips, made in code; the music
// only with _music (a run that makes no sound needs none), on a worker thread.
AudioManager& BuildAudioManager(engine::Scene& _scene, bool _music = true);

} // namespace jetwash
