/*
 * Hashes a string to a fixed-width tag, with a fixed word for the empty one.
 */
#include "engine/services/Secrets.h"

#include "engine/core/Hash.h"

#include <cstdint>
#include <cstdio>

namespace engine::services
{

std::string SecretTag(std::string_view _secret)
{
    if (_secret.empty())
    {
        return "(empty)";
    }
    const std::uint32_t hash = Fnv1a32(_secret);
    // The tag and its terminator take ten bytes.
    char text[12];
    std::snprintf(text, sizeof text, "#%08x", hash);
    return text;
}

} // namespace engine::services
