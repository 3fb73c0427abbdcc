/*
 * Builds a small propeller plane and a hangar from simple shapes sized by a few named values.
 * AircraftRecipes pairs each model's name, value ranges and part names with its builder function.
 * A builder reads its values, adds shapes to the named parts of its own ModelBuilder and returns
 * the finished model. Y is up with the ground at 0; the plane's nose points to +Z and the hangar's
 * doors face -Z.
 */
#include "game/content/RecipeFamilies.h"

#include "engine/render/Primitives.h"
#include "game/content/ModelBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace jetwash::recipes
{

namespace
{
using engine::Matrix4;
using engine::MeshData;
using engine::Vector3;
namespace Primitives = engine::Primitives;

// Aircraft and where they are kept.

BuiltModel SmallPlane(const RecipeValues& _v)
{
    const float length = Get(_v, "length");
    const float span = Get(_v, "wingSpan");
    ModelBuilder b({"fuselage", "wings", "tail", "glass", "propeller", "wheels"});
    const float gear = 0.75f;
    const float bodyR = length * 0.085f;
    // The body's underside hangs at gear height whatever the length: at length 7 the radius is
    // 0.595 and the centre line lies 1.345 up.
    const float bodyY = gear + bodyR;
    // The fuselage: a capsule lying along Z, a little thicker at the front.
    b.Mesh("fuselage", Primitives::Capsule(bodyR, length * 0.82f, 20, 6),
           Place({0.0f, bodyY, 0.0f}, {90.0f, 0.0f, 0.0f}));
    b.Block("glass", Place({0.0f, bodyY + bodyR * 0.85f, length * 0.12f}, {-8.0f, 0.0f, 0.0f}),
            {bodyR * 1.3f, bodyR * 0.7f, length * 0.2f}, kNegY);
    // Low wings with a little dihedral, the chord along Z.
    const float chord = length * 0.2f;
    for (const float side : {-1.0f, 1.0f})
    {
        // The inner end starts half a body radius from the middle, inside the fuselage, so no gap
        // shows at the root. The span * 0.02 lifts the centre about as much as the 4 degree slope
        // climbs over a quarter span, which keeps the root near its height.
        b.Block("wings",
                Place({side * span * 0.25f, bodyY - bodyR * 0.6f + span * 0.02f, length * 0.05f},
                      {0.0f, 0.0f, side * 4.0f}),
                {span * 0.5f - bodyR, 0.07f, chord}, 0);
        b.Block("tail", {side * length * 0.11f, bodyY + bodyR * 0.1f, -length * 0.4f},
                {length * 0.22f - bodyR * 0.5f, 0.05f, chord * 0.55f}, 0);
        // Landing gear legs and wheels under the wings.
        b.Block("wheels", {side * span * 0.12f, gear * 0.6f, length * 0.12f}, {0.05f, gear * 0.7f, 0.08f}, 0);
        b.Wheel("wheels", {side * span * 0.12f, 0.22f, length * 0.12f}, 0.22f, 0.12f);
    }
    b.Block("tail", {0.0f, bodyY + bodyR + length * 0.07f, -length * 0.4f},
            {0.05f, length * 0.15f, chord * 0.6f}, 0);
    const float noseZ = length * 0.5f;
    b.Mesh("propeller", Primitives::Sphere(bodyR * 0.45f, 12, 8), Place({0.0f, bodyY, noseZ}));
    b.Block("propeller", Place({0.0f, bodyY, noseZ + 0.04f}, {0.0f, 0.0f, 20.0f}),
            {0.12f, length * 0.22f, 0.03f}, 0);
    b.Wheel("wheels", {0.0f, 0.14f, -length * 0.44f}, 0.14f, 0.08f);
    return b.Finish();
}

BuiltModel Hangar(const RecipeValues& _v)
{
    const float width = Get(_v, "width");
    const float depth = Get(_v, "depth");
    const float height = Get(_v, "height");
    ModelBuilder b({"walls", "roof", "doors"});
    b.Block("walls", {0.0f, height * 0.5f, 0.0f}, {width, height, depth}, kNegY | kPosY);
    // An arched roof: a flattened cylinder lying along Z, its lower half inside the walls.
    Matrix4 arch = Place({0.0f, height, 0.0f}, {90.0f, 0.0f, 0.0f}) *
                   glm::scale(Matrix4(1.0f), Vector3(width * 0.5f, depth, width * 0.18f));
    // The scaling acts first, on the cylinder's own axes; the turn then lays its Y along the
    // depth. At width 18 and height 6 the crown stands 3.24 above the walls, at 9.24.
    b.Mesh("roof", Primitives::Cylinder(1.0f, 1.0f, 24), arch);
    b.Block("doors", {0.0f, height * 0.45f, -depth * 0.5f - 0.03f}, {width * 0.8f, height * 0.9f, 0.06f},
            kPosZ);
    return b.Finish();
}
} // namespace

std::vector<ModelRecipe> AircraftRecipes()
{
    // The value names must match the strings the builders pass to Get, and the part names repeat
    // their ModelBuilder lists, so change both together.
    return {
        {"smallPlane",
         {{"length", 5.0f, 10.0f, 7.0f}, {"wingSpan", 6.0f, 14.0f, 9.5f}},
         {"fuselage", "wings", "tail", "glass", "propeller", "wheels"},
         SmallPlane},
        {"hangar",
         {{"width", 8.0f, 40.0f, 18.0f}, {"depth", 8.0f, 50.0f, 20.0f}, {"height", 3.0f, 12.0f, 6.0f}},
         {"walls", "roof", "doors"},
         Hangar},
    };
}

} // namespace jetwash::recipes
