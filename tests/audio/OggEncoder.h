#pragma once

// Encodes float channels into an Ogg Vorbis file in memory with the reference encoder, so
// the decoder is tested on real streams made on the spot. Empty on failure. A comment packet
// given replaces the encoder's own, in pages with valid checksums (hostile headers).

#include <cstdint>
#include <vector>

namespace testing_support
{

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>& _channels, int _sampleRate,
                                          const std::vector<std::uint8_t>* _commentPacket = nullptr);

} // namespace testing_support
