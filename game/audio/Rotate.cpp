/*
 * Spins an object from angles cached in Start, so rotation set elsewhere is overwritten at the
 * next Update.
 */
#include "game/audio/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace jetwash
{

namespace
{
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::Start()
{
    angle = transform().eulerAngles();
}

void Rotate::Update()
{
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().SetEulerAngles(angle);
}

} // namespace jetwash
