/*
 * Checks mesh data as plain numbers, without drawing: texture layout and facing of the built-in
 * shapes, repair of bad input, and merging of several meshes into one atlas. The helpers at the
 * top turn layout rules into counts, where zero means that the rule holds. StrictlyInside builds
 * on Cross, OverlappingSamples builds on StrictlyInside, and both the shape tests and the merge
 * test use that last one. The helpers read arrays without bounds checks, so the shape test asserts
 * sizes and indices before it calls them.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshMerge.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
namespace Primitives = engine::Primitives;

namespace
{

// Twice the signed area of the texture-space triangle.
float Cross(const Vector2& _a, const Vector2& _b, const Vector2& _c)
{
    // The sign gives the winding: (0,0), (1,0), (0,1) yields 1, and swapping the last two points
    // yields -1.
    return (_b.x - _a.x) * (_c.y - _a.y) - (_b.y - _a.y) * (_c.x - _a.x);
}

// A point is inside when it lies on the same side of all three edges. A triangle with almost no
// area contains nothing, so collapsed triangles never count as overlaps.
bool StrictlyInside(const Vector2& _p, const Vector2& _a, const Vector2& _b, const Vector2& _c)
{
    const float area = Cross(_a, _b, _c);
    if (std::fabs(area) < 1e-9f)
    {
        return false;
    }
    // Multiplying by the sign of the area lets one test serve both windings, since mirrored
    // texture islands are legal.
    const float s = area > 0.0f ? 1.0f : -1.0f;
    constexpr float kEdge = 1e-5f; // shared edges are not overlaps
    return Cross(_a, _b, _p) * s > kEdge && Cross(_b, _c, _p) * s > kEdge && Cross(_c, _a, _p) * s > kEdge;
}

// Samples a fine grid of texture space and counts the triangles covering each sample: a
// dirt mask needs at most one surface spot per pixel.
int OverlappingSamples(const MeshData& _mesh, int _grid = 160)
{
    // Samples lie 1 / _grid apart, so an overlap narrower than that can go unnoticed. The cost is
    // the number of samples times the number of triangles.
    int overlaps = 0;
    for (int y = 0; y < _grid; ++y)
    {
        for (int x = 0; x < _grid; ++x)
        {
            // The two unequal offsets keep samples off round texture coordinates and off the
            // diagonals of square cells, where shape edges tend to lie.
            const Vector2 p((static_cast<float>(x) + 0.37f) / static_cast<float>(_grid),
                            (static_cast<float>(y) + 0.61f) / static_cast<float>(_grid));
            int covering = 0;
            for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
            {
                covering += StrictlyInside(p, _mesh.uvs[_mesh.indices[i]], _mesh.uvs[_mesh.indices[i + 1]],
                                           _mesh.uvs[_mesh.indices[i + 2]]);
            }
            // A sample counts once, however many triangles cover it.
            overlaps += covering > 1;
        }
    }
    return overlaps;
}

// Triangles face outwards from the centre of a convex solid.
int InwardTriangles(const MeshData& _mesh)
{
    // Compares each face normal with the direction from the origin to the face's centre, so the
    // solid must contain the origin. Triangles without area, which have no usable normal, are
    // skipped.
    int inward = 0;
    for (size_t i = 0; i + 2 < _mesh.indices.size(); i += 3)
    {
        const Vector3& a = _mesh.positions[_mesh.indices[i]];
        const Vector3& b = _mesh.positions[_mesh.indices[i + 1]];
        const Vector3& c = _mesh.positions[_mesh.indices[i + 2]];
        const Vector3 normal = glm::cross(b - a, c - a);
        inward += glm::dot(normal, (a + b + c) / 3.0f) < 0.0f && glm::length(normal) > 1e-9f;
    }
    return inward;
}

// The mesh is built by a function, so the work happens inside the running test and not when the
// cases are registered. The convex flag turns on the facing check, which has no meaning for an
// open sheet such as the plane.
struct PrimitiveCase
{
    std::string name;
    std::function<MeshData()> make;
    bool convex;
};

class PrimitiveLayout : public ::testing::TestWithParam<PrimitiveCase>
{
};

TEST_P(PrimitiveLayout, TextureCoordinatesStayInTheSquareWithoutOverlapAndFacesPointOut)
{
    const MeshData mesh = GetParam().make();
    // An empty mesh would pass every loop below, so it is ruled out first.
    ASSERT_GT(mesh.triangleCount(), 0);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    for (const Vector2& uv : mesh.uvs)
    {
        EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << uv.x << ", " << uv.y;
    }
    for (std::uint32_t index : mesh.indices)
    {
        // Fatal on purpose: the overlap and facing helpers use these indices directly and would
        // read past the arrays.
        ASSERT_LT(index, mesh.positions.size());
    }
    EXPECT_EQ(OverlappingSamples(mesh), 0);
    if (GetParam().convex)
    {
        EXPECT_EQ(InwardTriangles(mesh), 0);
    }
}

// ShortCapsule covers the odd proportion where the second size, 0.2, is smaller than the first,
// 0.5. The final lambda turns each case name into part of the test name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveLayout,
    ::testing::Values(PrimitiveCase{"Box",
                                    [] {
                                        return Primitives::Box({1.3f, 0.4f, 2.0f});
                                    },
                                    true},
                      PrimitiveCase{"Plane",
                                    [] {
                                        return Primitives::Plane({4.0f, 2.0f}, 3);
                                    },
                                    false},
                      PrimitiveCase{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 12); }, true},
                      PrimitiveCase{"Sphere", [] { return Primitives::Sphere(0.5f, 12, 8); }, true},
                      PrimitiveCase{"Capsule", [] { return Primitives::Capsule(0.3f, 1.5f, 12, 4); }, true},
                      PrimitiveCase{"ShortCapsule", [] { return Primitives::Capsule(0.5f, 0.2f, 10, 3); },
                                    true}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& _info) { return _info.param.name; });

TEST(Mesh, MalformedDataIsRepairedNotDrawnPastItsVertices)
{
    MeshData data;
    data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    data.normals = {{0, 0, -1}};             // too few
    data.indices = {0, 1, 2, 0, 1, 7, 2, 1}; // a good triangle, one past the vertices, a stray pair
    const engine::Mesh mesh(data, "Broken");
    // Index 7 does not exist among 3 vertices, so its whole triangle goes; the last two indices
    // form no triangle and go too.
    EXPECT_EQ(mesh.data().indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.data().normals.size(), 3u);
    EXPECT_EQ(mesh.data().uvs.size(), 3u);
    EXPECT_EQ(mesh.bounds().max, Vector3(1, 2, 0));
    // With no vertices the bounds must have size zero, not the inverted extremes that a plain
    // minimum and maximum search starts from.
    const engine::Mesh empty(MeshData{});
    EXPECT_EQ(empty.bounds().size(), Vector3(0.0f));
}

TEST(MeshMerge, PartsKeepTheirOwnAreaOfTheAtlasSizedBySurface)
{
    const MeshData small = Primitives::Box(Vector3(0.5f));
    const MeshData large = Primitives::Box(Vector3(1.0f)); // four times the surface
    const auto moved = glm::translate(engine::Matrix4(1.0f), Vector3(3.0f, 0.0f, 0.0f));
    const engine::MergedMesh merged =
        engine::MergeMeshes({{small, engine::Matrix4(1.0f)}, {large, moved}, {Primitives::Cylinder(), {}}});

    ASSERT_EQ(merged.atlasRects.size(), 3u);
    // Both boxes have the same number of vertices, hence the factor 2; merging must neither drop
    // nor share vertices.
    EXPECT_EQ(merged.mesh.vertexCount(), small.vertexCount() * 2 + Primitives::Cylinder().vertexCount());
    EXPECT_EQ(OverlappingSamples(merged.mesh, 200), 0);
    for (const Vector4& r : merged.atlasRects)
    {
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        // In a rect, x and y are the corner and z and w the width and height, so the far edge is a
        // sum and needs a little room for rounding.
        EXPECT_LE(r.x + r.z, 1.0f + 1e-5f);
        EXPECT_LE(r.y + r.w, 1.0f + 1e-5f);
    }
    // Same shape, twice the size: twice the side of atlas.
    EXPECT_NEAR(merged.atlasRects[1].z / merged.atlasRects[0].z, 2.0f, 0.05f);
    // The second part's vertices moved with its matrix and its coordinates moved into its rect.
    const Vector4 r = merged.atlasRects[1];
    // Parts keep their order, so with n vertices per box the second part owns n to 2n - 1.
    for (int i = small.vertexCount(); i < small.vertexCount() * 2; ++i)
    {
        // The box has half size 0.5 and moved by 3, so its x runs from 2.5 to 3.5; without the
        // matrix it would end at 0.5.
        EXPECT_GT(merged.mesh.positions[static_cast<size_t>(i)].x, 2.0f);
        const Vector2 uv = merged.mesh.uvs[static_cast<size_t>(i)];
        EXPECT_TRUE(uv.x >= r.x - 1e-5f && uv.x <= r.x + r.z + 1e-5f && uv.y >= r.y - 1e-5f &&
                    uv.y <= r.y + r.w + 1e-5f);
    }
}

TEST(MeshMerge, PackingSurvivesDegenerateSizes)
{
    // Mixes normal sizes with a zero width and a NaN; neither may spoil the placement of the
    // others, and each input still gets its rect.
    const std::vector<Vector2> sizes = {{1.0f, 1.0f}, {0.0f, 2.0f}, {std::nanf(""), 1.0f}, {3.0f, 0.5f}};
    const auto rects = engine::PackAtlas(sizes, 0.01f);
    ASSERT_EQ(rects.size(), sizes.size());
    for (size_t i = 0; i < rects.size(); ++i)
    {
        EXPECT_TRUE(std::isfinite(rects[i].x) && std::isfinite(rects[i].z)) << i;
        EXPECT_LE(rects[i].x + rects[i].z, 1.0f + 1e-5f) << i;
        EXPECT_LE(rects[i].y + rects[i].w, 1.0f + 1e-5f) << i;
        // Starting at i + 1 checks each pair once and never compares a rect with itself.
        for (size_t j = i + 1; j < rects.size(); ++j)
        {
            // Two rects are apart when, on at least one axis, one ends before the other begins: x
            // 0 to 0.4 and x 0.5 to 0.9 are apart whatever their y ranges.
            const bool apart = rects[i].x + rects[i].z <= rects[j].x + 1e-6f ||
                               rects[j].x + rects[j].z <= rects[i].x + 1e-6f ||
                               rects[i].y + rects[i].w <= rects[j].y + 1e-6f ||
                               rects[j].y + rects[j].w <= rects[i].y + 1e-6f;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Merging nothing is allowed and gives a mesh without triangles.
    EXPECT_TRUE(engine::MergeMeshes({}).mesh.indices.empty());
}

} // namespace
