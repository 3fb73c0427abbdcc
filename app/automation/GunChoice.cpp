/*
 * Picks a gun by reading the game's state and pressing its buttons. HandleHint clicks one button
 * at once and queues the confirmation of a purchase, then clears gunChecked, so that checked()
 * reports that a new look is due. EquipStrongest makes that look: it compares the dirt left with
 * the guns owned and only queues clicks, which Fingers::RunTaps plays later.
 */
#include "GunChoice.h"

#include "Fingers.h"
#include "UiButtons.h"

#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"

#include <algorithm>

namespace jetwash
{

bool GunChoice::HandleHint()
{
    // An owned gun is put in hand; else bought when the coins suffice, else tried for a video.
    const char* choice = nullptr;
    if (CheckButton(world, "HideGunLockedPanelBtn").pressable)
    {
        choice = "HideGunLockedPanelBtn"; // the purchase's notice
    }
    else if (CheckButton(world, "UseGunBtnInUpdatePanel").pressable)
    {
        choice = "UseGunBtnInUpdatePanel";
    }
    else if (CheckButton(world, "BuyBtnInUpdatePanel").pressable)
    {
        const int price = OfferedGunPrice();
        const GameManager* manager = GameManager::instance.get();
        // The test for a price of 0 or more matters: OfferedGunPrice returns -1 for no offer, and
        // any number of coins would cover that.
        if (price >= 0 && manager && manager->GetCoins() >= price)
        {
            choice = "BuyBtnInUpdatePanel";
            fingers.QueueTap("ConfirmBuyBtn");
        }
        else if (CheckButton(world, "TryGunBtn").pressable)
        {
            choice = "TryGunBtn"; // the advert that follows is closed at its end like any other
        }
        else
        {
            choice = "HideUpdateGunHintPanelBtn";
        }
    }
    if (!choice)
    {
        return false;
    }
    fingers.LiftLook();
    fingers.LiftStick();
    fingers.Tap(choice);
    gunChecked = false; // look again at what the gun in hand can clean
    return true;
}

int GunChoice::OfferedGunPrice() const
{
    // The hint proposes the first gun after the one in hand that shifts the level's dirt.
    const GameManager* manager = GameManager::instance.get();
    const GameController* level = GameController::instance.get();
    if (!manager || !level)
    {
        return -1;
    }
    const int inHand = level->GetSelectedGunIndex();
    // Starts just after the gun in hand; an index of -1 or less starts the search at gun 0.
    for (size_t i = static_cast<size_t>(std::max(inHand + 1, 0)); i < manager->guns.size(); ++i)
    {
        if (manager->guns[i].stainLevel >= level->sceneStainLevel)
        {
            return manager->guns[i].gunPrice;
        }
    }
    return -1;
}

bool GunChoice::CanClean(const GameController* _level, const DirtyObject& _object)
{
    return !_level || _object.stainLevel <= _level->GetSelectedGunStainLevel();
}

void GunChoice::EquipStrongest(const GameController* _level)
{
    // Set before the early returns too, so a look that finds nothing to do still counts as made.
    gunChecked = true;
    GameManager* manager = GameManager::instance.get();
    if (!_level || !manager)
    {
        return;
    }
    int needed = 0;
    for (const engine::Handle<DirtyObject>& handle : CleaningManager::instance->dirtyObjects)
    {
        if (const DirtyObject* object = handle.get(); object && !object->isCompleted)
        {
            needed = std::max(needed, object->stainLevel);
        }
    }
    const int current = _level->GetSelectedGunStainLevel();
    if (needed <= current)
    {
        return;
    }
    int best = -1;
    // Starting from the gun in hand lets only a stronger one win. With 1 in hand, 4 needed and 2
    // and 3 owned, the 3 is chosen although it falls short of the need; between equals the first
    // listed stays.
    int bestStain = current;
    for (const PurchasedGunData& owned : manager->GetPurchasedGunsData())
    {
        const int index = owned.gunIndex;
        if (index >= 0 && index < static_cast<int>(manager->guns.size()) &&
            manager->guns[static_cast<size_t>(index)].stainLevel > bestStain)
        {
            best = index;
            bestStain = manager->guns[static_cast<size_t>(index)].stainLevel;
        }
    }
    if (best >= 0)
    {
        // The order matters: the queue is played from the front, so the change button is clicked
        // before the entry of the chosen gun.
        fingers.QueueTap("ChangeGunBtn");
        fingers.QueueTap("GunEntry" + std::to_string(best));
    }
}

} // namespace jetwash
