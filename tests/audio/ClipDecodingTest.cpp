/*
 * Builds audio files in memory, field by field, and hands them to the decoders to check the
 * decoded samples and the refusal of damaged input. Wav puts a 44-byte header before sample bytes
 * made by Pcm16 or Float32, and the damaged files are mostly its output cut short or overwritten.
 * A refusal is a false result whose error quotes the clip's name. The Ogg tests encode their own
 * streams, so they are compiled only with JETWASH_HAVE_VORBISENC; without it a single skipped test
 * takes their place.
 */
#include "engine/audio/AudioClipLoader.h"

#include "Harness.h"
#include "OggEncoder.h"

#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using engine::AudioClipPtr;
using engine::ClipLoadResult;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Put32 builds on this by writing
// its low half first.
void Put16(Bytes& _b, std::uint16_t _v)
{
    _b.push_back(static_cast<std::uint8_t>(_v & 0xFF));
    _b.push_back(static_cast<std::uint8_t>(_v >> 8));
}

void Put32(Bytes& _b, std::uint32_t _v)
{
    Put16(_b, static_cast<std::uint16_t>(_v & 0xFFFF));
    Put16(_b, static_cast<std::uint16_t>(_v >> 16));
}

// Copies exactly four characters and no terminator, so _tag must hold at least four.
void PutTag(Bytes& _b, const char* _tag)
{
    _b.insert(_b.end(), _tag, _tag + 4);
}

// A canonical RIFF/WAVE file: "fmt " then "data".
Bytes Wav(std::uint16_t _format, std::uint16_t _channels, std::uint32_t _rate, std::uint16_t _bits,
          const Bytes& _data)
{
    Bytes b;
    PutTag(b, "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and this field itself: 36 more
    // header bytes plus the data. Four 16-bit samples give 36 + 8 = 44.
    Put32(b, static_cast<std::uint32_t>(36 + _data.size()));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // The length of the plain format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(b, 16);
    Put16(b, _format);
    Put16(b, _channels);
    Put32(b, _rate);
    // Bytes per second, then bytes per frame. For 8-bit stereo at 22050 Hz these are 44100 and 2.
    Put32(b, _rate * _channels * _bits / 8);
    Put16(b, static_cast<std::uint16_t>(_channels * _bits / 8));
    Put16(b, _bits);
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(_data.size()));
    b.insert(b.end(), _data.begin(), _data.end());
    return b;
}

Bytes Pcm16(const std::vector<std::int16_t>& _samples)
{
    Bytes b;
    for (std::int16_t s : _samples)
    {
        // The cast keeps the two's complement bits: -32768 becomes 0x8000, stored as 00 80.
        Put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

Bytes Float32(const std::vector<float>& _samples)
{
    Bytes b(_samples.size() * 4);
    std::memcpy(b.data(), _samples.data(), b.size()); // little-endian host
    return b;
}

// A file whose header claims far more than it holds, as a hostile or cut-off file does.
Bytes ClaimingGigabytes(Bytes _file)
{
    // The offsets fit the layout Wav writes, so _file must be at least 44 bytes long. Read low
    // byte first, 00 00 FF FF is 4294901760.
    for (const size_t at : {size_t{4}, size_t{40}}) // the RIFF size, the data chunk's size
    {
        _file[at] = 0x00;
        _file[at + 1] = 0x00;
        _file[at + 2] = 0xFF;
        _file[at + 3] = 0xFF;
    }
    return _file;
}

TEST(ClipDecodingTest, WavFormatsBecomeFloats)
{
    struct Case
    {
        const char* what;
        Bytes file;
        int channels;
        int rate;
        std::vector<float> expected; // interleaved
    };
    // 16-bit samples are divided by 32768, so 16384 gives 0.5. 8-bit WAV samples are unsigned
    // around 128: 0 gives -1, 192 gives (192 - 128) / 128 = 0.5, and 255 falls just short of 1.
    const Case cases[] = {
        {"16-bit mono",
         Wav(1, 1, 8000, 16, Pcm16({0, 16384, -16384, -32768})),
         1,
         8000,
         {0.0f, 0.5f, -0.5f, -1.0f}},
        {"8-bit stereo",
         Wav(1, 2, 22050, 8, Bytes{128, 255, 0, 192}),
         2,
         22050,
         {0.0f, 127.0f / 128.0f, -1.0f, 0.5f}},
        {"float stereo",
         Wav(3, 2, 44100, 32, Float32({0.25f, -0.75f, 1.0f, 0.0f})),
         2,
         44100,
         {0.25f, -0.75f, 1.0f, 0.0f}},
        {"data chunk claiming 4 GB gives what it holds",
         ClaimingGigabytes(Wav(1, 1, 8000, 16, Pcm16({0, 16384, -16384, -32768}))),
         1,
         8000,
         {0.0f, 0.5f, -0.5f, -1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ClipLoadResult r = engine::DecodeAudio(c.file.data(), c.file.size(), "wav");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->channels(), c.channels);
        EXPECT_EQ(r.clip->frequency(), c.rate);
        // samples() counts frames, so it is multiplied by the channels to match the interleaved
        // list. The check must stop the test on a mismatch, because the loop below indexes by the
        // expected size.
        ASSERT_EQ(r.clip->samples() * c.channels, static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            // The tolerance is half of one 8-bit step, which is 1/128.
            EXPECT_NEAR(r.clip->data()[i], c.expected[i], 1.0f / 256.0f) << "sample " << i;
        }
    }
}

TEST(ClipDecodingTest, WavWithMoreThanTwoChannelsIsMixedToStereo)
{
    // Eight samples in four channels make two frames, one at 0.25 throughout and one silent. The
    // mixing weights are left open: the first frame must be heard and must not leak into the
    // second.
    const Bytes file = Wav(1, 4, 8000, 16, Pcm16({8192, 8192, 8192, 8192, 0, 0, 0, 0}));
    const ClipLoadResult r = engine::DecodeWav(file.data(), file.size(), "quad");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->samples(), 2);
    EXPECT_GT(r.clip->Sample(0, 0), 0.0f);
    EXPECT_EQ(r.clip->Sample(1, 0), 0.0f);
}

TEST(ClipDecodingTest, BadBytesGiveAnErrorNamingTheClip)
{
    const Bytes good = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
    // 30 bytes end inside the format fields, which run from byte 20 to 36.
    Bytes truncated(good.begin(), good.begin() + 30);
    Bytes badFormat = Wav(77, 1, 8000, 16, Pcm16({1, 2}));
    Bytes noData = Wav(1, 1, 8000, 16, {});
    Bytes zeroRate = Wav(1, 1, 0, 16, Pcm16({1, 2}));
    Bytes noRiff(good.begin() + 8, good.end()); // starts at "WAVE"
    const std::string oggJunk = "OggS this is no vorbis stream at all";
    const std::string text = "just some text";

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // Each WAV case spoils one thing in an otherwise well-formed file, so it reaches its own check
    // in the decoder. The empty vector may also hand over a null pointer, with size 0.
    const Case cases[] = {
        {"truncated WAV", truncated},
        {"unknown WAV encoding", badFormat},
        {"WAV without samples", noData},
        {"WAV at 0 Hz", zeroRate},
        {"WAV without its RIFF header", noRiff},
        {"Ogg signature, no stream", Bytes(oggJunk.begin(), oggJunk.end())},
        {"neither", Bytes(text.begin(), text.end())},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ClipLoadResult r = engine::DecodeAudio(c.bytes.data(), c.bytes.size(), "broken");
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("\"broken\""), std::string::npos) << r.error;
    }
    // Null with a nonzero size, given straight to each decoder, so neither can rely on DecodeAudio
    // to have checked it.
    EXPECT_FALSE(engine::DecodeWav(nullptr, 10, "null"));
    EXPECT_FALSE(engine::DecodeOgg(nullptr, 10, "null"));
}

TEST(ClipDecodingTest, LoadsFilesByTheirBytesAndNamesThemAfterTheFile)
{
    testing_support::TempDir dir;
    const auto path = dir.path() / "button.wav";
    ASSERT_TRUE(engine::WriteFileAtomically(path, Wav(1, 1, 8000, 16, Pcm16({100, 200}))).ok);
    const ClipLoadResult r = engine::LoadAudioClip(path);
    ASSERT_TRUE(r) << r.error;
    // The extension is dropped from the name.
    EXPECT_EQ(r.clip->name(), "button");

    const ClipLoadResult missing = engine::LoadAudioClip(dir.path() / "missing.ogg");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

#ifdef JETWASH_HAVE_VORBISENC

TEST(ClipDecodingTest, OggVorbisDecodesWhatWasEncoded)
{
    constexpr int kRate = 22050;
    constexpr float kHz = 441.0f;
    // Half a second, 11025 frames. At 441 Hz a period is exactly 50 frames, so the tone covers
    // 220.5 periods, and over whole half periods the mean square of a sine is exactly half its
    // squared amplitude.
    std::vector<float> left(kRate / 2), right(kRate / 2);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * kHz * static_cast<float>(i) / kRate);
        right[i] = 0.0f;
    }
    const Bytes file = testing_support::EncodeOggVorbis({left, right}, kRate);
    ASSERT_FALSE(file.empty());

    const ClipLoadResult r = engine::DecodeAudio(file.data(), file.size(), "sine");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->frequency(), kRate);
    // The codec works in blocks, so the length may differ slightly from what went in.
    EXPECT_NEAR(r.clip->samples(), static_cast<int>(left.size()), 64);

    // Lossy, but the tone is where it was: loud on the left, near silence on the right, and
    // the left's level matches a sine of amplitude 0.5.
    double leftPower = 0.0, rightPower = 0.0, error = 0.0;
    const int frames = std::min(r.clip->samples(), static_cast<int>(left.size()));
    for (int i = 0; i < frames; ++i)
    {
        leftPower += r.clip->Sample(i, 0) * r.clip->Sample(i, 0);
        rightPower += r.clip->Sample(i, 1) * r.clip->Sample(i, 1);
        error += std::pow(r.clip->Sample(i, 0) - left[static_cast<size_t>(i)], 2);
    }
    // The root mean square of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR(std::sqrt(leftPower / frames), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_LT(std::sqrt(rightPower / frames), 0.01);
    // The squared difference relative to the signal's power. A tone turned upside down would be
    // just as loud but would score 4 here.
    EXPECT_LT(error / leftPower, 0.05); // in phase, not just as loud

    // A cut-off stream still fails cleanly or gives what it holds.
    const Bytes half(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
    const ClipLoadResult cut = engine::DecodeOgg(half.data(), half.size(), "cut");
    // Either outcome is accepted, but a decoded half must be shorter than the whole and a failure
    // must name the clip.
    if (cut)
    {
        EXPECT_LT(cut.clip->samples(), r.clip->samples());
    }
    else
    {
        EXPECT_NE(cut.error.find("\"cut\""), std::string::npos);
    }
}

// A comment header: packet type 3, "vorbis", the vendor, the comment count, each comment as
// a length and its bytes, then the framing bit.
Bytes CommentPacket(std::uint32_t _count, const std::vector<std::uint32_t>& _lengths)
{
    Bytes b{3, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(b, 4);
    PutTag(b, "test");
    Put32(b, _count);
    for (std::uint32_t length : _lengths)
    {
        Put32(b, length);
        b.insert(b.end(), std::min<std::uint32_t>(length, 8), 'x');
    }
    b.push_back(1);
    return b;
}

TEST(ClipDecodingTest, OggWithHostileCommentHeadersFailsCleanly)
{
    const std::vector<float> tone(4000, 0.25f);
    struct Case
    {
        const char* what;
        Bytes comments;
    };
    // The last two lengths are nearly 4 GB as unsigned numbers but -16 and -1 as signed ones, so a
    // signed comparison would take them for short.
    const Case cases[] = {
        // 8 bytes x this count wraps to 8 in 32 bits: a decoder that multiplies in int gets
        // room for one comment and writes the rest past it.
        {"count whose table size wraps", CommentPacket(0x20000001u, {0, 0, 0})},
        {"count beyond the packet", CommentPacket(0x7FFFFFFFu, {})},
        {"comment longer than the packet", CommentPacket(1, {0xFFFFFFF0u})},
        {"comment of length -1", CommentPacket(1, {0xFFFFFFFFu})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Tone and rate are ordinary; the comment packet is the only odd part of the stream.
        const Bytes file = testing_support::EncodeOggVorbis({tone}, 8000, &c.comments);
        ASSERT_FALSE(file.empty());
        const ClipLoadResult r = engine::DecodeOgg(file.data(), file.size(), "hostile");
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("\"hostile\""), std::string::npos) << r.error;
    }
}

#else

// Carries the name of the real test, so a build without the encoder reports a skip and not a
// silent gap.
TEST(ClipDecodingTest, OggVorbisDecodesWhatWasEncoded)
{
    GTEST_SKIP() << "no Vorbis encoder (libvorbis-dev) to make a test stream";
}

#endif

} // namespace
