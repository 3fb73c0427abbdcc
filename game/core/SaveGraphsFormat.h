#pragma once

// What the save files carry and how big they may be, shared by the graph mapping and the
// direct codec so that the two cannot drift apart.

#include <cstddef>
#include <string_view>

namespace jetwash::save_names
{

inline constexpr std::string_view kLibrary = "Jetwash, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kGunListName =
    "System.Collections.Generic.List`1[[PurchasedGunData, Jetwash, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Saves are small for any real player; anything bigger is not ours.
inline constexpr size_t kMaxRecords = 1u << 16;
inline constexpr size_t kMaxValues = 1u << 20; // also the items all lists may hold in all
inline constexpr size_t kMaxNameLength = 512;

} // namespace jetwash::save_names
