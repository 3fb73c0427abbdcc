// libFuzzer target for the sound file decoders. Every input goes through the WAV decoder, the
// Ogg Vorbis decoder and the signature dispatch, and once more through the Ogg decoder with
// its pages' checksums repaired: random edits break them, and the decoder would otherwise
// drop every edited page unread. Besides crashes, leaks and hangs, it stops on broken
// promises: a failure without a reason naming the clip, or a clip that breaks what AudioClip
// guarantees (one or two channels, a rate in range, samples that are finite and in -1..1).

#include "engine/audio/AudioClipLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

[[noreturn]] void Broken(const std::string& _what)
{
    std::fprintf(stderr, "fuzz_audio_decoder: %s\n", _what.c_str());
    std::abort();
}

void Check(const engine::ClipLoadResult& _result, const char* _decoder)
{
    const std::string where = std::string(_decoder) + ": ";
    if (!_result.clip)
    {
        if (_result.error.find("\"fuzz\"") == std::string::npos)
        {
            Broken(where + "a failure that does not name the clip: " + _result.error);
        }
        return;
    }
    const engine::AudioClip& clip = *_result.clip;
    if (clip.channels() < 1 || clip.channels() > 2 || clip.samples() <= 0 ||
        clip.frequency() < engine::AudioClip::kMinFrequency ||
        clip.frequency() > engine::AudioClip::kMaxFrequency)
    {
        Broken(where + "a clip outside its limits");
    }
    const float* data = clip.data();
    const long long count = static_cast<long long>(clip.samples()) * clip.channels();
    for (long long i = 0; i < count; ++i)
    {
        if (!std::isfinite(data[i]) || std::fabs(data[i]) > 1.0f)
        {
            Broken(where + "a sample that is not finite or outside -1..1");
        }
    }
}

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection, starting from 0.
std::uint32_t OggChecksum(const std::uint8_t* _bytes, size_t _size)
{
    std::uint32_t crc = 0;
    for (size_t i = 0; i < _size; ++i)
    {
        crc ^= static_cast<std::uint32_t>(_bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
        {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Every whole page found ("OggS", 27 header bytes, the segment table, the body) gets the
// checksum of what it now holds.
std::vector<std::uint8_t> WithRepairedChecksums(const std::uint8_t* _data, size_t _size)
{
    std::vector<std::uint8_t> bytes(_data, _data + _size);
    size_t at = 0;
    while (at + 27 <= bytes.size())
    {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0)
        {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size())
        {
            break;
        }
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
        {
            length += bytes[at + 27 + s];
        }
        if (at + length > bytes.size())
        {
            break;
        }
        std::memset(bytes.data() + at + 22, 0, 4);
        const std::uint32_t crc = OggChecksum(bytes.data() + at, length);
        for (int i = 0; i < 4; ++i)
        {
            bytes[at + 22 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        at += length;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    Check(engine::DecodeWav(_data, _size, "fuzz"), "wav");
    Check(engine::DecodeOgg(_data, _size, "fuzz"), "ogg");
    Check(engine::DecodeAudio(_data, _size, "fuzz"), "dispatch");
    const std::vector<std::uint8_t> repaired = WithRepairedChecksums(_data, _size);
    Check(engine::DecodeOgg(repaired.data(), repaired.size(), "fuzz"), "ogg, checksums repaired");
    return 0;
}
