/*
 * Computes the camera's walking sway and landing dip, leaving it to the caller to apply them.
 * CurveControlledBob advances two positions along one curve by distance covered, while
 * LerpControlledBob runs on time from DoBobCycle through repeated Step calls.
 */
#include "game/input/HeadBob.h"

#include "engine/render/Camera.h"

namespace jetwash
{

// One wave whose ends are both 0, so wrapping from 2 back to 0 causes no jump.
engine::FloatTrack CurveControlledBob::DefaultCurve()
{
    engine::FloatTrack curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(0.5f, 1.0f);
    curve.AddKey(1.0f, 0.0f);
    curve.AddKey(1.5f, -1.0f);
    curve.AddKey(2.0f, 0.0f);
    return curve;
}

void CurveControlledBob::Setup(const engine::Vector3& _cameraLocalPosition, float _bobBaseInterval)
{
    m_BobBaseInterval = _bobBaseInterval;
    m_OriginalCameraPosition = _cameraLocalPosition;
    if (Bobcurve.empty())
    {
        Bobcurve = DefaultCurve();
    }
    // Read after the default is filled in, since the curve's end is the cycle length.
    m_Time = Bobcurve.endTime();
}

engine::Vector3 CurveControlledBob::DoHeadBob(float _speed, float _deltaTime)
{
    const float xPos = m_OriginalCameraPosition.x + Bobcurve.Sample(m_CyclePositionX) * HorizontalBobRange;
    const float yPos = m_OriginalCameraPosition.y + Bobcurve.Sample(m_CyclePositionY) * VerticalBobRange;
    // At speed 6 with 0.02 s steps and an interval of 5 this is 0.024, so a curve of length 2
    // takes about 1.7 s.
    const float step = m_BobBaseInterval != 0.0f ? _speed * _deltaTime / m_BobBaseInterval : 0.0f;
    m_CyclePositionX += step;
    m_CyclePositionY += step * VerticaltoHorizontalRatio;
    if (m_Time > 0.0f)
    {
        if (m_CyclePositionX > m_Time)
        {
            m_CyclePositionX -= m_Time;
        }
        if (m_CyclePositionY > m_Time)
        {
            m_CyclePositionY -= m_Time;
        }
    }
    return {xPos, yPos, 0.0f};
}

void LerpControlledBob::DoBobCycle()
{
    m_Running = true;
    m_Elapsed = 0.0f;
    m_Offset = 0.0f;
}

void LerpControlledBob::Step(float _fixedDeltaTime)
{
    if (!m_Running)
    {
        return;
    }
    m_Elapsed += _fixedDeltaTime;
    // Keeps the divisions below valid when BobDuration is zero or negative.
    const float duration = BobDuration > 0.0f ? BobDuration : 1e-6f;
    if (m_Elapsed < duration)
    {
        m_Offset = engine::Mathf::Lerp(0.0f, BobAmount, m_Elapsed / duration);
    }
    else if (m_Elapsed < 2.0f * duration)
    {
        // The way back mirrors the way down: with a duration of 0.2 s, the offset is half of
        // BobAmount at both 0.1 s and 0.3 s.
        m_Offset = engine::Mathf::Lerp(BobAmount, 0.0f, (m_Elapsed - duration) / duration);
    }
    else
    {
        m_Offset = 0.0f;
        m_Running = false;
    }
}

void FOVKick::Setup(engine::Camera* _camera)
{
    camera = _camera;
    if (camera)
    {
        originalFieldOfView = camera->fieldOfView;
    }
}

} // namespace jetwash
