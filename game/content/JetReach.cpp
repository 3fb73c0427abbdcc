#include "game/content/JetReach.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

namespace jetwash
{

namespace
{
using engine::Vector3;

constexpr int kAimSteps = 12;         // the nozzle's swing with the head settles in a dozen
constexpr float kAimedWithin = 2.0f;  // degrees between the jet's axis and the point
constexpr float kSameFace = 0.02f;    // metres short of the point a hit may be and still be it
constexpr float kBesidePoints = 1.5f; // metres the eyes may be past the reach, the gun reaching ahead
constexpr float kFacesUp = 0.25f;     // a face's normal this far up (or down) is washed from above (below)
constexpr int kBrushProbes = 8;       // texels tried round the brush's oval, at its rim and halfway
constexpr size_t kFewestTried = 20;   // points tried before the share may be settled early
constexpr double kSettledZ = 3.3;     // about one in a thousand to call it wrongly
constexpr unsigned kShuffleSeed = 2024;

float YawOf(const Vector3& _v)
{
    return glm::degrees(std::atan2(_v.x, _v.z));
}

float ElevationOf(const Vector3& _v)
{
    return glm::degrees(std::atan2(_v.y, std::sqrt(_v.x * _v.x + _v.z * _v.z)));
}

float DeltaAngle(float _from, float _to)
{
    float delta = std::fmod(_to - _from, 360.0f);
    delta = delta > 180.0f ? delta - 360.0f : delta;
    return delta < -180.0f ? delta + 360.0f : delta;
}

float FlatDistance(const Vector3& _a, const Vector3& _b)
{
    return std::hypot(_a.x - _b.x, _a.z - _b.z);
}

// The places worth trying for the points: those within reach of them, thinned to one a
// cell whose size grows with the distance, since far off a step aside changes little.
std::vector<Vector3> Vantages(const std::vector<DirtPoint>& _points, const std::vector<Vector3>& _places,
                              float _reach)
{
    engine::Vector2 low(INFINITY);
    engine::Vector2 high(-INFINITY);
    for (const DirtPoint& point : _points)
    {
        low = glm::min(low, engine::Vector2(point.position.x, point.position.z));
        high = glm::max(high, engine::Vector2(point.position.x, point.position.z));
    }
    std::vector<Vector3> vantages;
    std::unordered_set<std::uint64_t> cells;
    for (const Vector3& place : _places)
    {
        const engine::Vector2 flat(place.x, place.z);
        const float away = glm::length(glm::max(glm::max(low - flat, flat - high), engine::Vector2(0.0f)));
        if (away > _reach + kBesidePoints)
        {
            continue;
        }
        const int ring = away < 3.0f ? 0 : (away < 7.0f ? 1 : 2);
        const float size = 0.6f * static_cast<float>(1 << ring);
        const auto cell = [&](float _v, float _size)
        {
            return static_cast<std::uint64_t>(
                static_cast<std::uint16_t>(static_cast<std::int32_t>(std::floor(_v / _size))));
        };
        const std::uint64_t key = static_cast<std::uint64_t>(ring) << 48 | cell(place.x, size) << 32 |
                                  cell(place.z, size) << 16 | cell(place.y, 0.5f);
        if (cells.insert(key).second)
        {
            vantages.push_back(place);
        }
    }
    return vantages;
}

bool SeesFrom(const TriangleTree& _world, int _object, const DirtPoint& _point, const Vector3& _feet,
              const BodyPosture& _posture, const PlayerReach& _player, float _reach)
{
    // The controller hovers its skin above the floor.
    const Vector3 eye = _feet + Vector3(0.0f, _player.skinWidth + _posture.eyeHeight, 0.0f);
    const float tilt = _point.normal.y > kFacesUp ? _player.jetSpread
                                                  : (_point.normal.y < -kFacesUp ? -_player.jetSpread : 0.0f);
    const std::optional<NozzleAim> aim = AimAt(eye, _posture, _point.position, _player, tilt);
    if (!aim)
    {
        return false;
    }
    const Vector3 towards = _point.position - aim->nozzle;
    const float distance = glm::length(towards);
    if (distance > _reach || glm::dot(_point.normal, -towards) <= 0.0f)
    {
        return false;
    }
    const std::optional<TreeHit> hit = _world.Ray(aim->nozzle, towards / distance, distance + kSameFace);
    if (!hit || hit->mesh != _object || hit->distance < distance - kSameFace)
    {
        return false;
    }
    const Vector3 gun = aim->nozzle - eye;
    const float length = glm::length(gun);
    return length < 1e-4f || !_world.Ray(eye, gun / length, length);
}

// Whether the share of the points tried so far (Wilson's interval) lies clearly on one side
// of _needed.
bool Settled(size_t _reached, size_t _tried, float _needed)
{
    const double n = static_cast<double>(_tried);
    const double p = static_cast<double>(_reached) / n;
    const double z2 = kSettledZ * kSettledZ;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = kSettledZ * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return centre - half > _needed || centre + half < _needed;
}

// One face of the mesh: the same plane, so a neighbour there shows as the point does.
bool SameFace(const DirtPoint& _a, const DirtPoint& _b)
{
    return glm::dot(_a.normal, _b.normal) > 0.99f &&
           std::fabs(glm::dot(_a.normal, _b.position - _a.position)) < 0.01f;
}
} // namespace

std::optional<NozzleAim> AimAt(const Vector3& _eye, const BodyPosture& _posture, const Vector3& _target,
                               const PlayerReach& _player, float _tilt)
{
    // Turn the head so its own direction meets the point, then correct for the nozzle's offset
    // from the eyes and the jet's tilt from the look until the jet's axis runs through it.
    const Vector3 look = _target - _eye;
    float yaw = YawOf(look) - YawOf(_posture.jet);
    float pitch = ElevationOf(_posture.jet) - ElevationOf(look) - _tilt; // down is positive
    NozzleAim aim;
    for (int step = 0; step <= kAimSteps; ++step)
    {
        pitch = std::clamp(pitch, _player.minimumPitch, _player.maximumPitch);
        const engine::Quaternion head = engine::Euler(pitch, yaw, 0.0f);
        aim = {_eye + head * _posture.nozzle, head * _posture.jet};
        const Vector3 towards = _target - aim.nozzle;
        if (glm::length(towards) < 1e-3f)
        {
            return std::nullopt;
        }
        if (step == kAimSteps)
        {
            const float off = glm::degrees(std::acos(
                std::clamp(glm::dot(glm::normalize(towards), glm::normalize(aim.jet)), -1.0f, 1.0f)));
            return off <= std::fabs(_tilt) + kAimedWithin ? std::optional<NozzleAim>(aim) : std::nullopt;
        }
        yaw += DeltaAngle(YawOf(aim.jet), YawOf(towards));
        pitch -= ElevationOf(towards) + _tilt - ElevationOf(aim.jet);
    }
    return std::nullopt;
}

float ReachableShare(const TriangleTree& _world, int _object, const DirtTexels& _texels,
                     const std::vector<DirtPoint>& _points, const std::vector<Vector3>& _places,
                     const PlayerReach& _player, const ReachRules& _rules)
{
    if (_points.empty())
    {
        return 1.0f;
    }
    const float reach = std::min(_rules.rayDistance, _player.jetCarry);
    const std::vector<Vector3> vantages = Vantages(_points, _places, reach);
    // Neighbouring points mostly show from the same place: that one is tried first.
    size_t last = vantages.size();
    const auto sees = [&](const DirtPoint& _point)
    {
        const auto from = [&](size_t _place)
        {
            const Vector3& feet = vantages[_place];
            return FlatDistance(feet, _point.position) <= reach + kBesidePoints &&
                   (SeesFrom(_world, _object, _point, feet, _player.standing, _player, reach) ||
                    SeesFrom(_world, _object, _point, feet, _player.sitting, _player, reach));
        };
        if (last < vantages.size() && from(last))
        {
            return true;
        }
        for (size_t i = 0; i < vantages.size(); ++i)
        {
            if (i != last && from(i))
            {
                last = i;
                return true;
            }
        }
        return false;
    };
    // A point out of sight is still washed by the brush's oval round a strike on a texel beside
    // it in the mask: on another face (the mask's neighbour across a seam) or where its own face
    // shows. Neighbours on its own face hidden alike are not tried again.
    const auto brushed = [&](const DirtPoint& _point)
    {
        for (const float scale : {1.0f, 0.5f})
        {
            for (int k = 0; k < kBrushProbes; ++k)
            {
                const float angle = 6.2831853f * static_cast<float>(k) / kBrushProbes;
                // Cut towards the centre, so the texel lies inside the oval.
                const std::optional<DirtPoint> beside = _texels.At(
                    _point.texelX +
                        static_cast<int>(scale * static_cast<float>(_rules.ovalWidth) * std::cos(angle)),
                    _point.texelY +
                        static_cast<int>(scale * static_cast<float>(_rules.ovalHeight) * std::sin(angle)));
                if (beside && !SameFace(_point, *beside) && sees(*beside))
                {
                    return true;
                }
            }
        }
        return false;
    };
    // In a shuffled order, so that the points tried so far are a fair sample of them all.
    std::vector<size_t> order(_points.size());
    std::iota(order.begin(), order.end(), size_t{0});
    engine::Random shuffle(kShuffleSeed);
    for (size_t i = order.size(); i > 1; --i)
    {
        std::swap(order[i - 1], order[shuffle.Range(0u, static_cast<std::uint32_t>(i))]);
    }
    size_t reached = 0;
    size_t tried = 0;
    for (const size_t index : order)
    {
        const DirtPoint& point = _points[index];
        reached += sees(point) || brushed(point) ? 1u : 0u;
        ++tried;
        if (tried >= kFewestTried && Settled(reached, tried, _rules.needed))
        {
            break;
        }
    }
    return static_cast<float>(reached) / static_cast<float>(tried);
}

} // namespace jetwash
