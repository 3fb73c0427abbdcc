#pragma once

// Sounds made in code, for a game that ships no sound files: each call builds a fresh clip
// from a fixed recipe (the same bytes every time). Loops join seamlessly end to start. Cost:
// linear in the clip's length; build them once at start-up, not per frame.

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine
{

class AudioSynth
{
public:
    static constexpr int kRate = 44100;

    // A short, bright tick for buttons (about 40 ms, mono).
    static AudioClipPtr Click();
    // The hiss of a pressure washer, band-limited noise with a slow flutter (mono, loops).
    static AudioClipPtr SprayNoiseLoop(float _seconds = 2.0f);
    // A bell-like two-note rise for a finished object (about 1.5 s, mono).
    static AudioClipPtr Chime();
    // A pump spinning up (_starting) or down: a noisy sweep (about 0.35 s, mono).
    static AudioClipPtr Whoosh(bool _starting);
    // A soft footstep thud; the seed picks one of many variations (about 0.15 s, mono).
    static AudioClipPtr Footstep(std::uint32_t _seed);
    // A calm four-chord tune with bass, pad and arpeggio (stereo, loops; _bars of 4/4 at
    // _tempo beats a minute, at 22.05 kHz to keep it small). _seed varies the arpeggio.
    static AudioClipPtr MusicLoop(int _bars = 8, float _tempo = 96.0f, std::uint32_t _seed = 1);
};

} // namespace engine
