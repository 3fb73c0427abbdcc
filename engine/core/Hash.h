#pragma once

// FNV-1a: a quick, steady fingerprint of bytes, the same on every platform and run. Not a
// defence against forgery. A hash can be fed in pieces: pass the previous result as _basis.
// Cost: one multiply per byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine
{

inline constexpr std::uint32_t kFnv32Basis = 2166136261u;
inline constexpr std::uint64_t kFnv64Basis = 14695981039346656037ull;

inline std::uint32_t Fnv1a32(const void* _data, size_t _size, std::uint32_t _basis = kFnv32Basis)
{
    const auto* bytes = static_cast<const unsigned char*>(_data);
    for (size_t i = 0; i < _size; ++i)
    {
        _basis = (_basis ^ bytes[i]) * 16777619u;
    }
    return _basis;
}
inline std::uint32_t Fnv1a32(std::string_view _text)
{
    return Fnv1a32(_text.data(), _text.size());
}

inline std::uint64_t Fnv1a64(const void* _data, size_t _size, std::uint64_t _basis = kFnv64Basis)
{
    const auto* bytes = static_cast<const unsigned char*>(_data);
    for (size_t i = 0; i < _size; ++i)
    {
        _basis = (_basis ^ bytes[i]) * 1099511628211ull;
    }
    return _basis;
}

} // namespace engine
