/*
 * Walks the player's capsule in physics steps and turns it from the look input in frame updates.
 * Start publishes the instance and launches a coroutine that waits a frame, gathers the
 * controller, camera and sound source, and sets gamestarted; until then both updates return at
 * once. Update latches a jump press and detects landings, while FixedUpdate uses the latch, builds
 * m_MoveDir from stick, ground and gravity, and moves the controller. The step cycle and camera
 * bob follow the move and read the controller's velocity.
 */
#include "game/input/FirstPersonController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/input/BaseJoystick.h"
#include "game/input/VirtualInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace jetwash
{

engine::Handle<FirstPersonController> FirstPersonController::instance;

namespace
{
constexpr float kStandClearance = 1.3f;

engine::Vector3 Normalised(engine::Vector3 _v)
{
    const float length = std::sqrt(_v.x * _v.x + _v.y * _v.y + _v.z * _v.z);
    // Too short a vector gives zero instead of a division by almost nothing, so an idle stick
    // yields no movement.
    return length > 1e-5f ? _v / length : engine::Vector3{0.0f};
}

engine::Vector3 ProjectOnPlane(engine::Vector3 _v, engine::Vector3 _normal)
{
    const float sqrLength = _normal.x * _normal.x + _normal.y * _normal.y + _normal.z * _normal.z;
    // A zero normal describes no plane, so the vector comes back unchanged. Other normals need not
    // be unit length, because the dot product is divided by the squared length.
    if (sqrLength < 1e-12f)
    {
        return _v;
    }
    const float dot = _v.x * _normal.x + _v.y * _normal.y + _v.z * _normal.z;
    return _v - _normal * (dot / sqrLength);
}

float Length(engine::Vector3 _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y + _v.z * _v.z);
}
} // namespace

void FirstPersonController::Start()
{
    instance = this;
    StartCoroutine(StartGame());
}

engine::Routine FirstPersonController::StartGame()
{
    co_await engine::NextFrame{};
    m_CharacterController = GetComponent<engine::CharacterController>();
    m_Camera = engine::Camera::main();
    if (m_Camera)
    {
        m_OriginalCameraPosition = m_Camera->transform().localPosition();
    }
    m_FovKick.Setup(m_Camera);
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    m_Jumping = false;
    if (AudioManager::instance)
    {
        m_AudioSource = AudioManager::instance->GetAudioSource();
    }
    if (m_Camera)
    {
        m_MouseLook.Init(transform(), m_Camera->transform());
    }
    // An offset asked for before the sensitivities were recorded applies on top of them.
    m_LookRecorded = true;
    m_MouseLook.UpdateSensitvity(m_SensitivityOffset);
    gamestarted = true;
}

void FirstPersonController::Update()
{
    if (!gamestarted || !m_CharacterController)
    {
        return;
    }
    if (m_Camera)
    {
        m_MouseLook.LookRotation(transform(), m_Camera->transform());
    }
    // A press is reported for one frame, which may contain no physics step, so it is held here
    // until a grounded FixedUpdate uses it. A press made in the air therefore waits for the
    // ground.
    if (!m_Jump)
    {
        m_Jump = VirtualInput::GetButtonDown("Jump");
    }
    const bool grounded = m_CharacterController->isGrounded();
    // m_PreviouslyGrounded starts false, so a body that begins on the ground also counts as
    // landing once.
    if (!m_PreviouslyGrounded && grounded)
    {
        m_JumpBob.DoBobCycle();
        PlayLandingSound();
        m_MoveDir.y = 0.0f;
        m_Jumping = false;
    }
    // Walking off a ledge: m_MoveDir.y still holds the downward sticking speed, and clearing it
    // lets the fall start from rest. m_Jumping keeps a jump's upward speed from being cleared the
    // same way.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded)
    {
        m_MoveDir.y = 0.0f;
    }
    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::FixedUpdate()
{
    if (!gamestarted || !m_CharacterController)
    {
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    m_JumpBob.Step(step);

    // 1. Input from the stick, never longer than 1.
    const float horizontal = joystick ? joystick->Horizontal() : 0.0f;
    const float vertical = joystick ? joystick->Vertical() : 0.0f;
    m_Input = {horizontal, vertical};
    const float inputLength = std::sqrt(m_Input.x * m_Input.x + m_Input.y * m_Input.y);
    // A full diagonal of (1, 1) has length 1.41 and becomes (0.71, 0.71); shorter inputs pass
    // unchanged.
    if (inputLength > 1.0f)
    {
        m_Input /= inputLength;
    }
    const float speed = MoveSpeed();

    // 2.-4. Along the ground under the body, at full speed.
    engine::Transform& body = transform();
    engine::Vector3 desiredMove = body.forward() * m_Input.y + body.right() * m_Input.x;
    engine::RaycastHit hitInfo;
    engine::Physics::SphereCast(body.position(), m_CharacterController->radius(), -engine::Vectors::up,
                                hitInfo, m_CharacterController->height() / 2.0f, engine::kAllLayers,
                                engine::QueryTriggerInteraction::Ignore);
    // Normalising drops how far the stick is pushed, so 0.3 walks as fast as 1. Only x and z are
    // used below, which slows the horizontal pace on slopes: straight up 30 degrees leaves 0.87 of
    // it, or 2.6 at a walk speed of 3.
    desiredMove = Normalised(ProjectOnPlane(desiredMove, hitInfo.normal));
    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    // 5. Ground sticking and jumping, or gravity.
    if (m_CharacterController->isGrounded())
    {
        // The steady downward push holds the body to the floor over slopes and small drops; a jump
        // replaces it in the same step.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump)
        {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            m_Jump = false;
            m_Jumping = true;
        }
    }
    else
    {
        // Only y builds up from step to step, since x and z were set afresh above.
        m_MoveDir += engine::Physics::gravity() * m_GravityMultiplier * step;
    }

    // 6.-9.
    m_CollisionFlags = m_CharacterController->Move(m_MoveDir * step);
    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
    m_MouseLook.UpdateCursorLock();
}

void FirstPersonController::ProgressStepCycle(float _speed)
{
    const engine::Vector3 velocity = m_CharacterController->velocity();
    // Needs both real movement and stick input, so neither being carried along nor pushing against
    // a wall without moving produces footsteps.
    const bool moving = Length(velocity) > 0.0f && (m_Input.x != 0.0f || m_Input.y != 0.0f);
    if (moving)
    {
        // Body velocity and nominal speed are added: walking at 3 advances the cycle by 3 + 3 = 6
        // a second, so an interval of 5 gives a step about every 0.83 s.
        m_StepCycle += (Length(velocity) + _speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) *
                       engine::Time::fixedDeltaTime();
    }
    if (!(m_StepCycle > m_NextStep))
    {
        return;
    }
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio()
{
    // Slot 0 holds the clip played last and the draw starts at 1, so a list of fewer than two
    // clips stays silent.
    if (!m_CharacterController->isGrounded() || !isMusicOnFootStep || m_FootstepSounds.size() < 2)
    {
        return;
    }
    // A generator of our own: footsteps must not draw from anything gameplay replays.
    const std::size_t n = footstepRandom.Range(1u, static_cast<std::uint32_t>(m_FootstepSounds.size()));
    if (m_AudioSource)
    {
        m_AudioSource->PlayOneShot(m_FootstepSounds[n]);
    }
    // With clips A, B, C, drawing index 2 plays C and leaves C, B, A.
    std::swap(m_FootstepSounds[n], m_FootstepSounds[0]); // never the same step twice in a row
}

void FirstPersonController::UpdateCameraPosition(float _speed)
{
    if (!m_UseHeadBob || !m_Camera)
    {
        return;
    }
    engine::Transform& camera = m_Camera->transform();
    engine::Vector3 position;
    const engine::Vector3 velocity = m_CharacterController->velocity();
    if (Length(velocity) > 0.0f && m_CharacterController->isGrounded())
    {
        position = m_HeadBob.DoHeadBob(Length(velocity) + _speed * (m_IsWalking ? 1.0f : m_RunstepLenghten),
                                       engine::Time::fixedDeltaTime());
        position.y -= m_JumpBob.Offset();
    }
    else
    {
        // Standing still or in the air, x and z stay where the bob left them. The height is
        // rebuilt from the rest position, because subtracting the dip from the current height
        // would sink the camera further every step.
        position = camera.localPosition();
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    camera.SetLocalPosition(position);
}

void FirstPersonController::PlayLandingSound()
{
    if (m_AudioSource && m_LandSound)
    {
        m_AudioSource->SetClip(m_LandSound);
        m_AudioSource->Play();
    }
    // Reschedules the next footstep whether or not a landing sound exists; at 6 cycle units a
    // second, 0.5 is about 0.08 s of walking.
    m_NextStep = m_StepCycle + 0.5f;
}

void FirstPersonController::PlayJumpSound()
{
    if (m_AudioSource && m_JumpSound)
    {
        m_AudioSource->SetClip(m_JumpSound);
        m_AudioSource->Play();
    }
}

void FirstPersonController::OnControllerColliderHit(const engine::ControllerColliderHit& _hit)
{
    // Compared for equality, so only a move that touched nothing but the ground is skipped.
    if (m_CollisionFlags == engine::CollisionFlags::Below)
    {
        return;
    }
    engine::Rigidbody* body = _hit.rigidbody();
    if (!body || body->isKinematic())
    {
        return;
    }
    // A tenth of the body's velocity as an impulse: 0.3 at 3 m/s, which moves heavy objects less
    // than light ones.
    body->AddForceAtPosition(m_CharacterController->velocity() * 0.1f, _hit.point,
                             engine::ForceMode::Impulse);
}

bool FirstPersonController::CheckPlayerCanStand()
{
    // Falls back to a look-up so that the check also works before StartGame has cached the
    // controller.
    const engine::CharacterController* body =
        m_CharacterController ? m_CharacterController.get() : GetComponent<engine::CharacterController>();
    const float radius = body ? body->radius() : 0.5f;
    // The sweep starts at the body's origin, which may be at its feet: it must reach the top of
    // the standing body (scale 1), and never less than the designed clearance.
    const float standingTop = body ? body->center().y + body->height() * 0.5f : 0.0f;
    // The sphere's top reaches one radius beyond the sweep, hence the subtraction. A height of 2
    // centred at 1 with radius 0.3 sweeps 1.7; with no controller the sweep is 1.3.
    const float distance = std::max(kStandClearance, standingTop - radius);
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(transform().position(), radius, engine::Vectors::up, hit, distance))
    {
        engine::Debug::Log("Can't stand up, obstacle detected: " + hit.collider->gameObject().name());
        return false;
    }
    return true;
}

void FirstPersonController::UpdateSensitivity(float _val)
{
    m_SensitivityOffset = _val;
    // Until the base sensitivities are recorded there is nothing to add the offset to, so it is
    // only stored.
    if (m_LookRecorded)
    {
        m_MouseLook.UpdateSensitvity(_val);
    }
}

} // namespace jetwash
