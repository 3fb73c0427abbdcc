// The autoplayer's geometry: where a mesh's texels lie in space, and the look angles that put
// a jet onto a point.

#include "automation/AimMath.h"
#include "automation/DirtSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace jetwash;
using engine::Vector2;
using engine::Vector3;

namespace
{

// A 2 x 1 quad in the XY plane whose texture is mirrored left to right and uses only the
// upper half of the mask: u = 1 - x / 2, v = 0.5 + y / 2.
engine::MeshData MirroredQuad()
{
    engine::MeshData mesh;
    mesh.positions = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    mesh.normals.assign(4, Vector3(0, 0, -1));
    mesh.uvs = {{1.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    mesh.indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

TEST(DirtSamples, EachSampleLiesOnTheTexelItsPlaceMapsTo)
{
    constexpr int kW = 64;
    constexpr int kH = 32;
    const std::vector<DirtSample> samples = SampleDirtTexels(MirroredQuad(), kW, kH, 4.0f, 10000);
    // The quad covers 64 x 16 texels: about one sample per 4 of them.
    EXPECT_GT(samples.size(), 200u);
    EXPECT_LT(samples.size(), 400u);
    std::set<std::pair<int, int>> texels;
    for (const DirtSample& s : samples)
    {
        int x = 0;
        int y = 0;
        TexelOf({1.0f - s.position.x / 2.0f, 0.5f + s.position.y / 2.0f}, kW, kH, x, y);
        ASSERT_EQ(std::make_pair(s.texelX, s.texelY), std::make_pair(x, y))
            << "at " << s.position.x << ", " << s.position.y;
        EXPECT_GE(s.texelY, kH / 2) << "the lower half of the mask is not on the mesh";
        EXPECT_NEAR(std::abs(s.normal.z), 1.0f, 1e-5f);
        texels.insert({s.texelX / 8, s.texelY / 8});
    }
    EXPECT_EQ(texels.size(), 8u * 2u) << "the samples spread over the whole area";
}

TEST(DirtSamples, TheCapWidensTheCellAndDegenerateTrianglesAreSkipped)
{
    engine::MeshData mesh = MirroredQuad();
    EXPECT_LE(SampleDirtTexels(mesh, 1024, 1024, 1.0f, 500).size(), 560u);
    // A triangle with no area in space (a repeated corner), and one with none in texture space
    // (two corners share a texture coordinate).
    mesh.positions.push_back({5, 5, 5});
    mesh.uvs.push_back(mesh.uvs[0]);
    mesh.indices.insert(mesh.indices.end(), {4, 4, 0, 0, 1, 4});
    const size_t quad = SampleDirtTexels(MirroredQuad(), 64, 32, 4.0f, 10000).size();
    EXPECT_EQ(SampleDirtTexels(mesh, 64, 32, 4.0f, 10000).size(), quad);
    mesh.uvs.pop_back();
    EXPECT_TRUE(SampleDirtTexels(mesh, 64, 32, 4.0f, 10000).empty())
        << "no texture coordinates for every vertex";
}

TEST(AimMath, AnglesOfDirections)
{
    EXPECT_FLOAT_EQ(YawOf({0, 0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(YawOf({1, 0, 0}), 90.0f) << "+X is to the right";
    EXPECT_FLOAT_EQ(std::abs(YawOf({0, 0, -1})), 180.0f);
    EXPECT_FLOAT_EQ(ElevationOf({0, 1, 1}), 45.0f);
    EXPECT_FLOAT_EQ(ElevationOf({3, -4, 0}), -53.130102f);
    struct Row
    {
        float from, to, delta;
    };
    for (const Row row :
         {Row{10, 30, 20}, Row{170, -170, 20}, Row{-170, 170, -20}, Row{0, 540, 180}, Row{5, 5, 0}})
    {
        EXPECT_FLOAT_EQ(engine::Mathf::DeltaAngle(row.from, row.to), row.delta)
            << row.from << " to " << row.to;
    }
}

TEST(AimMath, TheLaunchElevationLandsTheJetOnThePoint)
{
    EXPECT_FLOAT_EQ(*LaunchElevation(4, 4, 10, 0), 45.0f) << "without gravity, the straight line";
    struct Row
    {
        float horizontal, height;
    };
    constexpr float kSpeed = 14.0f;
    constexpr float kGravity = 9.81f;
    for (const Row row : {Row{6, 0}, Row{8, -1.5f}, Row{3, 2}, Row{12, 1}})
    {
        const std::optional<float> elevation = LaunchElevation(row.horizontal, row.height, kSpeed, kGravity);
        ASSERT_TRUE(elevation) << row.horizontal;
        const float a = *elevation / 57.2957795f;
        const float t = row.horizontal / (kSpeed * std::cos(a));
        const float y = kSpeed * std::sin(a) * t - 0.5f * kGravity * t * t;
        EXPECT_NEAR(y, row.height, 1e-3f) << row.horizontal << ", " << row.height;
        EXPECT_GT(*elevation, ElevationOf({row.horizontal, row.height, 0})) << "aims above the point";
    }
    EXPECT_EQ(LaunchElevation(40, 0, kSpeed, kGravity), std::nullopt) << "out of reach";
}

} // namespace
