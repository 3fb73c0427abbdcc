/*
 * Shows and hides the gun models in the player's hands and puts the selected skin's material on
 * the model being shown. EnablePlayerGun records a gun and its skin; hiding, the particle lookup
 * and the stain level later work from that record. One gun number indexes two separate lists, the
 * models here and the catalogue in GameManager, so each lookup has its own range check.
 */
#include "game/gameplay/PlayerGuns.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"

#include <string>

namespace jetwash
{

namespace
{

// The pointer leads into GameManager's own vector, so use it at once and do not keep it. A null
// result is not logged here; the callers report it.
const GunData* CatalogueGun(int _index)
{
    if (!GameManager::instance || _index < 0 ||
        _index >= static_cast<int>(GameManager::instance->guns.size()))
    {
        return nullptr;
    }
    return &GameManager::instance->guns[static_cast<size_t>(_index)];
}

} // namespace

const GunRef* PlayerGuns::Ref(int _index) const
{
    if (_index < 0 || _index >= static_cast<int>(gunRef.size()))
    {
        engine::Debug::LogError("PlayerGuns: no gun model for gun " + std::to_string(_index) + " (" +
                                std::to_string(gunRef.size()) + " models)");
        return nullptr;
    }
    return &gunRef[static_cast<size_t>(_index)];
}

void PlayerGuns::EnablePlayerGun(int _index)
{
    // Checked before anything is written, so a bad index leaves the previous selection standing.
    // The previous model is not hidden here: call HidePlayerGun first, while selectedGunIndex
    // still names it.
    const GunRef* ref = Ref(_index);
    if (!ref)
    {
        return;
    }
    selectedGunIndex = _index;
    // A gun the player does not own (one on trial) reads as skin 0.
    selectedSkinIndex =
        GameManager::instance ? GameManager::instance->GetSelectedSkinIndexOfPurchasedGun(_index) : 0;
    DressInSkin(*ref);
    SetShown(ref->gun, true);
}

// Works from selectedGunIndex and selectedSkinIndex, so both must be set before the call and _ref
// must belong to that same gun.
void PlayerGuns::DressInSkin(const GunRef& _ref) const
{
    const GunData* gun = CatalogueGun(selectedGunIndex);
    if (!gun || selectedSkinIndex < 0 || selectedSkinIndex >= static_cast<int>(gun->gunSkins.size()))
    {
        engine::Debug::LogError("PlayerGuns: gun " + std::to_string(selectedGunIndex) + " has no skin " +
                                std::to_string(selectedSkinIndex) + "; its material stays");
        return;
    }
    engine::MeshRenderer* renderer =
        _ref.gunMaterialObject ? _ref.gunMaterialObject->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !skinMaterials)
    {
        return;
    }
    if (std::shared_ptr<engine::Material> material =
            skinMaterials(gun->gunSkins[static_cast<size_t>(selectedSkinIndex)].skinMaterial))
    {
        renderer->SetSharedMaterial(std::move(material));
    }
}

void PlayerGuns::HidePlayerGun()
{
    if (const GunRef* ref = Ref(selectedGunIndex))
    {
        SetShown(ref->gun, false);
        // EnablePlayerGun shows the model alone, so water switched off here has to be switched on
        // again separately.
        SetShown(ref->particleSystem, false);
    }
}

engine::GameObject* PlayerGuns::GetCurrentGunParticle() const
{
    const GunRef* ref = Ref(selectedGunIndex);
    return ref ? ref->particleSystem.get() : nullptr;
}

int PlayerGuns::GetSelectedGunStainLevel() const
{
    const GunData* gun = CatalogueGun(selectedGunIndex);
    if (!gun)
    {
        engine::Debug::LogError("PlayerGuns: gun " + std::to_string(selectedGunIndex) +
                                " is not in the catalogue");
        return 0;
    }
    return gun->stainLevel;
}

void PlayerGuns::ChangePlayerGun()
{
    if (!GameManager::instance)
    {
        return;
    }
    // Goes by the game manager's current gun, not by selectedGunIndex, and leaves the recorded
    // selection alone.
    if (const GunRef* ref = Ref(GameManager::instance->GetCurrentGunIndex()))
    {
        SetShown(ref->gun, true);
    }
}

} // namespace jetwash
