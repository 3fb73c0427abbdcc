#pragma once

// The camera's movement records of the player's body: the head bob that follows the step
// cycle, the dip on landing, and a field-of-view kick. All values are set by the designers on
// the body template.

#include "engine/animation/KeyTrack.h"
#include "engine/core/Math.h"

namespace engine
{
class Camera;
}

namespace jetwash
{

// Sways the camera along a curve as the body walks.
struct CurveControlledBob
{
    float HorizontalBobRange = 0.33f;
    float VerticalBobRange = 0.33f;
    engine::FloatTrack Bobcurve;
    float VerticaltoHorizontalRatio = 1.0f;

    // Records the camera's rest position and the cycle's base interval (distance per cycle).
    void Setup(const engine::Vector3& _cameraLocalPosition, float _bobBaseInterval);
    // Advances the two cycles by _speed x the frame step and returns the camera's local position.
    engine::Vector3 DoHeadBob(float _speed, float _deltaTime);

    // A gentle curve that rises and falls twice a cycle, for bodies that set none.
    static engine::FloatTrack DefaultCurve();

private:
    float m_CyclePositionX = 0.0f;
    float m_CyclePositionY = 0.0f;
    float m_BobBaseInterval = 1.0f;
    engine::Vector3 m_OriginalCameraPosition{0.0f};
    float m_Time = 1.0f;
};

// The dip of the camera after a landing: rises linearly to BobAmount over BobDuration, then
// back to 0 over BobDuration, stepped once per physics step.
struct LerpControlledBob
{
    float BobDuration = 0.2f;
    float BobAmount = 0.1f;

    float Offset() const { return m_Offset; }
    void DoBobCycle();
    void Step(float _fixedDeltaTime);

private:
    float m_Offset = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_Running = false;
};

// Widens the field of view briefly when the body starts running. Set up with the camera; the
// player never switches between walking and running, so it is never triggered.
struct FOVKick
{
    float FOVIncrease = 3.0f;
    float TimeToIncrease = 1.0f;
    float TimeToDecrease = 1.0f;

    void Setup(engine::Camera* _camera);
    float originalFov() const { return originalFieldOfView; }

private:
    engine::Camera* camera = nullptr; // not owned; the body's camera
    float originalFieldOfView = 60.0f;
};

} // namespace jetwash
