#pragma once

// The guns in the player's hands: one model per catalogue gun (entry i is gun i), of which the
// one in use is shown, dressed in the skin the player selected for it; hands out that gun's
// water particle object and stain level. Sits on the player template. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

namespace jetwash
{

struct GunRef
{
    engine::Handle<engine::GameObject> gun;               // the model in the player's hands
    engine::Handle<engine::GameObject> gunMaterialObject; // its part whose renderer takes the skin
    engine::Handle<engine::GameObject> particleSystem;    // the water: spray, strikes, ray origin
};

class PlayerGuns : public engine::Behaviour
{
public:
    std::vector<GunRef> gunRef;
    // The material of a skin by its catalogue name (GunSkin::skinMaterial); set by whoever
    // builds the player. A name it does not know keeps the model's material.
    std::function<std::shared_ptr<engine::Material>(const std::string&)> skinMaterials;

    void EnablePlayerGun(int _index);
    void HidePlayerGun();
    engine::GameObject* GetCurrentGunParticle() const;
    int GetSelectedGunIndex() const { return selectedGunIndex; }
    int GetSelectedGunStainLevel() const;
    void ChangePlayerGun();

    int GetSelectedSkinIndex() const { return selectedSkinIndex; }

private:
    // The entry for a gun, or nullptr (with an error in the log) for an index it has none for.
    const GunRef* Ref(int _index) const;
    void DressInSkin(const GunRef& _ref) const;

    int selectedGunIndex = 0;
    int selectedSkinIndex = 0;
};

} // namespace jetwash
