#pragma once

// The designer-made washer guns. A gun's position in the game manager's `guns` array is its
// gun index everywhere. Read-only at run time; ownership lives in the player record.
// Sprites, materials and display models are referenced by asset name and resolved by the
// screens that show them.

#include <string>
#include <vector>

namespace jetwash
{

struct GunSkin
{
    int skinCoinsPrice = 0;
    int skinTicketsPrice = 0; // designer value; skins are bought with coins
    std::string skinSprite;   // icon of the skin
    std::string skinMaterial; // material put on the gun model while the skin is shown
};

struct GunData
{
    int gunId = 0; // designer's identifier; the array index is the identity
    std::string gunName;
    int requiredLevel = 0; // completed story levels needed to unlock the gun
    int gunPrice = 0;      // coins

    // Display ratings, 0 to 5; they change nothing in play.
    int angle = 0;
    int pressure = 0;
    int embeded = 0;
    int accuracy = 0;
    int oily = 0;

    int stainLevel = 0; // the strongest stain the gun's water removes
    bool canNozleRotate = false;
    std::vector<GunSkin> gunSkins; // skin 0 comes with the gun and is its icon
    std::string uiGunPrefab;       // display model of the inventory's podium
};

} // namespace jetwash
