/*
 * Tests a dirt point with a single ray, accepting the hit only if object, position and mask texel
 * all agree with the sample.
 */
#include "Sight.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"

#include <algorithm>
#include <cstdlib>

namespace jetwash
{

bool SeesPoint(const DirtyObject& _object, const engine::Vector3& _from, const engine::Vector3& _point,
               const DirtSample& _sample)
{
    const engine::Vector3 towards = _point - _from;
    const float distance = glm::length(towards);
    // The direction below is divided by this length, so it must not be near zero.
    if (distance < 1e-3f)
    {
        return false;
    }
    engine::RaycastHit hit;
    const float reach = static_cast<float>(CleaningManager::instance->rayDistance);
    // Half a metre extra carries the ray through the point's surface: 2 m away casts 2.5 m, unless
    // rayDistance is shorter.
    if (!engine::Physics::Raycast(_from, towards / distance, hit, std::min(distance + 0.5f, reach)))
    {
        return false;
    }
    const engine::GameObject* struck = hit.gameObject();
    if (!struck || struck->name() != _object.gameObject().name() || glm::length(hit.point - _point) > 0.3f)
    {
        return false;
    }
    // A face laid over another (trim on a panel) shows its own texels: the dirt beneath is out of reach.
    const engine::Texture* mask = _object.templateDirtMask.get();
    int x = 0;
    int y = 0;
    TexelOf(hit.textureCoord, mask->width(), mask->height(), x, y);
    // An oval of 6 by 4 allows 6 texels either way; the floor of 2 tolerates small rounding.
    const int brush = std::max({_object.ovalWidth, _object.ovalHeight, 2});
    return std::abs(x - _sample.texelX) <= brush && std::abs(y - _sample.texelY) <= brush;
}

} // namespace jetwash
