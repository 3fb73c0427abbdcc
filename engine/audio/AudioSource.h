#pragma once

// A component that plays sound: its own clip (Play, Stop, Pause, looping or not) and any
// number of one-shots over it (PlayOneShot), which play once each and never change the
// source's clip. Volume applies to all of them at once, also while they play.
//
// With playOnAwake the clip starts when the source becomes active and enabled (at the latest
// at its Start, so fields set right after AddComponent count). Deactivating the object pauses
// everything the source plays; activating it again resumes. Destroying it stops everything.
//
// Plays through AudioEngine::Current(); with no engine, nothing plays and isPlaying() is
// false. Every call is constant time or linear in the source's one-shots.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Behaviour.h"

#include <vector>

namespace engine
{

class AudioSource final : public Behaviour
{
public:
    const AudioClipPtr& clip() const { return sourceClip; }
    // A new clip stops the source's own clip (not its one-shots).
    void SetClip(AudioClipPtr _clip);
    float volume() const { return sourceVolume; }
    void SetVolume(float _volume); // clamped to 0..1
    bool loop() const { return looping; }
    void SetLoop(bool _loop);
    bool playOnAwake() const { return autoPlay; }
    void SetPlayOnAwake(bool _playOnAwake) { autoPlay = _playOnAwake; }
    // Fades of the source's own clip: Play rises from silence over _in seconds; Stop, a new clip
    // and a new Play let the old sound fall to silence over _out seconds, while the source
    // already counts as stopped. 0 (the default) starts and ends at once.
    void SetFades(float _in, float _out);

    // From the start of the clip, also when it is already playing. Refused (with a warning)
    // while the source is not active and enabled.
    void Play();
    // The clip and the one-shots stop; the next Play starts from the beginning.
    void Stop();
    void Pause();
    void UnPause();
    // Plays _clip once over whatever is playing, at volume() x _volumeScale.
    void PlayOneShot(const AudioClipPtr& _clip, float _volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused, not ended).
    bool isPlaying() const;
    // Seconds into the source's clip (0 when it is not playing).
    float time() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot
    {
        VoiceId voice;
        float scale;
    };

    void PruneOneShots();
    void SetAllPaused(bool _paused);

    AudioClipPtr sourceClip;
    float sourceVolume = 1.0f;
    bool looping = false;
    bool autoPlay = false;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    bool everPlayed = false;
    bool userPaused = false;   // Pause() was called
    bool objectPaused = false; // paused because the object went inactive
    VoiceId main;
    std::vector<OneShot> oneShots;
};

} // namespace engine
