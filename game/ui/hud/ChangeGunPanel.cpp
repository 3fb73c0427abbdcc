/*
 * Dresses the gun entries from the GameManager's saved guns and passes a pick on to the
 * GameController and back to the GameManager. Entries are matched to guns by child index alone, so
 * the children of content must stay in catalogue order. tryGunIndex ties the two halves together:
 * Fill reads it to mark the gun in hand, and Select uses it to tell a repeated pick from the end
 * of a trial.
 */
#include "game/ui/hud/ChangeGunPanel.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsMediationManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/ui/hud/HudIcons.h"

#include <string>
#include <vector>

namespace jetwash
{

// Only turns entries on; those of guns the player does not own keep whatever state they had.
void ChangeGunPanel::Fill()
{
    GameManager* game = GameManager::instance.get();
    if (!game || !content)
    {
        return;
    }
    const int current = game->GetCurrentGunIndex();
    for (const PurchasedGunData& owned : game->GetPurchasedGunsData())
    {
        const int i = owned.gunIndex;
        if (i < 0 || i >= content->childCount())
        {
            continue; // a saved gun the catalogue no longer has
        }
        engine::GameObject& entry = *content->child(i);
        entry.SetActive(true);
        if (auto* background = entry.GetComponent<engine::ui::Image>())
        {
            // During a trial no entry is marked, not even the current gun's, since that gun is not
            // the one being held.
            const bool inHand = tryGunIndex != -1 && i == current;
            background->SetSprite(inHand ? activeGunSprite : inActiveGunSprite);
        }
        if (i < static_cast<int>(game->guns.size()) && entry.childCount() > 0)
        {
            const std::vector<GunSkin>& skins = game->guns[static_cast<std::size_t>(i)].gunSkins;
            const int skin = owned.selectedSkinIndex;
            auto* picture = entry.child(0)->GetComponent<engine::ui::Image>();
            if (picture && skin >= 0 && skin < static_cast<int>(skins.size()))
            {
                picture->SetSprite(GunSkinIcon(skins[static_cast<std::size_t>(skin)].skinSprite));
            }
        }
    }
}

void ChangeGunPanel::Select(int _gunIndex, bool _washerOn)
{
    GameManager* game = GameManager::instance.get();
    const int current = game ? game->GetCurrentGunIndex() : 0;
    // A repeated pick returns early and leaves the panel open. With tryGunIndex at -1, picking the
    // current gun goes through, which puts it back in hand after a trial.
    if (_gunIndex == current && tryGunIndex != -1)
    {
        return;
    }
    engine::Debug::Log("gunIndex: " + std::to_string(_gunIndex));
    tryGunIndex = _gunIndex;
    if (GameController::instance)
    {
        GameController::instance->ChangePlayerGun(_gunIndex, _washerOn);
    }
    if (game)
    {
        game->SetCurrentGunIndex(_gunIndex);
    }
    Show(false);
}

void ChangeGunPanel::Close()
{
    Show(false);
    if (AdsMediationManager::instance)
    {
        AdsMediationManager::instance->ShowInterstitial();
    }
}

void ChangeGunPanel::Show(bool _shown)
{
    SetShown(panel, _shown);
}

bool ChangeGunPanel::isOpen() const
{
    return panel && panel->activeInHierarchy();
}

} // namespace jetwash
