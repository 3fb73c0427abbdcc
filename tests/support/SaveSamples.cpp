/*
 * Builds two fixed save records, with no clock or random input, so separate calls give records
 * that tests can compare.
 */
#include "SaveSamples.h"

namespace testing_support
{

jetwash::PlayerDynamicData SamplePlayer()
{
    jetwash::PlayerDynamicData player;
    player.SetCoins(2400);
    player.SetTickets(5);
    player.SetCurrentGunIndex(5);
    player.SetCompletedStoryLevel(9);
    player.SetCompletedChallengeLevel(3);
    player.AddPurchasedGunSkin(5, 1);
    player.AddPurchasedGunSkin(5, 3);
    player.AddPurchasedGun(2);
    for (int skin = 0; skin < 5; ++skin)
    {
        player.AddPurchasedGunSkin(7, skin);
    }
    player.SetSelectedSkinIndex(7, 2);
    return player;
}

jetwash::GameData SampleLevel()
{
    jetwash::GameData level;
    level.cleanedObjects = {true, false, true, true, false};
    // These numbers, 300000 included, are exact in a float, so rounding them to float loses
    // nothing.
    level.playerPos = {1.5f, -2.25f, 300000.0f};
    level.playerRot = {10.0f, 270.5f, 0.0f};
    // The flag differs from zero, so a dropped field would show.
    level.isSit = true;
    return level;
}

} // namespace testing_support
