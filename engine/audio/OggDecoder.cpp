#include "engine/audio/AudioClipLoader.h"

#include <climits>
#include <vector>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine
{

namespace
{
// Longer than any sound the game ships; refuses a stream that claims to go on for ever.
constexpr long long kMaxSeconds = 15 * 60;
} // namespace

ClipLoadResult DecodeOgg(const std::uint8_t* _data, size_t _size, const std::string& _name)
{
    const auto fail = [&_name](const std::string& _why)
    {
        return ClipLoadResult{nullptr, "audio clip \"" + _name + "\": " + _why};
    };
    if (!_data || _size == 0 || _size > static_cast<size_t>(INT_MAX))
    {
        return fail("no Ogg data");
    }
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(_data, static_cast<int>(_size), &error, nullptr);
    if (!vorbis)
    {
        return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels > 2 ? 2 : info.channels;
    const long long rate = static_cast<long long>(info.sample_rate);
    if (channels < 1 || rate <= 0)
    {
        stb_vorbis_close(vorbis);
        return fail("Ogg stream without channels or sample rate");
    }
    const long long maxFrames = kMaxSeconds * rate;

    std::vector<float> samples;
    std::vector<float> block(static_cast<size_t>(4096 * channels));
    long long frames = 0;
    for (;;)
    {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, block.data(),
                                                                 static_cast<int>(block.size()));
        if (got <= 0)
        {
            break;
        }
        frames += got;
        if (frames > maxFrames)
        {
            stb_vorbis_close(vorbis);
            return fail("Ogg stream longer than " + std::to_string(kMaxSeconds) + " seconds");
        }
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<long>(got) * channels);
    }
    stb_vorbis_close(vorbis);

    if (samples.empty())
    {
        return fail("Ogg stream holds no audio");
    }
    std::string why;
    AudioClipPtr clip = AudioClip::Create(_name, std::move(samples), channels, static_cast<int>(rate), &why);
    return clip ? ClipLoadResult{clip, {}} : ClipLoadResult{nullptr, why};
}

} // namespace engine
