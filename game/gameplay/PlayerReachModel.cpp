#include "game/gameplay/PlayerReachModel.h"

#include "engine/physics/CharacterController.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GunModels.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/gameplay/WaterJet.h"
#include "game/input/MouseLook.h"

namespace jetwash
{

namespace
{
// Everyone starts with gun 0; later guns only lengthen the lance.
constexpr int kStartingGun = 0;

BodyPosture Posture(float _scale, float _radius)
{
    const NozzlePose nozzle = GunNozzle(kStartingGun);
    BodyPosture posture;
    // The controller's radius grows with the larger horizontal scale, its height with the scale.
    posture.radius = _radius * _scale;
    posture.height = kPlayerBodyHeight * _scale;
    posture.eyeHeight = kPlayerEyeHeight * _scale;
    posture.nozzle = nozzle.position * _scale;
    posture.jet = glm::normalize(nozzle.forward);
    return posture;
}
} // namespace

PlayerReach GamePlayerReach()
{
    const engine::CharacterController controller; // the template keeps its walking defaults
    const MouseLook look;
    PlayerReach reach;
    reach.standing = Posture(1.0f, kPlayerStandingRadius);
    reach.sitting = Posture(GameController::sitScale, GameController::sitRadius);
    reach.skinWidth = controller.skinWidth();
    reach.stepOffset = controller.stepOffset();
    reach.slopeLimit = controller.slopeLimit();
    reach.minimumPitch = look.MinimumX;
    reach.maximumPitch = look.MaximumX;
    reach.jetCarry = kJetSpeed * kJetLifetime;
    reach.jetSpread = kJetConeAngle;
    reach.completionShare = &DirtyObject::CompletionShare;
    return reach;
}

} // namespace jetwash
