#include "engine/audio/AudioClipLoader.h"

#include "engine/platform/Files.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <vector>

namespace engine
{

namespace
{
ClipLoadResult Failure(const std::string& _name, const std::string& _why)
{
    return ClipLoadResult{nullptr, "audio clip \"" + _name + "\": " + _why};
}

std::uint32_t Read32(const std::uint8_t* _at)
{
    return static_cast<std::uint32_t>(_at[0]) | static_cast<std::uint32_t>(_at[1]) << 8 |
           static_cast<std::uint32_t>(_at[2]) << 16 | static_cast<std::uint32_t>(_at[3]) << 24;
}

void Write32(std::uint8_t* _at, std::uint32_t _value)
{
    for (int i = 0; i < 4; ++i)
    {
        _at[i] = static_cast<std::uint8_t>(_value >> (8 * i));
    }
}

// SDL allocates what a chunk's header claims before it reads the chunk, so a few bytes that
// claim gigabytes would cost gigabytes. The copy handed to SDL claims no more than the file
// holds: a RIFF size past the end (or 0, as streaming writers leave it) becomes the file's,
// and the first chunk that runs past the RIFF's end is cut to the bytes there (a cut-off file
// then gives the samples it has). _size is at least the 12 header bytes.
std::vector<std::uint8_t> ClampChunkSizes(const std::uint8_t* _data, size_t _size)
{
    std::vector<std::uint8_t> bytes(_data, _data + _size);
    const size_t declared = Read32(bytes.data() + 4);
    const size_t riffEnd = declared == 0 || declared > _size - 8 ? _size : 8 + declared;
    Write32(bytes.data() + 4, static_cast<std::uint32_t>(riffEnd - 8));
    size_t at = 12; // after "RIFF", the size and "WAVE"
    while (at + 8 <= riffEnd)
    {
        const size_t left = riffEnd - at - 8;
        const std::uint32_t length = Read32(bytes.data() + at + 4);
        if (length > left)
        {
            Write32(bytes.data() + at + 4, static_cast<std::uint32_t>(left));
            break;
        }
        at += 8 + length + (length & 1u);
    }
    return bytes;
}
} // namespace

ClipLoadResult DecodeWav(const std::uint8_t* _data, size_t _size, const std::string& _name)
{
    if (!_data || _size == 0 || _size > static_cast<size_t>(INT_MAX))
    {
        return Failure(_name, "no WAV data");
    }
    if (_size < 12 || std::memcmp(_data, "RIFF", 4) != 0 || std::memcmp(_data + 8, "WAVE", 4) != 0)
    {
        return Failure(_name, "not a WAV file (no RIFF/WAVE header)");
    }
    const std::vector<std::uint8_t> clamped = ClampChunkSizes(_data, _size);
    SDL_RWops* stream = SDL_RWFromConstMem(clamped.data(), static_cast<int>(clamped.size()));
    if (!stream)
    {
        return Failure(_name, SDL_GetError());
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length))
    {
        return Failure(_name, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    }

    const int channels = spec.channels > 2 ? 2 : spec.channels;
    SDL_AudioCVT convert;
    if (channels < 1 || SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                          channels, spec.freq) < 0)
    {
        SDL_FreeWAV(buffer);
        return Failure(_name, std::string("unsupported WAV format (") + SDL_GetError() + ")");
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(convert.len_mult));
    if (length > 0)
    {
        std::memcpy(work.data(), buffer, length);
    }
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
    {
        return Failure(_name, std::string("could not convert the WAV samples (") + SDL_GetError() + ")");
    }
    const size_t bytes = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    if (!samples.empty())
    {
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    }
    // A trailing partial frame is dropped rather than refused.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));

    std::string error;
    AudioClipPtr clip = AudioClip::Create(_name, std::move(samples), channels, spec.freq, &error);
    return clip ? ClipLoadResult{clip, {}} : ClipLoadResult{nullptr, error};
}

ClipLoadResult DecodeAudio(const std::uint8_t* _data, size_t _size, const std::string& _name)
{
    if (_data && _size >= 4 && std::memcmp(_data, "RIFF", 4) == 0)
    {
        return DecodeWav(_data, _size, _name);
    }
    if (_data && _size >= 4 && std::memcmp(_data, "OggS", 4) == 0)
    {
        return DecodeOgg(_data, _size, _name);
    }
    return Failure(_name, "neither a WAV nor an Ogg Vorbis file");
}

ClipLoadResult LoadAudioClip(const std::filesystem::path& _path)
{
    const std::string name = _path.stem().string();
    const std::optional<Bytes> bytes = ReadFileBytes(_path);
    if (!bytes)
    {
        return Failure(name, "cannot read " + _path.string());
    }
    return DecodeAudio(bytes->data(), bytes->size(), name);
}

} // namespace engine
