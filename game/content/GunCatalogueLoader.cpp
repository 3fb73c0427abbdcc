#include "game/content/GunCatalogueLoader.h"

#include <limits>

namespace jetwash
{

namespace
{
constexpr int kAnyCount = std::numeric_limits<int>::max();
constexpr int kMaxRating = 5;
constexpr int kMinStainLevel = 1;
constexpr int kMaxStainLevel = 4;

GunSkin ReadSkin(const ContentNode& _node, const std::string& _path, ContentReader& _reader)
{
    GunSkin skin;
    if (!_reader.Object(_node, _path, {"skinCoinsPrice", "skinTicketsPrice", "skinSprite", "skinMaterial"}))
    {
        return skin;
    }
    skin.skinCoinsPrice = _reader.Int(_node, _path, "skinCoinsPrice", 0, kAnyCount);
    skin.skinTicketsPrice = _reader.Int(_node, _path, "skinTicketsPrice", 0, kAnyCount);
    skin.skinSprite = _reader.Text(_node, _path, "skinSprite");
    skin.skinMaterial = _reader.Text(_node, _path, "skinMaterial");
    return skin;
}

GunData ReadGun(const ContentNode& _node, const std::string& _path, ContentReader& _reader)
{
    GunData gun;
    if (!_reader.Object(_node, _path,
                        {"gunId", "gunName", "requiredLevel", "gunPrice", "angle", "pressure", "embeded",
                         "accuracy", "oily", "stainLevel", "canNozleRotate", "gunSkins", "uiGunPrefab"}))
    {
        return gun;
    }
    gun.gunId = _reader.Int(_node, _path, "gunId", 0, kAnyCount);
    gun.gunName = _reader.Text(_node, _path, "gunName");
    gun.requiredLevel = _reader.Int(_node, _path, "requiredLevel", 0, kAnyCount);
    gun.gunPrice = _reader.Int(_node, _path, "gunPrice", 0, kAnyCount);
    gun.angle = _reader.Int(_node, _path, "angle", 0, kMaxRating);
    gun.pressure = _reader.Int(_node, _path, "pressure", 0, kMaxRating);
    gun.embeded = _reader.Int(_node, _path, "embeded", 0, kMaxRating);
    gun.accuracy = _reader.Int(_node, _path, "accuracy", 0, kMaxRating);
    gun.oily = _reader.Int(_node, _path, "oily", 0, kMaxRating);
    gun.stainLevel = _reader.Int(_node, _path, "stainLevel", kMinStainLevel, kMaxStainLevel);
    gun.canNozleRotate = _reader.Bool(_node, _path, "canNozleRotate");
    const std::string skinsPath = ContentReader::Join(_path, "gunSkins");
    const std::vector<ContentNode>& skins = _reader.Array(_node, _path, "gunSkins", 1);
    for (size_t i = 0; i < skins.size() && !_reader.failed(); ++i)
    {
        gun.gunSkins.push_back(ReadSkin(skins[i], ContentReader::Index(skinsPath, i), _reader));
    }
    gun.uiGunPrefab = _reader.Text(_node, _path, "uiGunPrefab");
    return gun;
}
} // namespace

std::vector<GunData> ReadGunCatalogue(const ContentNode& _root, ContentReader& _reader)
{
    std::vector<GunData> guns;
    if (!_reader.Object(_root, "", {"guns"}))
    {
        return guns;
    }
    const std::vector<ContentNode>& entries = _reader.Array(_root, "", "guns", 1);
    for (size_t i = 0; i < entries.size() && !_reader.failed(); ++i)
    {
        guns.push_back(ReadGun(entries[i], ContentReader::Index("guns", i), _reader));
    }
    if (!_reader.failed() && !guns.empty())
    {
        // Every new player owns gun 0 from the start.
        const ContentNode& first = entries.front();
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
    ParsedContent parsed = ParseContentFile(_file);
    if (!parsed.root)
    {
        return {{}, parsed.error};
    }
    ContentReader reader(_file.string());
    std::vector<GunData> guns = ReadGunCatalogue(*parsed.root, reader);
    if (reader.failed())
    {
        return {{}, reader.error()};
    }
    return {std::move(guns), {}};
}

} // namespace jetwash
