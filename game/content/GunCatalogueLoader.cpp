/*
 * Turns a JSON file of guns into a list of GunData, checking each field against its range on the
 * way. LoadGunCatalogue parses the file and passes the root to ReadGunCatalogue, which reads the
 * guns one by one and, inside each, its skins. A single JsonReader goes through all of these calls
 * and carries the failure state, so a reading function may return a half-filled value.
 * LoadGunCatalogue drops such a list; a direct caller of ReadGunCatalogue must test failed()
 * itself before using the guns.
 */
#include "game/content/GunCatalogueLoader.h"

#include "game/content/TextLimits.h"

namespace jetwash
{

namespace
{
constexpr int kMaxRating = 5;
constexpr int kMinStainLevel = 1;
constexpr int kMaxStainLevel = 4;
// Every price of the catalogue summed, or one of them tripled, still fits an int: 100 guns of
// 20 skins at a million coins each come to 2.1 billion.
constexpr size_t kMaxGuns = 100;
constexpr size_t kMaxSkins = 20;
// The skins make 100 x 20 x 1,000,000 = 2 billion and the guns 100 x 1,000,000 more. An int ends
// at 2,147,483,647, so raising any of these three bounds means redoing the sum.
constexpr int kMaxPrice = 1'000'000;
constexpr int kMaxId = 1'000'000;
// Story progress never passes the story list, which cannot outgrow the scenes.
constexpr int kMaxRequiredLevel = 1000;

GunSkin ReadSkin(const engine::JsonNode& _node, const std::string& _path, engine::JsonReader& _reader)
{
    GunSkin skin;
    // The fields are read only from a node that passes this check; otherwise the skin goes back
    // with its defaults.
    if (!_reader.Object(_node, _path, {"skinCoinsPrice", "skinTicketsPrice", "skinSprite", "skinMaterial"}))
    {
        return skin;
    }
    skin.skinCoinsPrice = _reader.Int(_node, _path, "skinCoinsPrice", 0, kMaxPrice);
    skin.skinTicketsPrice = _reader.Int(_node, _path, "skinTicketsPrice", 0, kMaxPrice);
    skin.skinSprite = _reader.Text(_node, _path, "skinSprite");
    skin.skinMaterial = _reader.Text(_node, _path, "skinMaterial");
    return skin;
}

GunData ReadGun(const engine::JsonNode& _node, const std::string& _path, engine::JsonReader& _reader)
{
    GunData gun;
    if (!_reader.Object(_node, _path,
                        {"gunId", "gunName", "requiredLevel", "gunPrice", "angle", "pressure", "embeded",
                         "accuracy", "oily", "stainLevel", "canNozleRotate", "gunSkins", "uiGunPrefab"}))
    {
        return gun;
    }
    gun.gunId = _reader.Int(_node, _path, "gunId", 0, kMaxId);
    gun.gunName = _reader.Text(_node, _path, "gunName", kNameText);
    gun.requiredLevel = _reader.Int(_node, _path, "requiredLevel", 0, kMaxRequiredLevel);
    gun.gunPrice = _reader.Int(_node, _path, "gunPrice", 0, kMaxPrice);
    gun.angle = _reader.Int(_node, _path, "angle", 0, kMaxRating);
    gun.pressure = _reader.Int(_node, _path, "pressure", 0, kMaxRating);
    gun.embeded = _reader.Int(_node, _path, "embeded", 0, kMaxRating);
    gun.accuracy = _reader.Int(_node, _path, "accuracy", 0, kMaxRating);
    gun.oily = _reader.Int(_node, _path, "oily", 0, kMaxRating);
    gun.stainLevel = _reader.Int(_node, _path, "stainLevel", kMinStainLevel, kMaxStainLevel);
    gun.canNozleRotate = _reader.Bool(_node, _path, "canNozleRotate");
    // For the gun at "guns[2]" the skins are reported as "guns[2].gunSkins[0]" and so on.
    const std::string skinsPath = engine::JsonReader::Join(_path, "gunSkins");
    const std::vector<engine::JsonNode>& skins = _reader.Array(_node, _path, "gunSkins", 1, kMaxSkins);
    // Testing failed() on each turn stops the loop after the first bad skin.
    for (size_t i = 0; i < skins.size() && !_reader.failed(); ++i)
    {
        gun.gunSkins.push_back(ReadSkin(skins[i], engine::JsonReader::Index(skinsPath, i), _reader));
    }
    gun.uiGunPrefab = _reader.Text(_node, _path, "uiGunPrefab");
    return gun;
}
} // namespace

std::vector<GunData> ReadGunCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader)
{
    std::vector<GunData> guns;
    if (!_reader.Object(_root, "", {"guns"}))
    {
        return guns;
    }
    const std::vector<engine::JsonNode>& entries = _reader.Array(_root, "", "guns", 1, kMaxGuns);
    for (size_t i = 0; i < entries.size() && !_reader.failed(); ++i)
    {
        guns.push_back(ReadGun(entries[i], engine::JsonReader::Index("guns", i), _reader));
    }
    // The rules for gun 0 are checked only on a fully read list, and front() needs at least one
    // gun.
    if (!_reader.failed() && !guns.empty())
    {
        // Every new player owns gun 0 from the start.
        const engine::JsonNode& first = entries.front();
        // Price comes first and only one problem is raised: a first gun with price 500 and level 3
        // is reported for its price. Dereferencing Member relies on the successful read having
        // found the field.
        if (guns.front().gunPrice != 0)
        {
            _reader.Fail(*first.Member("gunPrice"), "guns[0].gunPrice",
                         "the starting gun must be free (expected 0)");
        }
        else if (guns.front().requiredLevel != 0)
        {
            _reader.Fail(*first.Member("requiredLevel"), "guns[0].requiredLevel",
                         "the starting gun must be unlocked from the start (expected 0)");
        }
    }
    return guns;
}

GunCatalogue LoadGunCatalogue(const std::filesystem::path& _file)
{
    engine::ParsedJson parsed = engine::ParseJsonFile(_file);
    if (!parsed.root)
    {
        return {{}, parsed.error};
    }
    engine::JsonReader reader(_file.string());
    std::vector<GunData> guns = ReadGunCatalogue(*parsed.root, reader);
    // Guns read before the failure are discarded, so a result with an error has an empty list.
    if (reader.failed())
    {
        return {{}, reader.error()};
    }
    return {std::move(guns), {}};
}

} // namespace jetwash
