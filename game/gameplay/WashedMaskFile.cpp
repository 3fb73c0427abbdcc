/*
 * Turns washed masks into the bytes of one file and back. Encoding packs each usable mask both as
 * runs and as bits, keeps the shorter, and wraps it with a length and a checksum. Decoding walks
 * the entries by their lengths, collecting the sound ones and a line for each problem, but leaves
 * the payloads packed. ExpandWashedMask unpacks one later, when the caller knows it wants that
 * mask.
 */
#include "game/gameplay/WashedMaskFile.h"

#include "engine/core/Hash.h"

#include <cstring>

namespace jetwash
{

namespace
{
constexpr std::uint8_t kMagic[4] = {'J', 'W', 'M', 'K'};
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kRuns = 0;
constexpr std::uint8_t kBits = 1;
// Nine bytes: four of magic, one of version and four of entry count.
constexpr size_t kHeaderBytes = sizeof(kMagic) + 1 + 4;
constexpr size_t kBodyFixedBytes = 1 + 2 + 2 + 1; // name length, width, height, encoding

// Tells a damaged entry from a sound one; not a defence against forgery.
std::uint32_t Checksum(const std::uint8_t* _data, size_t _size)
{
    return engine::Fnv1a32(_data, _size);
}

void PutU16(engine::Bytes& _out, std::uint32_t _value)
{
    _out.push_back(static_cast<std::uint8_t>(_value));
    _out.push_back(static_cast<std::uint8_t>(_value >> 8));
}

void PutU32(engine::Bytes& _out, std::uint32_t _value)
{
    PutU16(_out, _value & 0xffffu);
    PutU16(_out, _value >> 16);
}

// Seven bits a byte, lowest first, with the top bit set on each byte but the last: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void PutVarint(engine::Bytes& _out, std::uint32_t _value)
{
    while (_value >= 0x80u)
    {
        _out.push_back(static_cast<std::uint8_t>(_value | 0x80u));
        _value >>= 7;
    }
    _out.push_back(static_cast<std::uint8_t>(_value));
}

// Does no bounds check; the caller must know that two bytes are there, or four for GetU32.
std::uint32_t GetU16(const std::uint8_t* _at)
{
    return static_cast<std::uint32_t>(_at[0]) | static_cast<std::uint32_t>(_at[1]) << 8;
}

std::uint32_t GetU32(const std::uint8_t* _at)
{
    return GetU16(_at) | GetU16(_at + 2) << 16;
}

// Writes only the run lengths, as the values alternate: flags 0 0 1 1 1 0 give 2, 3, 1. Any
// non-zero flag counts as clean.
engine::Bytes EncodeRuns(const std::vector<std::uint8_t>& _clean)
{
    engine::Bytes out;
    std::uint8_t current = 0; // runs start with dirt
    std::uint32_t run = 0;
    for (const std::uint8_t flag : _clean)
    {
        const std::uint8_t value = flag != 0 ? 1 : 0;
        if (value != current)
        {
            // When the first texel is clean this writes a run of 0, which keeps the reader's
            // alternation in step.
            PutVarint(out, run);
            current = value;
            run = 0;
        }
        ++run;
    }
    // The loop writes a run only when the value changes, so the last one is still pending here.
    PutVarint(out, run);
    return out;
}

// Texel i goes to bit i % 8 of byte i / 8, lowest bit first: texel 10 is bit 2 of byte 1. The size
// is rounded up, so 10 texels take 2 bytes.
engine::Bytes EncodeBits(const std::vector<std::uint8_t>& _clean)
{
    engine::Bytes out((_clean.size() + 7) / 8, 0);
    for (size_t i = 0; i < _clean.size(); ++i)
    {
        if (_clean[i] != 0)
        {
            out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (1u << (i % 8)));
        }
    }
    return out;
}

// The upper limit also keeps each side within the 16 bits the file gives it.
bool SizeIsUsable(int _width, int _height)
{
    return _width >= 1 && _height >= 1 && _width <= kMaxWashedMaskSide && _height <= kMaxWashedMaskSide;
}

// The runs must fill the mask exactly; too few, too many or a broken number gives no result. An
// empty payload fails too, as it fills nothing.
std::optional<std::vector<std::uint8_t>> ExpandRuns(const engine::Bytes& _payload, size_t _texels)
{
    std::vector<std::uint8_t> clean(_texels, 0);
    size_t at = 0;
    size_t filled = 0;
    std::uint8_t current = 0;
    bool first = true;
    while (at < _payload.size())
    {
        std::uint64_t run = 0;
        int shift = 0;
        bool ended = false;
        // At most five bytes a number, with shifts 0 to 28. They can carry 35 bits, hence the
        // 64-bit run, which the check below compares before it is narrowed.
        while (at < _payload.size() && shift <= 28)
        {
            const std::uint8_t byte = _payload[at++];
            run |= static_cast<std::uint64_t>(byte & 0x7fu) << shift;
            shift += 7;
            if ((byte & 0x80u) == 0)
            {
                ended = true;
                break;
            }
        }
        // Only the first run (dirt) may be empty; an endless or oversized run is damage.
        if (!ended || run > _texels - filled || (run == 0 && !first))
        {
            return std::nullopt;
        }
        std::memset(clean.data() + filled, current, static_cast<size_t>(run));
        filled += static_cast<size_t>(run);
        current = current == 0 ? 1 : 0;
        first = false;
    }
    if (filled != _texels)
    {
        return std::nullopt;
    }
    return clean;
}

std::optional<std::vector<std::uint8_t>> ExpandBits(const engine::Bytes& _payload, size_t _texels)
{
    // The exact length is required, so the loop below cannot read past the payload. Spare bits in
    // the last byte are ignored.
    if (_payload.size() != (_texels + 7) / 8)
    {
        return std::nullopt;
    }
    std::vector<std::uint8_t> clean(_texels, 0);
    for (size_t i = 0; i < _texels; ++i)
    {
        clean[i] = (static_cast<unsigned>(_payload[i / 8]) >> (i % 8)) & 1u;
    }
    return clean;
}
} // namespace

engine::Bytes EncodeWashedMasks(const std::vector<WashedMask>& _masks)
{
    engine::Bytes out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kVersion);
    // The count is not known until unusable masks have been skipped, so a zero holds its place and
    // is overwritten at the end.
    const size_t countAt = out.size();
    PutU32(out, 0);
    std::uint32_t written = 0;
    for (const WashedMask& mask : _masks)
    {
        const size_t texels = static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
        if (mask.name.empty() || mask.name.size() > 255 || !SizeIsUsable(mask.width, mask.height) ||
            mask.clean.size() != texels)
        {
            continue; // nothing a reader could match
        }
        engine::Bytes runs = EncodeRuns(mask.clean);
        engine::Bytes bits = EncodeBits(mask.clean);
        // A tie goes to runs. A mask washed in fine speckles makes many short runs and ends up as
        // bits.
        const bool useRuns = runs.size() <= bits.size();
        const engine::Bytes& payload = useRuns ? runs : bits;

        engine::Bytes body;
        body.reserve(kBodyFixedBytes + mask.name.size() + payload.size());
        body.push_back(static_cast<std::uint8_t>(mask.name.size()));
        body.insert(body.end(), mask.name.begin(), mask.name.end());
        PutU16(body, static_cast<std::uint32_t>(mask.width));
        PutU16(body, static_cast<std::uint32_t>(mask.height));
        body.push_back(useRuns ? kRuns : kBits);
        body.insert(body.end(), payload.begin(), payload.end());

        // The length covers the body only, not itself or the checksum after it, and the reader
        // steps over an entry by the same sum.
        PutU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        PutU32(out, Checksum(body.data(), body.size()));
        ++written;
    }
    for (size_t i = 0; i < 4; ++i)
    {
        out[countAt + i] = static_cast<std::uint8_t>(written >> (8 * i));
    }
    return out;
}

DecodedWashedMasks DecodeWashedMasks(const engine::Bytes& _bytes)
{
    DecodedWashedMasks decoded;
    if (_bytes.size() < kHeaderBytes || std::memcmp(_bytes.data(), kMagic, sizeof(kMagic)) != 0)
    {
        decoded.problems.push_back("not a washed-masks file");
        return decoded;
    }
    if (_bytes[sizeof(kMagic)] != kVersion)
    {
        decoded.problems.push_back("version " + std::to_string(_bytes[sizeof(kMagic)]) + " is not known");
        return decoded;
    }
    // The count only bounds the loop and reserves no memory; a count that is too high ends at the
    // first entry that does not fit.
    const std::uint32_t count = GetU32(_bytes.data() + sizeof(kMagic) + 1);
    size_t at = kHeaderBytes;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::string which = "entry " + std::to_string(i);
        const size_t left = _bytes.size() - at;
        // The order matters: each test makes the next one's read or unsigned subtraction valid.
        // With 20 bytes left, a body of 12 just fits: 4 for the length, 12, and 4 for the
        // checksum. On failure the next entry's start is unknown, so decoding stops but keeps what
        // it has.
        if (left < 4 || GetU32(_bytes.data() + at) > left - 4 || left - 4 - GetU32(_bytes.data() + at) < 4)
        {
            decoded.problems.push_back(which + " and after: cut short");
            return decoded;
        }
        const size_t bodyLength = GetU32(_bytes.data() + at);
        const std::uint8_t* body = _bytes.data() + at + 4;
        const std::uint32_t stored = GetU32(body + bodyLength);
        // Moves past the entry before it is judged, so each continue below lands on the next one.
        at += 4 + bodyLength + 4;
        if (stored != Checksum(body, bodyLength))
        {
            decoded.problems.push_back(which + ": damaged (its checksum does not match)");
            continue;
        }
        // An empty body has no length byte to read; it counts as a nameless entry and is rejected
        // below.
        const size_t nameLength = bodyLength > 0 ? body[0] : 0;
        if (bodyLength < kBodyFixedBytes + nameLength || nameLength == 0)
        {
            decoded.problems.push_back(which + ": malformed");
            continue;
        }
        WashedMaskEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(body + 1), nameLength);
        const std::uint8_t* fixed = body + 1 + nameLength;
        entry.width = static_cast<int>(GetU16(fixed));
        entry.height = static_cast<int>(GetU16(fixed + 2));
        entry.encoding = fixed[4];
        if (!SizeIsUsable(entry.width, entry.height) || (entry.encoding != kRuns && entry.encoding != kBits))
        {
            decoded.problems.push_back(which + " (" + entry.name + "): malformed");
            continue;
        }
        entry.payload.assign(fixed + 5, body + bodyLength);
        decoded.entries.push_back(std::move(entry));
    }
    // Entries already read are kept; the extra bytes only add a problem line.
    if (at != _bytes.size())
    {
        decoded.problems.push_back("bytes after the last entry ignored");
    }
    return decoded;
}

std::optional<std::vector<std::uint8_t>> ExpandWashedMask(const WashedMaskEntry& _entry)
{
    // Checked again because an entry need not come from the decoder, and the size decides how much
    // is allocated.
    if (!SizeIsUsable(_entry.width, _entry.height))
    {
        return std::nullopt;
    }
    const size_t texels = static_cast<size_t>(_entry.width) * static_cast<size_t>(_entry.height);
    return _entry.encoding == kRuns ? ExpandRuns(_entry.payload, texels) : ExpandBits(_entry.payload, texels);
}

} // namespace jetwash
