#include "Navigator.h"

#include "AimMath.h"
#include "Aimer.h"
#include "FailedPoints.h"
#include "Fingers.h"
#include "SampledDirt.h"

#include "engine/core/Transform.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/input/FirstPersonController.h"

#include <utility>

namespace jetwash
{

namespace
{
using engine::Vector3;

constexpr double kBackOffFor = 0.6; // game seconds walking back out of a stall
constexpr double kDetourFor = 1.5;  // game seconds sideways after the first stall, more after later ones
constexpr int kDetoursPerPlace = 3; // stalls on the way to one place before it is written off
constexpr int kVantageMisses = 3;   // searches in a row, every point fresh, that find no place: given up
} // namespace

bool Navigator::MoveTo(int _object, const GameController& _level, double _at)
{
    FirstPersonController* body = FirstPersonController::instance.get();
    const engine::Transform& bodyTransform = body->transform();
    const Vector3 position = bodyTransform.position();
    const auto push = [&](const Vector3& _heading)
    {
        fingers.Walk({glm::dot(_heading, Flat(bodyTransform.right())),
                      glm::dot(_heading, Flat(bodyTransform.forward()))});
    };
    if (_at < backOffUntil)
    {
        // Out of the corner first, as a person steps back: from inside a notch the next place
        // often lies the same way, and walking at it again only wedges the body in deeper.
        push(-walkHeading);
        return true;
    }
    if (_at < detourUntil)
    {
        push(detourHeading);
        return true;
    }
    if (!vantage)
    {
        if (_at < nextVantageSearch)
        {
            return true;
        }
        const DirtyObject& object =
            *CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
        std::optional<Vantage> found = FindVantage(object, _object, sampledDirt.Of(_object), failed, position,
                                                   _level.characterController.get(), _at);
        if (!found)
        {
            if (++misses >= kVantageMisses)
            {
                return false;
            }
            nextVantageSearch = _at + 0.5; // a search casts a few thousand rays
            failed.Clear();                // everything failed once: try it all again
            return true;
        }
        vantage = std::move(found);
        misses = 0;
        walkCheckPos = position;
        walkCheckAt = _at;
        postureTried = false;
        arrivedAt = -1.0;
        stalls = 0;
    }
    const Vector3 towards = Flat(vantage->place - position);
    if (glm::length(towards) < 0.35f)
    {
        // Here: take the posture the place was chosen for, then spray what shows; else elsewhere.
        fingers.LiftStick();
        if (!postureTried && vantage->sitting != _level.isSitting)
        {
            postureTried = true;
            fingers.QueueTap("SitStandBtn");
            aimer.HoldSearchUntil(_at + 1.2); // the change of size takes a second
            return true;
        }
        if (arrivedAt < 0.0)
        {
            arrivedAt = _at;
        }
        if (_at - arrivedAt < 1.5)
        {
            return true; // the posture settles and the aim search looks around
        }
        for (int sample : vantage->samples)
        {
            failed.Mark(_object, sample, _at); // promised from here, but not in sight after all
        }
        vantage.reset();
        return true;
    }
    if (_at - walkCheckAt > 1.5)
    {
        if (glm::length(Flat(position - walkCheckPos)) < 0.25f)
        {
            if (++stalls <= kDetoursPerPlace)
            {
                // A wall or a wing between here and there: step back, then walk along it, one
                // side and then the other for longer, as a person feels their way round.
                const float side = stalls % 2 == 1 ? 1.0f : -1.0f;
                detourHeading = Vector3(walkHeading.z * side, 0.0f, -walkHeading.x * side);
                backOffUntil = _at + kBackOffFor;
                detourUntil = backOffUntil + kDetourFor * stalls;
                walkCheckPos = position;
                walkCheckAt = detourUntil;
                return true;
            }
            for (int sample : vantage->samples)
            {
                failed.Mark(_object, sample, _at); // stuck against something on the way there
            }
            vantage.reset();
            backOffUntil = _at + kBackOffFor;
            return true;
        }
        walkCheckPos = position;
        walkCheckAt = _at;
    }
    walkHeading = glm::normalize(towards);
    push(walkHeading);
    return true;
}

} // namespace jetwash
