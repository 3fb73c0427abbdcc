#pragma once

// Sound files into clips: WAV (any format SDL reads: PCM 8/16/24/32-bit, float, ADPCM) and
// Ogg Vorbis. Samples become floats at the file's own rate; more than two channels are mixed
// down (WAV) or cut to the first two (Ogg). Bad or foreign bytes give an error that names the
// clip, never a crash. Decoding costs time linear in the sound's length; call it at load, not
// per frame.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine
{

struct ClipLoadResult
{
    AudioClipPtr clip;
    std::string error; // set when clip is null

    explicit operator bool() const { return clip != nullptr; }
};

ClipLoadResult DecodeWav(const std::uint8_t* _data, size_t _size, const std::string& _name);
ClipLoadResult DecodeOgg(const std::uint8_t* _data, size_t _size, const std::string& _name);
// By the bytes' signature ("RIFF" or "OggS").
ClipLoadResult DecodeAudio(const std::uint8_t* _data, size_t _size, const std::string& _name);
// The file's stem names the clip.
ClipLoadResult LoadAudioClip(const std::filesystem::path& _path);

} // namespace engine
