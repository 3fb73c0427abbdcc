/*
 * Keeps the nozzle on one dirty point at a time. Choose filters and scores an object's samples,
 * casts rays at the best ones and stores the winner in aim. AimAndSpray then runs each frame: it
 * first decides whether the point is finished or hopeless, and otherwise steers the look and taps
 * the washer on. Points given up go to the shared failed points, which Choose consults, so the
 * next search lands elsewhere.
 */
#include "Aimer.h"

#include "AimMath.h"
#include "FailedPoints.h"
#include "Fingers.h"
#include "SampledDirt.h"
#include "Sight.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/ui/hud/UIController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace jetwash
{

namespace
{
using engine::GameObject;
using engine::Vector3;

constexpr int kCandidateRays = 40;   // rays tried per aim search
constexpr float kAimedWithin = 0.6f; // degrees: the fan is only a degree or two tall
constexpr float kSprayWithin = 3.0f; // degrees: the washer goes on once the look is this close
constexpr double kHoldOnPoint = 0.8; // game seconds aimed at a point that stays dirty
constexpr double kMostOnPoint = 2.5; // game seconds on one point at most
constexpr double kTurnFor = 2.0;     // game seconds to get the look onto a point

// The nozzle: the water's particle object, or else the camera.
GameObject* Nozzle()
{
    // Null when raycastPoint is unset: Choose then finds nothing, and AimAndSpray drops its point.
    if (CleaningManager* cleaning = CleaningManager::instance.get())
    {
        if (GameObject* point = cleaning->raycastPoint.get())
        {
            return point;
        }
    }
    return nullptr;
}
} // namespace

bool Aimer::Choose(int _object, double _at)
{
    // Set before any early return, so a search that fails also waits: one at 10.0 allows the next
    // at 10.25.
    nextSearch = _at + 0.25;
    const DirtyObject* object = CleaningManager::instance->dirtyObjects[static_cast<size_t>(_object)].get();
    GameObject* nozzle = Nozzle();
    if (!object || !nozzle)
    {
        return false;
    }
    ObjectSamples& entry = sampledDirt.Of(_object);
    const engine::Matrix4& toWorld = object->transform().localToWorldMatrix();
    const Vector3 from = nozzle->transform().position();
    const Vector3 forward = nozzle->transform().forward();
    struct Candidate
    {
        float score;
        int index;
        Vector3 point;
    };
    std::vector<Candidate> candidates;
    bool anyDirty = false;
    for (size_t i = 0; i < entry.samples.size(); ++i)
    {
        const DirtSample& sample = entry.samples[i];
        if (!object->IsDirtAt(sample.texelX, sample.texelY))
        {
            continue;
        }
        // Noted before the range and facing tests, so dirt that is merely out of reach does not
        // cause a refinement.
        anyDirty = true;
        const Vector3 point = Vector3(toWorld * engine::Vector4(sample.position, 1.0f));
        // The w of 0 keeps the object's translation out of the direction, and normalizing removes
        // the length its scale adds.
        const Vector3 normal = glm::normalize(Vector3(toWorld * engine::Vector4(sample.normal, 0.0f)));
        const Vector3 towards = point - from;
        const float distance = glm::length(towards);
        // The dot product is the cosine between the surface normal and the way back to the nozzle,
        // so 0.2 drops surfaces seen at more than about 78 degrees from head-on.
        if (distance < kNearest || distance > kSprayRange || glm::dot(normal, -towards / distance) < 0.2f)
        {
            continue;
        }
        // Rounding can push the dot product just past 1, where acos gives NaN and would spoil the
        // sort.
        const float angle =
            std::acos(std::clamp(glm::dot(forward, towards / distance), -1.0f, 1.0f)) * 57.29578f;
        // One metre weighs as much as two degrees of turning, and the lowest score wins: 10
        // degrees off at 3 m scores 16 and beats 4 degrees off at 8 m, which scores 20.
        float score = angle + 2.0f * distance;
        if (failed.Avoided(_object, static_cast<int>(i), _at))
        {
            score += 360.0f;
        }
        candidates.push_back({score, static_cast<int>(i), point});
    }
    if (!anyDirty)
    {
        // Every sample is clean but the object is not: the dirt left lies between the samples.
        entry.Refine();
        return false;
    }
    // Rays cost far more than scores, so just the best 40 are put in order and tested.
    const size_t tried = std::min<size_t>(candidates.size(), kCandidateRays);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(tried),
                      candidates.end(),
                      [](const Candidate& _a, const Candidate& _b) { return _a.score < _b.score; });
    for (size_t i = 0; i < tried; ++i)
    {
        // The added 360 sorts avoided points behind the others, and this test passes them over
        // without a ray for as long as they are avoided.
        if (candidates[i].score < 360.0f &&
            SeesPoint(*object, from, candidates[i].point,
                      entry.samples[static_cast<size_t>(candidates[i].index)]))
        {
            aim = {_object, candidates[i].index, candidates[i].point, _at, -1.0, object->cleanedPixels};
            return true;
        }
    }
    return false;
}

// Call it only while a point is held, since aim.object is used as an index straight away.
void Aimer::AimAndSpray(double _at)
{
    const DirtyObject* object =
        CleaningManager::instance->dirtyObjects[static_cast<size_t>(aim.object)].get();
    GameObject* nozzle = Nozzle();
    ObjectSamples& entry = sampledDirt.Of(aim.object);
    if (!object || !nozzle || aim.sample >= static_cast<int>(entry.samples.size()))
    {
        aim = {};
        return;
    }
    const DirtSample& sample = entry.samples[static_cast<size_t>(aim.sample)];
    if (!object->IsDirtAt(sample.texelX, sample.texelY))
    {
        aim = {};
        nextSearch = _at; // on to the nearest dirt, which sweeps the surface
        return;
    }
    // Caps the total time, however it was spent. A point chosen at 10.0 and first aimed at by 11.9
    // would have until 12.7 under the hold limit, but is let go just after 12.5.
    if (_at - aim.since > kMostOnPoint)
    {
        failed.Mark(aim.object, aim.sample, _at); // the water works around it; on to other dirt
        aim = {};
        nextSearch = _at;
        return;
    }
    if (aim.aimedSince < 0.0 && _at - aim.since > kTurnFor)
    {
        failed.Mark(aim.object, aim.sample, _at); // the look cannot get onto it
        aim = {};
        return;
    }
    if (aim.aimedSince >= 0.0 && _at - aim.aimedSince > kHoldOnPoint)
    {
        failed.Mark(aim.object, aim.sample, _at); // the water does not get there
        aim = {};
        nextSearch = _at;
        return;
    }

    // Where the jet must leave to land on the point.
    const Vector3 from = nozzle->transform().position();
    const Vector3 towards = aim.point - from;
    float elevation = ElevationOf(towards);
    // Without a particle system there is no speed or gravity to reckon with, and the straight
    // line's elevation stands.
    if (const engine::ParticleSystem* water = nozzle->GetComponent<engine::ParticleSystem>())
    {
        // Gravity's y is negative when it pulls down, while LaunchElevation wants a downward pull
        // as a positive number: -9.81 with a modifier of 0.5 becomes 4.905.
        const float gravity = -engine::Physics::gravity().y * water->main.gravityModifier;
        const std::optional<float> launch =
            LaunchElevation(glm::length(Flat(towards)), towards.y, water->main.startSpeed, gravity);
        if (!launch)
        {
            failed.Mark(aim.object, aim.sample, _at);
            aim = {};
            return;
        }
        elevation = *launch;
    }
    const Vector3 forward = nozzle->transform().forward();
    // Gravity bends the jet only vertically, so the yaw comes from the straight line and just the
    // elevation is corrected for the drop.
    const float yawError = engine::Mathf::DeltaAngle(YawOf(forward), YawOf(towards));
    const float elevationError = elevation - ElevationOf(forward);
    fingers.Look(yawError, elevationError);

    const bool aimed = std::abs(yawError) < kAimedWithin && std::abs(elevationError) < kAimedWithin;
    // Set once per point. If the look drifts off later the clock keeps running, so a wavering aim
    // cannot hold on to a point.
    if (aimed && aim.aimedSince < 0.0)
    {
        aim.aimedSince = _at;
        aim.cleanedAtAim = object->cleanedPixels;
    }
    const bool close = std::abs(yawError) < kSprayWithin && std::abs(elevationError) < kSprayWithin;
    UIController* hud = UIController::instance.get();
    // The look needs several frames to settle, and a tap takes time to act. Checking the queue
    // avoids adding another tap every frame meanwhile.
    if (close && !hud->isWaterParticleEnable && !fingers.TapsQueued())
    {
        GameObject* on = hud->sprayOnBtn.get();
        GameObject* off = hud->sprayOffBtn.get();
        // Taps the object of sprayOffBtn if it is active, else that of sprayOnBtn, and falls back
        // to the fixed name when that is unset.
        fingers.QueueTap(off && off->activeInHierarchy() ? off->name() : on ? on->name() : "SprayOffBtn");
    }
}

} // namespace jetwash
