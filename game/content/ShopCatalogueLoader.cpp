/*
 * Turns the shop's JSON file into category records, or into one error text if parsing or a check
 * fails. The reader remembers a failure, and the loops test it and stop early, so a list may come
 * back half filled; LoadShopCatalogue discards such a list and passes on the reader's error.
 */
#include "game/content/ShopCatalogueLoader.h"

#include "game/content/TextLimits.h"

namespace jetwash
{

namespace
{
constexpr size_t kMaxPackages = 50;
constexpr int kMaxAmount = 1'000'000;

// The order must match ShopCategoryEnum, because a name's index here is compared with its position
// in the file and that position is cast to the enum.
const std::vector<std::string>& CategoryNames()
{
    static const std::vector<std::string> names = {"all", "cash", "gem"};
    return names;
}

// Gives back a default or partly filled package on failure, so the result counts only while the
// reader has not failed. Leaving out isMultipleReward means false.
ShopPackage ReadPackage(const engine::JsonNode& _node, const std::string& _path, engine::JsonReader& _reader)
{
    ShopPackage package;
    if (!_reader.Object(
            _node, _path,
            {"pkgHeadingName", "iapPkgCoinsQuantity", "iapPkgTicketsQuantity", "isMultipleReward"}))
    {
        return package;
    }
    package.pkgHeadingName = _reader.Text(_node, _path, "pkgHeadingName", kNameText);
    // -1 is the one way to say "tickets", so a typo in the sign cannot turn coins into tickets.
    package.iapPkgCoinsQuantity = _reader.Int(_node, _path, "iapPkgCoinsQuantity", -1, kMaxAmount);
    // Needs the coins read first, since isTicketPackage looks at them: -1 coins demands at least 1
    // ticket, 500 coins allows 0.
    const int minTickets = package.isTicketPackage() ? 1 : 0;
    package.iapPkgTicketsQuantity =
        _reader.IntOr(_node, _path, "iapPkgTicketsQuantity", minTickets, kMaxAmount, 0);
    // A missing key falls back to 0 tickets, so its absence is checked separately for ticket
    // packages.
    if (!_reader.failed() && package.isTicketPackage() && !_node.Member("iapPkgTicketsQuantity"))
    {
        _reader.Fail(_node, engine::JsonReader::Join(_path, "iapPkgTicketsQuantity"),
                     "a ticket package (iapPkgCoinsQuantity -1) needs its number of tickets");
    }
    package.isMultipleReward =
        _node.Member("isMultipleReward") && _reader.Bool(_node, _path, "isMultipleReward");
    return package;
}
} // namespace

// Callers must check the reader before using the list, which can be incomplete after a failure.
std::vector<ShopCategories> ReadShopCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader)
{
    std::vector<ShopCategories> categories;
    if (!_reader.Object(_root, "", {"categories"}))
    {
        return categories;
    }
    // Minimum and maximum are the same, so exactly three categories pass; with the order check
    // below, none can be repeated or left out.
    const std::vector<engine::JsonNode>& list =
        _reader.Array(_root, "", "categories", kShopCategoryCount, kShopCategoryCount);
    for (size_t k = 0; k < list.size() && !_reader.failed(); ++k)
    {
        const std::string path = engine::JsonReader::Index("categories", k);
        const engine::JsonNode& node = list[k];
        if (!_reader.Object(node, path, {"storeCategoryEnum", "shopPackages"}))
        {
            break;
        }
        ShopCategories category;
        const int value = _reader.Choice(node, path, "storeCategoryEnum", CategoryNames());
        // For example, "gem" in second place gives 2 against k = 1 and fails.
        if (!_reader.failed() && value != static_cast<int>(k))
        {
            // Category k fills button, panel and strip k, so the list keeps the buttons' order.
            _reader.Fail(
                *node.Member("storeCategoryEnum"), engine::JsonReader::Join(path, "storeCategoryEnum"),
                "expected \"" + CategoryNames()[k] + "\" here (categories go in the order all, cash, gem)");
        }
        category.storeCategoryEnum = static_cast<ShopCategoryEnum>(static_cast<int>(k));
        const std::vector<engine::JsonNode>& packages =
            _reader.Array(node, path, "shopPackages", 0, kMaxPackages);
        for (size_t i = 0; i < packages.size() && !_reader.failed(); ++i)
        {
            category.shopPackages.push_back(ReadPackage(
                packages[i], engine::JsonReader::Index(engine::JsonReader::Join(path, "shopPackages"), i),
                _reader));
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

ShopCatalogue LoadShopCatalogue(const std::filesystem::path& _file)
{
    engine::ParsedJson parsed = engine::ParseJsonFile(_file);
    // Without a root there is nothing to check, so the parser's own error is returned.
    if (!parsed.root)
    {
        return {std::nullopt, parsed.error};
    }
    engine::JsonReader reader(_file.string());
    std::vector<ShopCategories> categories = ReadShopCatalogue(*parsed.root, reader);
    if (reader.failed())
    {
        return {std::nullopt, reader.error()};
    }
    return {std::move(categories), {}};
}

} // namespace jetwash
