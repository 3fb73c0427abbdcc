/*
 * Loads the shipped shop file and a series of small written ones through LoadShopCatalogue,
 * checking the categories or the error that comes back. A result holds either categories or an
 * error text that starts with the file, the line and the path of the offending field. The shipped
 * file is held to its order of categories, the written ones to the rules for a single package.
 */
#include "game/content/ShopCatalogueLoader.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace jetwash;

namespace
{

TEST(ShopCatalogueTest, TheShippedShopHasItsThreeCategories)
{
    const ShopCatalogue shop = LoadShopCatalogue(std::filesystem::path(JETWASH_CONTENT_DIR) / "shop.json");
    ASSERT_TRUE(shop.categories) << shop.error;
    ASSERT_EQ(shop.categories->size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        // A category's position has to equal its enum value, so code may use either as an index.
        EXPECT_EQ(static_cast<size_t>((*shop.categories)[k].storeCategoryEnum), k);
        EXPECT_FALSE((*shop.categories)[k].shopPackages.empty());
    }
    for (const ShopPackage& package : (*shop.categories)[2].shopPackages)
    {
        EXPECT_TRUE(package.isTicketPackage()) << package.pkgHeadingName;
        EXPECT_GT(package.iapPkgTicketsQuantity, 0);
    }
}

TEST(ShopCatalogueTest, BadPackagesAreNamedByFileLineAndField)
{
    // One package line under test, inside an otherwise good file (its package sits on line 4).
    const auto file = [](const std::string& _package, const char* _first = "all")
    {
        return std::string("{\"categories\": [\n{\"storeCategoryEnum\": \"") + _first +
               "\", \"shopPackages\": [\n\n" + _package +
               "\n]},\n{\"storeCategoryEnum\": \"cash\", \"shopPackages\": []},\n"
               "{\"storeCategoryEnum\": \"gem\", \"shopPackages\": []}\n]}\n";
    };
    struct Case
    {
        std::string text;
        std::string message; // after "file:"
    };
    // An empty message marks a file that has to load; the others name the start of the expected
    // error.
    const Case cases[] = {
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": -1, "iapPkgTicketsQuantity": 5})"), ""},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": -2})"),
         "4: categories[0].shopPackages[0].iapPkgCoinsQuantity"},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": -1})"),
         "4: categories[0].shopPackages[0].iapPkgTicketsQuantity: a ticket package (iapPkgCoinsQuantity -1) "
         "needs "
         "its number of tickets"},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": -1, "iapPkgTicketsQuantity": 0})"),
         "4: categories[0].shopPackages[0].iapPkgTicketsQuantity"},
        {file(R"({"pkgHeadingName": "", "iapPkgCoinsQuantity": 5})"),
         "4: categories[0].shopPackages[0].pkgHeadingName"},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": 5, "price": 1})"),
         "4: categories[0].shopPackages[0]"},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": 5, "isMultipleReward": 1})"),
         "4: categories[0].shopPackages[0].isMultipleReward"},
        {file(R"({"pkgHeadingName": "A", "iapPkgCoinsQuantity": 5})", "cash"),
         "2: categories[0].storeCategoryEnum: expected \"all\" here"},
        {"{\"categories\": []}", "1: categories"},
    };
    testing_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "shop.json";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, so the file is emptied, written and closed before the load on
        // the next line.
        std::ofstream(path) << c.text;
        const ShopCatalogue shop = LoadShopCatalogue(path);
        if (c.message.empty())
        {
            ASSERT_TRUE(shop.categories) << shop.error;
            EXPECT_EQ((*shop.categories)[0].shopPackages[0].iapPkgTicketsQuantity, 5);
            continue;
        }
        EXPECT_FALSE(shop.categories);
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a prefix test. The error may go on with wording that the case leaves out.
        EXPECT_EQ(shop.error.rfind(path.string() + ":" + c.message, 0), 0u) << shop.error;
    }
}

} // namespace
