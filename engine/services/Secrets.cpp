/*
 * Reduces a string to a fixed-length tag; equal strings give equal tags.
 */
#include "engine/services/Secrets.h"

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
    std::uint32_t hash = 2166136261u;
    for (const char c : _secret)
    {
        // The cast keeps bytes above 127 from sign-extending into the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char text[12];
    std::snprintf(text, sizeof text, "#%08x", hash);
    return text;
}

} // namespace engine::services
