#include "VantageSearch.h"

#include "AimMath.h"
#include "BodyFit.h"
#include "FailedPoints.h"
#include "SampledDirt.h"
#include "Sight.h"

#include "engine/render/MeshRenderer.h"
#include "game/gameplay/DirtyObject.h"

#include <algorithm>
#include <cmath>

namespace jetwash
{

namespace
{
using engine::Vector3;

constexpr int kVantageAngles = 16;      // places tried on each ring around an object
constexpr size_t kVantageSamples = 250; // dirt points tested from each place
} // namespace

std::optional<Vantage> FindVantage(const DirtyObject& _object, int _index, const ObjectSamples& _samples,
                                   const FailedPoints& _failed, const Vector3& _standing,
                                   const engine::CharacterController* _body, double _at)
{
    const engine::MeshRenderer* renderer = _object.GetComponent<engine::MeshRenderer>();
    const Vector3& position = _standing;
    const engine::Matrix4& toWorld = _object.transform().localToWorldMatrix();

    // The dirt still to do, thinned to a few hundred points for the sight tests.
    struct Point
    {
        int index;
        Vector3 at;
        Vector3 normal;
    };
    std::vector<Point> dirt;
    for (size_t i = 0; i < _samples.samples.size(); ++i)
    {
        const DirtSample& sample = _samples.samples[i];
        if (_object.IsDirtAt(sample.texelX, sample.texelY) &&
            !_failed.Avoided(_index, static_cast<int>(i), _at))
        {
            dirt.push_back({static_cast<int>(i), Vector3(toWorld * engine::Vector4(sample.position, 1.0f)),
                            glm::normalize(Vector3(toWorld * engine::Vector4(sample.normal, 0.0f)))});
        }
    }
    if (dirt.empty())
    {
        return std::nullopt;
    }
    const size_t stride = std::max<size_t>(1, dirt.size() / kVantageSamples);
    const engine::Bounds bounds = renderer ? renderer->worldBounds() : engine::Bounds{};
    const Vector3 centre = renderer ? bounds.center() : _object.transform().position();
    const float size = renderer ? 0.5f * std::max(bounds.size().x, bounds.size().z) : 1.0f;

    // Places on rings around the object, standing or sitting, scored by the dirt in sight of the
    // nozzle there, less a little for the walk.
    float bestScore = 0.0f;
    std::optional<Vantage> best;
    std::vector<Vector3> places;
    for (const float ring : {size + 2.2f, size + 3.5f, size + 7.0f})
    {
        for (int k = 0; k < kVantageAngles; ++k)
        {
            const float angle = 6.2831853f * static_cast<float>(k) / kVantageAngles;
            places.push_back(Flat(centre) + Vector3(std::sin(angle), 0.0f, std::cos(angle)) * ring);
        }
    }
    // In front of dirt here and there, for long objects whose rings stand too far out.
    for (size_t i = 0; i < dirt.size(); i += std::max<size_t>(1, dirt.size() / 24))
    {
        Vector3 away = Flat(dirt[i].normal);
        away = glm::length(away) > 0.3f ? away : Flat(dirt[i].at - centre);
        if (glm::length(away) > 1e-3f)
        {
            places.push_back(Flat(dirt[i].at) + glm::normalize(away) * 2.6f);
        }
    }
    for (Vector3 place : places)
    {
        place.y = position.y;
        if (!BodyFits(_body, place))
        {
            continue; // something stands there, or the body would not fit between things
        }
        const Vector3 facing = glm::normalize(Flat(centre - place) + Vector3(0.0f, 1e-4f, 0.0f));
        for (const bool sitting : {false, true})
        {
            const Vector3 nozzle =
                place + facing * (sitting ? 0.35f : 0.85f) + Vector3(0.0f, sitting ? 0.55f : 1.25f, 0.0f);
            std::vector<int> seen;
            for (size_t i = 0; i < dirt.size(); i += stride)
            {
                const Point& point = dirt[i];
                const Vector3 towards = point.at - nozzle;
                const float distance = glm::length(towards);
                if (distance < kNearest || distance > kSprayRange - 1.0f ||
                    glm::dot(point.normal, -towards / distance) < 0.2f ||
                    !SeesPoint(_object, nozzle, point.at, _samples.samples[static_cast<size_t>(point.index)]))
                {
                    continue;
                }
                seen.push_back(point.index);
            }
            const float score = static_cast<float>(seen.size()) - 0.3f * glm::length(Flat(place - position)) -
                                (sitting ? 0.5f : 0.0f);
            if (!seen.empty() && (!best || score > bestScore))
            {
                bestScore = score;
                best = Vantage{place, sitting, std::move(seen)};
            }
        }
    }
    return best;
}

} // namespace jetwash
