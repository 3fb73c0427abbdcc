#pragma once

// Reads the shop's categories and packages from shop.json and checks what the shop relies on:
// exactly one category per ShopCategoryEnum value, in their order; up to 50 packages each with
// a heading within kNameText; coins from 0 to a million, or -1 for a ticket package, which then
// grants 1 to a million tickets.

#include "engine/json/JsonReader.h"
#include "game/content/ShopData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jetwash
{

struct ShopCatalogue
{
    std::optional<std::vector<ShopCategories>> categories;
    std::string error; // "file:line: field: problem" when categories is empty
};

ShopCatalogue LoadShopCatalogue(const std::filesystem::path& _file);
std::vector<ShopCategories> ReadShopCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader);

} // namespace jetwash
