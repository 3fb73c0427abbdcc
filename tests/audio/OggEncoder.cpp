/*
 * Turns float channels into Ogg Vorbis bytes in one call: set up the encoder, write three header
 * packets, feed the samples in blocks, then signal the end and flush. Samples go into libvorbis,
 * which yields blocks and then packets; libogg gathers the packets into pages, and Append copies
 * each page to the output. All state is local, so calls share nothing. A build without
 * JETWASH_HAVE_VORBISENC gets a stub that returns an empty vector, the same answer as a failed
 * setup.
 */
#include "OggEncoder.h"

#ifdef JETWASH_HAVE_VORBISENC

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace testing_support
{

namespace
{
// The page only points into libogg's buffers, which the next call on the stream may reuse, so both
// parts are copied at once.
void Append(std::vector<std::uint8_t>& _out, const ogg_page& _page)
{
    _out.insert(_out.end(), _page.header, _page.header + _page.header_len);
    _out.insert(_out.end(), _page.body, _page.body + _page.body_len);
}
} // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>& _channels, int _sampleRate,
                                          const std::vector<std::uint8_t>* _commentPacket)
{
    std::vector<std::uint8_t> out;
    const int channels = static_cast<int>(_channels.size());
    if (channels < 1)
    {
        return out;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, _sampleRate, 0.6f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    std::vector<std::uint8_t> replaced;
    if (_commentPacket)
    {
        // ogg_packet wants a non-const pointer, so the caller's const bytes are copied first.
        replaced = *_commentPacket;
        commentHeader.packet = replaced.data();
        commentHeader.bytes = static_cast<long>(replaced.size());
    }
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flush rather than pageout ends the header pages here, because Vorbis in Ogg requires the
    // first audio packet to start a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        Append(out, page);
    }

    const auto drain = [&]
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    Append(out, page);
                }
            }
        }
    };
    const size_t frames = _channels[0].size();
    constexpr size_t kBlock = 1024;
    // Channel 0 sets the length, so the other channels must hold at least as many samples. 2500
    // frames go in as 1024, 1024 and 452.
    for (size_t at = 0; at < frames; at += kBlock)
    {
        const size_t n = std::min(kBlock, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (int c = 0; c < channels; ++c)
        {
            for (size_t i = 0; i < n; ++i)
            {
                buffer[c][i] = _channels[static_cast<size_t>(c)][at + i];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Without this the encoder keeps back its last samples and the final packet lacks its end
    // mark.
    vorbis_analysis_wrote(&dsp, 0); // end of stream
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        Append(out, page);
    }

    // The block and dsp state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace testing_support

#else

namespace testing_support
{
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>&, int,
                                          const std::vector<std::uint8_t>*)
{
    return {};
}
} // namespace testing_support

#endif
