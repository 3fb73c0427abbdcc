#pragma once

// Encodes float channels into an Ogg Vorbis file in memory with the reference encoder, so
// the decoder is tested on real streams made on the spot. Empty on failure.

#include <cstdint>
#include <vector>

namespace testing_support
{

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>& _channels, int _sampleRate);

} // namespace testing_support
