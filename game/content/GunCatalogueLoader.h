#pragma once

// Reads the gun catalogue from guns.json and checks what the game relies on: 1 to 100 guns of
// 1 to 20 skins, ratings 0 to 5, stain levels 1 to 4, prices 0 to a million (so that sums and
// multiples of them stay within an int), gun 0 free and unlocked, names within kNameText
// (TextLimits.h).

#include "engine/json/JsonReader.h"
#include "game/core/GunData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace jetwash
{

struct GunCatalogue
{
    std::vector<GunData> guns;
    std::string error; // "file:line: field: problem"; empty when the catalogue is good
};

GunCatalogue LoadGunCatalogue(const std::filesystem::path& _file);
// The catalogue in a parsed file; problems go to _reader.
std::vector<GunData> ReadGunCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader);

} // namespace jetwash
