#pragma once

// Builds MS-NRBF bytes by hand for tests: each call appends one field the way the format
// stores it, so an expected file reads like its record layout.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support
{

class NrbfBytes
{
public:
    NrbfBytes& U8(std::uint8_t _value)
    {
        bytes.push_back(_value);
        return *this;
    }
    NrbfBytes& I32(std::int32_t _value)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(_value) >> (8 * i)));
        }
        return *this;
    }
    NrbfBytes& F32(float _value)
    {
        std::int32_t bits = 0;
        std::memcpy(&bits, &_value, 4);
        return I32(bits);
    }
    // A length-prefixed string (lengths under 128 only; tests need no more).
    NrbfBytes& Str(const std::string& _text)
    {
        U8(static_cast<std::uint8_t>(_text.size()));
        bytes.insert(bytes.end(), _text.begin(), _text.end());
        return *this;
    }
    // The header BinaryFormatter writes: root id 1.
    NrbfBytes& Header(std::int32_t _rootId = 1) { return U8(0).I32(_rootId).I32(-1).I32(1).I32(0); }
    NrbfBytes& Library(std::int32_t _id, const std::string& _name) { return U8(12).I32(_id).Str(_name); }
    NrbfBytes& End() { return U8(11); }
    NrbfBytes& Append(const std::vector<std::uint8_t>& _more)
    {
        bytes.insert(bytes.end(), _more.begin(), _more.end());
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace testing_support
