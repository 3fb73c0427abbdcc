// Writes the seed corpus of the sound decoders' fuzz target: short WAV files in the encodings
// SDL reads, and Ogg Vorbis streams made by the reference encoder when it is installed, so the
// corpus is rebuilt from source and never committed as blobs.
//   fuzz_audio_seeds DIR

#include "OggEncoder.h"

#include "engine/platform/Files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Appends the low _bytes bytes of _v, lowest first: 0x1234 with 2 gives 34 12. Higher bytes are
// dropped. _bytes must not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
void PutLe(Bytes& _b, std::uint32_t _v, int _bytes)
{
    for (int i = 0; i < _bytes; ++i)
    {
        _b.push_back(static_cast<std::uint8_t>(_v >> (8 * i)));
    }
}

// Copies four characters and no terminator, which is why "fmt " needs its trailing space.
void PutTag(Bytes& _b, const char* _tag)
{
    _b.insert(_b.end(), _tag, _tag + 4);
}

// A sine of a few hundred frames in the given encoding (1 integer PCM, 3 float).
Bytes Wav(std::uint16_t _format, std::uint16_t _channels, std::uint32_t _rate, std::uint16_t _bits,
          int _frames)
{
    Bytes data;
    for (int f = 0; f < _frames; ++f)
    {
        const double value = 0.6 * std::sin(2.0 * std::numbers::pi * 440.0 * f / _rate);
        for (int c = 0; c < _channels; ++c)
        {
            // This branch writes 4 bytes a sample whatever _bits says, so format 3 must come with
            // 32 bits for the header to match the data.
            if (_format == 3)
            {
                const float sample = static_cast<float>(value);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &sample, 4);
                PutLe(data, bits, 4);
            }
            else if (_bits == 8)
            {
                // 8-bit WAV samples are unsigned with silence at 128; a peak of 0.6 keeps these
                // within 52 to 204.
                data.push_back(static_cast<std::uint8_t>(128 + std::lround(value * 127)));
            }
            else
            {
                // The largest positive sample, 32767 at 16 bits. Negative samples wrap to 32 bits
                // in the casts below, and their low bytes are still the right two's complement at
                // 16 and 24 bits.
                const double full = std::ldexp(1.0, _bits - 1) - 1.0;
                PutLe(data, static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(value * full))),
                      _bits / 8);
            }
        }
    }
    Bytes b;
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's tag and size, then the samples.
    PutLe(b, static_cast<std::uint32_t>(36 + data.size()), 4);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe(b, 16, 4);
    PutLe(b, _format, 2);
    PutLe(b, _channels, 2);
    PutLe(b, _rate, 4);
    // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
    PutLe(b, _rate * _channels * _bits / 8, 4);
    PutLe(b, static_cast<std::uint32_t>(_channels * _bits / 8), 2);
    PutLe(b, _bits, 2);
    PutTag(b, "data");
    PutLe(b, static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<float> Sine(int _frames, int _rate, double _hz)
{
    std::vector<float> s(static_cast<size_t>(_frames));
    for (int i = 0; i < _frames; ++i)
    {
        s[static_cast<size_t>(i)] =
            static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * _hz * i / _rate));
    }
    return s;
}

bool Write(const std::filesystem::path& _dir, const std::string& _name, const Bytes& _bytes)
{
    if (_bytes.empty())
    {
        return true; // no encoder: that seed is left out
    }
    const engine::FileResult result = engine::WriteFileAtomically(_dir / _name, _bytes);
    if (!result.ok)
    {
        std::fprintf(stderr, "fuzz_audio_seeds: %s\n", result.error.c_str());
    }
    return result.ok;
}

} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_audio_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = _argv[1];
    std::error_code ec;
    // The error code form does not throw, so a directory that cannot be made shows up as a failed
    // write below.
    std::filesystem::create_directories(dir, ec);

    const int frames = 200;
    // The chain stops at the first failed write and leaves the later seeds unwritten. The
    // three-channel file goes past the two channels a clip may have, so the refusal path has a
    // seed as well.
    const bool ok =
        Write(dir, "pcm8_mono.wav", Wav(1, 1, 8000, 8, frames)) &&
        Write(dir, "pcm16_stereo.wav", Wav(1, 2, 22050, 16, frames)) &&
        Write(dir, "pcm24_mono.wav", Wav(1, 1, 44100, 24, frames)) &&
        Write(dir, "pcm32_stereo.wav", Wav(1, 2, 48000, 32, frames)) &&
        Write(dir, "float_mono.wav", Wav(3, 1, 44100, 32, frames)) &&
        Write(dir, "pcm16_three.wav", Wav(1, 3, 16000, 16, frames)) &&
        Write(dir, "mono.ogg", testing_support::EncodeOggVorbis({Sine(4000, 8000, 300.0)}, 8000)) &&
        Write(dir, "stereo.ogg",
              testing_support::EncodeOggVorbis({Sine(3000, 22050, 440.0), Sine(3000, 22050, 660.0)}, 22050));
    return ok ? 0 : 1;
}
