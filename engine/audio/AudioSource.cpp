/*
 * Turns calls on a source into voice calls on the current engine, which is looked up afresh on
 * every use, so the source itself holds only settings and voice ids. Its own clip has one id, and
 * one-shots sit in a list of id and scale. Forgetting an id does not end its voice, so voices are
 * released or stopped first and their ids dropped after. The caller's pause and the pause from
 * deactivation are separate flags: UnPause and OnEnable each resume sound only when the other's
 * flag is clear.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
float ClampVolume(float _volume)
{
    return std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 0.0f;
}
} // namespace

void AudioSource::SetClip(AudioClipPtr _clip)
{
    // Setting the same clip again must not interrupt it.
    if (_clip == sourceClip)
    {
        return;
    }
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->Release(main, fadeOut);
    }
    // With the id gone, time() gives 0 at once, although the old voice may still be fading out.
    main = VoiceId{};
    sourceClip = std::move(_clip);
}

void AudioSource::SetFades(float _in, float _out)
{
    const auto seconds = [](float _s)
    {
        // Non-finite input becomes 0, and fades are held to at most 10 seconds.
        return std::isfinite(_s) ? std::clamp(_s, 0.0f, 10.0f) : 0.0f;
    };
    fadeIn = seconds(_in);
    fadeOut = seconds(_out);
}

void AudioSource::SetVolume(float _volume)
{
    sourceVolume = ClampVolume(_volume);
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->SetVolume(main, sourceVolume);
        for (const OneShot& s : oneShots)
        {
            // Each one-shot is recomputed from its stored scale: volume 0.5 with scale 1.5 gives
            // 0.75.
            audio->SetVolume(s.voice, sourceVolume * s.scale);
        }
    }
}

void AudioSource::SetLoop(bool _loop)
{
    looping = _loop;
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->SetLoop(main, looping);
    }
}

void AudioSource::Play()
{
    // Set even if the call is refused below, so Start() does not autoplay after it.
    everPlayed = true;
    if (!isActiveAndEnabled())
    {
        Debug::LogWarning("Can not play a disabled audio source (" + gameObject().name() + ")");
        return;
    }
    AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        return;
    }
    // The old voice fades out on its own while the new one starts, so the two overlap for fadeOut
    // seconds.
    audio->Release(main, fadeOut);
    userPaused = false;
    main = audio->Play(sourceClip, sourceVolume, looping, false, fadeIn);
}

void AudioSource::Stop()
{
    userPaused = false;
    if (AudioEngine* audio = AudioEngine::Current())
    {
        audio->Release(main, fadeOut);
        for (const OneShot& s : oneShots)
        {
            audio->Stop(s.voice);
        }
    }
    main = VoiceId{};
    oneShots.clear();
}

void AudioSource::Pause()
{
    userPaused = true;
    SetAllPaused(true);
}

void AudioSource::UnPause()
{
    userPaused = false;
    // While the object is inactive everything stays paused; OnEnable() then resumes it, since
    // userPaused is now clear.
    if (!objectPaused)
    {
        SetAllPaused(false);
    }
}

void AudioSource::PlayOneShot(const AudioClipPtr& _clip, float _volumeScale)
{
    if (!_clip)
    {
        Debug::LogWarning("PlayOneShot was called with no clip (" + gameObject().name() + ")");
        return;
    }
    if (!isActiveAndEnabled())
    {
        Debug::LogWarning("Can not play a disabled audio source (" + gameObject().name() + ")");
        return;
    }
    AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        return;
    }
    PruneOneShots();
    const float scale = std::isfinite(_volumeScale) ? std::max(0.0f, _volumeScale) : 0.0f;
    // Started paused while the source is paused, so it waits for UnPause() with the rest.
    const VoiceId voice = audio->Play(_clip, sourceVolume * scale, false, userPaused);
    if (voice.valid())
    {
        oneShots.push_back(OneShot{voice, scale});
    }
}

bool AudioSource::isPlaying() const
{
    const AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        return false;
    }
    const auto sounding = [audio](VoiceId _v)
    {
        return audio->IsActive(_v) && !audio->IsPaused(_v);
    };
    return sounding(main) || std::any_of(oneShots.begin(), oneShots.end(),
                                         [&](const OneShot& _s) { return sounding(_s.voice); });
}

float AudioSource::time() const
{
    const AudioEngine* audio = AudioEngine::Current();
    return audio ? static_cast<float>(audio->Time(main)) : 0.0f;
}

void AudioSource::OnEnable()
{
    // Something was cut short by OnDisable(): it goes on from where it was instead of autoplaying
    // from the beginning.
    if (objectPaused)
    {
        objectPaused = false;
        if (!userPaused)
        {
            SetAllPaused(false);
        }
        return;
    }
    if (autoPlay && sourceClip)
    {
        Play();
    }
}

void AudioSource::Start()
{
    // Catches a clip or autoplay flag set after OnEnable() ran; everPlayed prevents a second
    // start.
    if (autoPlay && sourceClip && !everPlayed)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    const AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        return;
    }
    // Ended one-shots must go first, or they would count as something to resume and block autoplay
    // on the next OnEnable().
    PruneOneShots();
    if (audio->IsActive(main) || !oneShots.empty())
    {
        objectPaused = true;
        SetAllPaused(true);
    }
}

void AudioSource::OnDestroy()
{
    Stop();
}

void AudioSource::PruneOneShots()
{
    const AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        oneShots.clear();
        return;
    }
    std::erase_if(oneShots, [audio](const OneShot& _s) { return !audio->IsActive(_s.voice); });
}

void AudioSource::SetAllPaused(bool _paused)
{
    AudioEngine* audio = AudioEngine::Current();
    if (!audio)
    {
        return;
    }
    audio->SetPaused(main, _paused);
    for (const OneShot& s : oneShots)
    {
        audio->SetPaused(s.voice, _paused);
    }
}

} // namespace engine
