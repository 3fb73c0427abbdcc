#pragma once

// The game's sounds, made in code since it ships no sound files: each call builds a fresh
// clip from a fixed recipe (the same bytes every time). Loops join seamlessly end to start. Cost:
// linear in the clip's length; build them once at start-up, not per frame.

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace jetwash
{

class SoundRecipes
{
public:
    static constexpr int kRate = 44100;

    // A short, bright tick for buttons (about 40 ms, mono).
    static engine::AudioClipPtr Click();
    // The washer's motor and pump: a 48 Hz rotor with the strong third harmonic of a
    // three-piston pump and its overtones, a slow wobble of speed and level, and a little
    // knocking from the valves (mono, loops; lengths round to whole half-seconds so that every
    // partial joins).
    static engine::AudioClipPtr WasherHumLoop(float _seconds = 2.0f);
    // The water leaving the nozzle: the wide fans' soft, dark rush (most of it from 300 Hz to
    // 3 kHz), or the straight jet's sharp, bright hiss (most of it from 3 to 9 kHz). Both fall
    // away well before 12 kHz (mono, loops).
    static engine::AudioClipPtr SprayLoop(bool _straightJet, float _seconds = 2.0f);
    // A bell-like two-note rise for a finished object (about 1.5 s, mono).
    static engine::AudioClipPtr Chime();
    // A pump spinning up (_starting) or down: a noisy sweep (about 0.35 s, mono).
    static engine::AudioClipPtr Whoosh(bool _starting);
    // A soft footstep thud; the seed picks one of many variations (about 0.15 s, mono).
    static engine::AudioClipPtr Footstep(std::uint32_t _seed);
    // A calm four-chord tune with bass, pad and arpeggio (stereo, loops; _bars of 4/4 at
    // _tempo beats a minute, at 22.05 kHz to keep it small). _seed varies the arpeggio.
    static engine::AudioClipPtr MusicLoop(int _bars = 8, float _tempo = 96.0f, std::uint32_t _seed = 1);
};

} // namespace jetwash
