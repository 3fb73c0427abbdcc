#pragma once

// Keys and ad unit ids never reach the log, the screen or a file in the clear. Where a line
// must tell two of them apart it shows a short one-way tag instead.

#include <string>
#include <string_view>

namespace engine::services
{

// "#" and eight hex digits of a 32-bit FNV-1a hash; "(empty)" for an empty id.
std::string SecretTag(std::string_view _secret);

} // namespace engine::services
