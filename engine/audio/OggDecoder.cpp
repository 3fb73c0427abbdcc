#include "engine/audio/AudioClipLoader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace engine
{

namespace
{
// Longer than any sound the game ships; refuses a stream that claims to go on for ever.
constexpr long long kMaxSeconds = 15 * 60;
constexpr int kBlockFrames = 4096;

// The bytes being decoded, read front to back. The reference decoder (libvorbisfile) reads
// them through these callbacks; without a seek callback it decodes the stream in order and
// never scans ahead, which is all a clip needs.
struct Source
{
    const std::uint8_t* data;
    size_t size;
    size_t position = 0;
};

size_t Read(void* _out, size_t _size, size_t _count, void* _source)
{
    auto& source = *static_cast<Source*>(_source);
    if (_size == 0)
    {
        return 0;
    }
    const size_t left = source.size - source.position;
    const size_t items = std::min(_count, left / _size);
    std::memcpy(_out, source.data + source.position, items * _size);
    source.position += items * _size;
    return items;
}

// Closes the decoder on every way out.
class VorbisFile
{
public:
    VorbisFile() = default;
    ~VorbisFile()
    {
        if (open)
        {
            ov_clear(&file);
        }
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    int Open(Source& _source)
    {
        const ov_callbacks callbacks{&Read, nullptr, nullptr, nullptr};
        const int result = ov_open_callbacks(&_source, &file, nullptr, 0, callbacks);
        open = result == 0; // on failure the decoder has already let go of everything
        return result;
    }
    OggVorbis_File* get() { return &file; }

private:
    OggVorbis_File file{};
    bool open = false;
};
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
    Source source{_data, _size};
    VorbisFile vorbis;
    if (const int error = vorbis.Open(source); error != 0)
    {
        return fail("not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    }
    const vorbis_info* info = ov_info(vorbis.get(), -1);
    if (!info || info->channels < 1 || info->rate <= 0)
    {
        return fail("Ogg stream without channels or sample rate");
    }
    const int streamChannels = info->channels;
    const long rate = info->rate;
    // Refused before decoding: a clip could not be made of it, and a made-up rate would make
    // the length limit below meaningless.
    if (rate < AudioClip::kMinFrequency || rate > AudioClip::kMaxFrequency)
    {
        return fail("Ogg stream at " + std::to_string(rate) + " Hz is out of range");
    }
    const int channels = std::min(streamChannels, 2);
    const long long maxFrames = kMaxSeconds * rate;

    std::vector<float> samples;
    long long frames = 0;
    for (;;)
    {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(vorbis.get(), &pcm, kBlockFrames, &link);
        if (got == OV_HOLE)
        {
            continue; // a gap in the data; decoding goes on after it
        }
        if (got <= 0)
        {
            break; // the end, or damage the decoder cannot step over: keep what came before
        }
        // A chained stream may change its layout in a later part; the clip ends there.
        const vorbis_info* now = ov_info(vorbis.get(), -1);
        if (!now || now->channels != streamChannels || now->rate != rate)
        {
            break;
        }
        frames += got;
        if (frames > maxFrames)
        {
            return fail("Ogg stream longer than " + std::to_string(kMaxSeconds) + " seconds");
        }
        const size_t start = samples.size();
        samples.resize(start + static_cast<size_t>(got) * static_cast<size_t>(channels));
        for (long f = 0; f < got; ++f)
        {
            for (int c = 0; c < channels; ++c)
            {
                samples[start + static_cast<size_t>(f) * static_cast<size_t>(channels) +
                        static_cast<size_t>(c)] = pcm[c][f];
            }
        }
    }

    if (samples.empty())
    {
        return fail("Ogg stream holds no audio");
    }
    std::string why;
    AudioClipPtr clip = AudioClip::Create(_name, std::move(samples), channels, static_cast<int>(rate), &why);
    return clip ? ClipLoadResult{clip, {}} : ClipLoadResult{nullptr, why};
}

} // namespace engine
