#pragma once

// Reads the gun catalogue from guns.json and checks what the game relies on: every gun has a
// skin, ratings 0 to 5, stain levels 1 to 4, prices not negative, gun 0 free and unlocked.

#include "game/content/ContentReader.h"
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
std::vector<GunData> ReadGunCatalogue(const ContentNode& _root, ContentReader& _reader);

} // namespace jetwash
