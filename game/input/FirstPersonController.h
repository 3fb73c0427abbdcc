#pragma once

// The player's first-person body: a capsule character controller with the main camera at eye
// height. Walks from the on-screen joystick, looks from the look pad's virtual axes, applies
// gravity and ground sticking, plays footstep, jump and landing sounds and bobs the camera.
// Accepts input one frame after it starts. The joystick and the pad belong to the HUD and are
// handed over by whoever spawns the body (not owned).

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/Routine.h"
#include "game/input/HeadBob.h"
#include "game/input/MouseLook.h"

#include <vector>

namespace engine
{
class AudioSource;
class Camera;
} // namespace engine

namespace jetwash
{

class BaseJoystick;
class TouchPad;

class FirstPersonController : public engine::Behaviour, public engine::ControllerColliderHitReceiver
{
public:
    static engine::Handle<FirstPersonController> instance;

    bool m_IsWalking = true;
    float m_WalkSpeed = 3.0f;
    float m_RunSpeed = 6.0f;
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 5.0f;
    float m_StickToGroundForce = 10.0f;
    float m_GravityMultiplier = 2.0f;
    engine::Handle<BaseJoystick> joystick;
    engine::Handle<TouchPad> touchPad;
    MouseLook m_MouseLook;
    bool m_UseFovKick = false;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5.0f;
    std::vector<engine::AudioClipPtr> m_FootstepSounds;
    engine::AudioClipPtr m_JumpSound;
    engine::AudioClipPtr m_LandSound;
    // Where the body's sounds play: the audio manager's gameplay source, taken at start (so the
    // sound switch does not silence footsteps); empty plays nothing.
    engine::Handle<engine::AudioSource> m_AudioSource;
    bool isMusicOnFootStep = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& _hit) override;

    // Whether there is room above the body to stand up; logs what is in the way.
    bool CheckPlayerCanStand();
    // An offset on the look sensitivities recorded at start; 0 restores them. Asked for before
    // the body has started, it is kept and applied once the sensitivities are recorded.
    void UpdateSensitivity(float _val);

    bool gameStarted() const { return gamestarted; }
    const engine::Vector3& moveDirection() const { return m_MoveDir; }

private:
    engine::Routine StartGame();
    void PlayLandingSound();
    void PlayJumpSound();
    void ProgressStepCycle(float _speed);
    void PlayFootStepAudio();
    void UpdateCameraPosition(float _speed);
    float MoveSpeed() const { return m_IsWalking ? m_WalkSpeed : m_RunSpeed; }

    engine::Camera* m_Camera = nullptr; // the scene's main camera, not owned
    bool m_Jump = false;
    engine::Vector2 m_Input{0.0f};
    engine::Vector3 m_MoveDir{0.0f};
    engine::Handle<engine::CharacterController> m_CharacterController;
    engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    engine::Vector3 m_OriginalCameraPosition{0.0f};
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Jumping = false;
    bool gamestarted = false;
    bool m_LookRecorded = false;
    float m_SensitivityOffset = 0.0f;
    engine::Random footstepRandom{1};
};

} // namespace jetwash
