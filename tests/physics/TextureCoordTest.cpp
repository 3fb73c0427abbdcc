/*
 * Checks the texture coordinate that a ray reports on a mesh collider. The tests pick a point on a
 * mesh with a known layout, work out its coordinate by hand or with CellUv, and aim a ray at that
 * point. They cover an atlas, a transformed object, merged parts and a mesh shared by two
 * colliders. The last two look at hits that have no coordinates to give and at meshes the collider
 * refuses.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"

using namespace engine;

namespace
{

// A unit cube whose six faces own six cells of a 3 x 2 texture atlas, as cleanable props have.
// Face k covers u in [k % 3, k % 3 + 1] / 3 and v in [k / 3, k / 3 + 1] / 2.
struct Face
{
    // Unit axes of the face: across follows u and up follows v.
    Vector3 normal, across, up;
};
// In each row, across cross up is the opposite of the normal. AtlasCube relies on this to use one
// index order for all six faces; a row that breaks it would wind its triangles the other way.
const Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// For example, face 4 at (0, 0) has its cell corner at (1/3, 1/2) and adds half a cell, (1/6,
// 1/4), which gives (0.5, 0.75).
Vector2 CellUv(int _face, float _s, float _t) // _s, _t in -1..1 across the face
{
    // The remainder and the division run on integers before the casts, so the row comes out as a
    // whole 0 or 1.
    const Vector2 cellMin(static_cast<float>(_face % 3) / 3.0f, static_cast<float>(_face / 3) / 2.0f);
    return cellMin + Vector2((_s + 1.0f) * 0.5f / 3.0f, (_t + 1.0f) * 0.5f / 2.0f);
}

std::shared_ptr<MeshData> AtlasCube()
{
    auto mesh = std::make_shared<MeshData>();
    for (int f = 0; f < 6; ++f)
    {
        const Face& face = kFaces[f];
        // Each face gets its own four vertices, 24 in all, because a cube corner needs a different
        // normal and uv on each of the three faces that meet there.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners)
        {
            // The normal and the corner offsets each reach 1, so the factor of 0.5 makes the cube
            // one unit wide around the origin.
            mesh->positions.push_back(0.5f * (face.normal + c.x * face.across + c.y * face.up));
            mesh->normals.push_back(face.normal);
            mesh->uvs.push_back(CellUv(f, c.x, c.y));
        }
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
        {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

} // namespace

TEST_F(PhysicsFixture, AtlasCubeEachFaceAtKnownPoints)
{
    GameObject& cube = Object("Crate", {0, 0, 0});
    cube.AddComponent<MeshCollider>(AtlasCube());
    // The centre lies on the diagonal shared by the face's two triangles, and the other spots fall
    // on both sides of it. Their unequal coordinates would expose swapped or mirrored axes.
    const Vector2 spots[] = {{0, 0}, {0.5f, -0.5f}, {-0.8f, 0.8f}, {0.9f, 0.1f}};
    for (int f = 0; f < 6; ++f)
    {
        for (const Vector2& s : spots)
        {
            const Face& face = kFaces[f];
            const Vector3 onFace = 0.5f * (face.normal + s.x * face.across + s.y * face.up);
            RaycastHit hit;
            // Starts 3 units outside the face and aims straight back, so the face under test is
            // the first one met.
            ASSERT_TRUE(Physics::Raycast(onFace + face.normal * 3.0f, -face.normal, hit)) << "face " << f;
            const Vector2 expected = CellUv(f, s.x, s.y);
            EXPECT_NEAR(hit.textureCoord.x, expected.x, 1e-4f) << "face " << f << " at " << s.x << "," << s.y;
            EXPECT_NEAR(hit.textureCoord.y, expected.y, 1e-4f) << "face " << f << " at " << s.x << "," << s.y;
            EXPECT_NEAR(glm::dot(hit.normal, face.normal), 1.0f, 1e-3f);
        }
    }
}

TEST_F(PhysicsFixture, PlaneUvFollowsScaleRotationAndPosition)
{
    GameObject& plane = Object("Wall", {3, 1, 10});
    plane.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    plane.transform().SetEulerAngles({0.0f, 0.0f, 90.0f}); // roll: local +x now points up
    plane.AddComponent<MeshCollider>(Quad());
    struct Case
    {
        Vector2 local; // point on the unscaled quad
    };
    for (const Vector2 local :
         {Vector2(0, 0), Vector2(0.5f, 0.25f), Vector2(-0.9f, 0.6f), Vector2(0.99f, -0.99f)})
    {
        // The point goes through the object's full transform, yet the expected uv uses only the
        // local point. Local (0.5, 0.25) must give (0.75, 0.625) whatever the scale, roll and
        // position.
        const Vector3 world = plane.transform().TransformPoint(Vector3(local, 0.0f));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(world - Vector3(0, 0, 5), Vectors::forward, hit));
        EXPECT_NEAR(hit.textureCoord.x, (local.x + 1.0f) * 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, (local.y + 1.0f) * 0.5f, 1e-4f);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    }
}

TEST_F(PhysicsFixture, MergedMeshPartsKeepTheirOwnUvs)
{
    // Two parts in one mesh, each with its own half of the texture.
    auto merged = std::make_shared<MeshData>();
    AppendQuad(*merged, {-3, 0, 0}, {0.0f, 0.0f}, {0.5f, 1.0f});
    AppendQuad(*merged, {3, 0, 2}, {0.5f, 0.0f}, {1.0f, 1.0f});
    Object("Car", {0, 0, 5}).AddComponent<MeshCollider>(merged);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3.5f, 0.5f, 0}, Vectors::forward, hit));
    // The left part spans x from -4 to -2, so -3.5 is a quarter of the way across, and a quarter
    // of its half of the texture is 0.125. On the right part, 3.5 is three quarters across: 0.5 +
    // 0.75 * 0.5 = 0.875.
    EXPECT_NEAR(hit.textureCoord.x, 0.125f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3.5f, -0.5f, 0}, Vectors::forward, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.875f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-4f);
    // The right part is set back by 2 inside the mesh, so its distance is 5 + 2.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0}, Vectors::forward, hit)) << "between the parts";
}

TEST_F(PhysicsFixture, OneMeshSharedByTwoColliders)
{
    auto quad = Quad();
    Object("A", {0, 0, 5}).AddComponent<MeshCollider>(quad);
    GameObject& b = Object("B", {10, 0, 5});
    b.transform().SetLocalScale(Vector3(2.0f));
    b.AddComponent<MeshCollider>(quad);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "A");
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    // Scaled by 2, B spans x from 8 to 12, so x = 11 is local 0.5 and gives the same 0.75 as on A.
    // The scale belongs to each collider's object and must not leak into the shared mesh.
    ASSERT_TRUE(Physics::Raycast({11.0f, 0, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "B");
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
}

TEST_F(PhysicsFixture, OtherShapesReportZeroUv)
{
    Box("Box", {0, 0, 5}, Vector3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 0.2f, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.textureCoord, Vector2(0.0f));
}

// The refused meshes stand in front of the usable one, at z = 5 to 7 against 8, so a ray that
// reaches "Plain" shows that the broken quad isn't in the way. Missing uvs are no reason to refuse
// a mesh; the coordinate is then zero.
TEST_F(PhysicsFixture, UnusableMeshesAreRefusedWithAMessage)
{
    auto outOfRange = Quad();
    // A quad has four vertices, so the valid indices are 0 to 3.
    outOfRange->indices[4] = 99;
    auto empty = std::make_shared<MeshData>();
    auto notFinite = Quad();
    notFinite->positions[2].x = NAN;
    auto noUvs = Quad();
    noUvs->uvs.clear();

    Object("Broken", {0, 0, 5}).AddComponent<MeshCollider>(outOfRange);
    Object("Empty", {0, 0, 6}).AddComponent<MeshCollider>(empty);
    Object("Nan", {0, 0, 7}).AddComponent<MeshCollider>(notFinite);
    Object("Plain", {0, 0, 8}).AddComponent<MeshCollider>(noUvs);
    EXPECT_TRUE(harness.log().Contains("mesh collider 'Broken': index 99 is out of range"));
    EXPECT_TRUE(harness.log().Contains("mesh collider 'Empty': the mesh has no triangles"));
    EXPECT_TRUE(harness.log().Contains("mesh collider 'Nan': a vertex position is not finite"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.2f, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Plain") << "refused meshes are not in the world";
    EXPECT_EQ(hit.textureCoord, Vector2(0.0f)) << "a mesh without uvs";

    // Moving a refused collider leaves it out; giving it a usable mesh brings it in.
    GameObject& broken = *harness.activeScene().Find("Broken");
    broken.transform().SetPosition({0, 0, 4});
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.2f, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Plain");
    broken.GetComponent<MeshCollider>()->SetSharedMesh(Quad());
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.2f, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Broken");
    // Behind "Plain" at z = 8, so the answer changes only if the collider really moved.
    broken.transform().SetPosition({0, 0, 9});
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.2f, 0}, Vectors::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Plain") << "and it follows its object again";
}
