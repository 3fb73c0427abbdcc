// Where the dirt left on a level is: the mask mapped back onto the mesh (DirtMap), the nearest
// dirt to a point over the level's unfinished objects (RemainingDirtFinder), and when a level
// counts as nearly clean.

#include "CleaningFixture.h"

#include "game/gameplay/DirtMap.h"
#include "game/gameplay/RemainingDirtFinder.h"

#include <cstring>

using namespace engine;
using namespace jetwash;

namespace
{

// A 2 x 2 square in z = 0 whose texture coordinates cover the left half of the mask only.
MeshData HalfMappedSquare()
{
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    mesh.normals.assign(4, Vector3(0, 0, -1));
    mesh.uvs = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    mesh.indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

std::vector<std::uint8_t> MaskWithDirtAt(int _width, int _height, std::vector<std::pair<int, int>> _texels)
{
    std::vector<std::uint8_t> mask(static_cast<size_t>(_width * _height), 0);
    for (const auto& [x, y] : _texels)
    {
        mask[static_cast<size_t>(y * _width + x)] = 255;
    }
    return mask;
}

TEST(DirtMap, PatchesCoverTheMappedTexelsOnlyAndLieWhereTheirTexelsAreOnTheSurface)
{
    const DirtMap map(HalfMappedSquare(), 16, 16);
    std::vector<int> covered(16 * 16, 0);
    for (const DirtPatch& patch : map.patches())
    {
        for (int bit = 0; bit < 64; ++bit)
        {
            if (patch.texels >> bit & 1u)
            {
                ++covered[static_cast<size_t>((patch.cellY * 8 + bit / 8) * 16 + patch.cellX * 8 + bit % 8)];
            }
        }
        // Texel x spans 1/8 of the square's width (u 0..0.5 over 2 m), y 1/8 of its height.
        EXPECT_GE(patch.position.x, static_cast<float>(patch.cellX * 8) * 0.25f - 1e-4f);
        EXPECT_LE(patch.position.x, static_cast<float>((patch.cellX + 1) * 8) * 0.25f + 1e-4f);
        EXPECT_GE(patch.position.y, static_cast<float>(patch.cellY * 8) * 0.125f - 1e-4f);
        EXPECT_LE(patch.position.y, static_cast<float>((patch.cellY + 1) * 8) * 0.125f + 1e-4f);
        EXPECT_FLOAT_EQ(patch.position.z, 0.0f);
        EXPECT_EQ(patch.normal, Vector3(0, 0, -1));
    }
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // No texel centre lies on the diagonal (y = 2x in texels): one triangle each.
            EXPECT_EQ(covered[static_cast<size_t>(y * 16 + x)], x < 8 ? 1 : 0) << x << "," << y;
        }
    }

    const auto dirtyPatches = [&](const std::vector<std::uint8_t>& _mask)
    {
        int count = 0;
        for (const DirtPatch& patch : map.patches())
        {
            count += map.HoldsDirt(patch, _mask.data()) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(dirtyPatches(MaskWithDirtAt(16, 16, {})), 0);
    EXPECT_EQ(dirtyPatches(MaskWithDirtAt(16, 16, {{12, 3}, {15, 15}})), 0) << "dirt no triangle maps to";
    EXPECT_EQ(dirtyPatches(MaskWithDirtAt(16, 16, {{1, 12}})), 1);
}

// A fine grid of triangles over the whole of a large mask: every texel is mapped, none twice
// more than the grid's edges allow.
TEST(DirtMap, AGridOverTheWholeMaskMapsEveryTexel)
{
    constexpr int kGrid = 24;
    constexpr int kSide = 512;
    MeshData mesh;
    for (int j = 0; j <= kGrid; ++j)
    {
        for (int i = 0; i <= kGrid; ++i)
        {
            const Vector2 uv(static_cast<float>(i) / kGrid, static_cast<float>(j) / kGrid);
            mesh.positions.emplace_back(uv.x, uv.y, 0.0f);
            mesh.uvs.push_back(uv);
        }
    }
    for (std::uint32_t j = 0; j < kGrid; ++j)
    {
        for (std::uint32_t i = 0; i < kGrid; ++i)
        {
            const std::uint32_t a = j * (kGrid + 1) + i;
            mesh.indices.insert(mesh.indices.end(),
                                {a, a + kGrid + 1, a + 1, a + 1, a + kGrid + 1, a + kGrid + 2});
        }
    }
    const DirtMap map(mesh, kSide, kSide);
    std::vector<int> covered(kSide * kSide, 0);
    for (const DirtPatch& patch : map.patches())
    {
        for (int bit = 0; bit < 64; ++bit)
        {
            if (patch.texels >> bit & 1u)
            {
                ++covered[static_cast<size_t>((patch.cellY * 8 + bit / 8) * kSide + patch.cellX * 8 +
                                              bit % 8)];
            }
        }
    }
    int unmapped = 0;
    for (const int count : covered)
    {
        unmapped += count == 0 ? 1 : 0;
    }
    EXPECT_EQ(unmapped, 0);
}

TEST(DirtMap, BrokenOrUnmappedMeshesGiveNoPatchesAndWildCoordinatesStayInTheMask)
{
    MeshData noUvs = HalfMappedSquare();
    noUvs.uvs.clear();
    MeshData flat = HalfMappedSquare();
    flat.uvs.assign(4, Vector2(0.25f, 0.25f)); // no area in texture space
    MeshData broken = HalfMappedSquare();
    broken.uvs[2] = {0.0f, std::nanf("")};
    broken.indices = {0, 1, 99}; // and a triangle past the vertices
    broken.indices.insert(broken.indices.end(), {0, 2, 1});
    EXPECT_TRUE(DirtMap(noUvs, 16, 16).patches().empty());
    EXPECT_TRUE(DirtMap(flat, 16, 16).patches().empty());
    EXPECT_TRUE(DirtMap(broken, 16, 16).patches().empty());
    EXPECT_TRUE(DirtMap(HalfMappedSquare(), 0, 16).patches().empty());

    // Coordinates far outside the mask are pinned to it: at most every cell, once per triangle.
    MeshData wide = HalfMappedSquare();
    wide.uvs = {{-1e30f, 0}, {1e30f, 0}, {0, 1}, {0, 1}};
    EXPECT_LE(DirtMap(wide, 16, 16).patches().size(), 8u);
}

// Only the top-right corner block of texels still dirty, on every object.
void LeaveDirtInTheCorner(DirtyObject& _object)
{
    Texture& mask = *_object.templateDirtMask;
    std::memset(mask.data(), 0, static_cast<size_t>(mask.width() * mask.height()));
    for (int y = 12; y < 16; ++y)
    {
        for (int x = 12; x < 16; ++x)
        {
            mask.data()[y * mask.width() + x] = 255;
        }
    }
}

// Mapping a few triangles at a time ends where mapping at once does, and a finder prepared that
// way, a triangle a frame, finds what a fresh one finds.
TEST_F(CleaningFixture, MappingBitByBitGivesTheSameMapAndTheSameSpot)
{
    const MeshData mesh = HalfMappedSquare();
    const DirtMap whole(mesh, 16, 16);
    DirtMap steps(16, 16);
    int next = 0;
    for (int call = 0; call < 10 && next < mesh.triangleCount(); ++call)
    {
        next = steps.MapTriangles(mesh, next, 1);
        EXPECT_EQ(next, std::min(call + 1, mesh.triangleCount()));
    }
    ASSERT_EQ(steps.patches().size(), whole.patches().size());
    for (size_t i = 0; i < whole.patches().size(); ++i)
    {
        EXPECT_EQ(steps.patches()[i].texels, whole.patches()[i].texels);
        EXPECT_EQ(steps.patches()[i].position, whole.patches()[i].position);
    }

    LoadLevel({{"Left", 16, 16, {-3.0f, 0.0f, 5.0f}}, {"Right", 16, 16, {3.0f, 0.0f, 5.0f}}});
    LeaveDirtInTheCorner(object(0));
    LeaveDirtInTheCorner(object(1));
    RemainingDirtFinder prepared;
    for (int frame = 0; frame < 3; ++frame)
    {
        prepared.Prepare(manager->dirtyObjects, 1); // a quad's four triangles take four frames
    }
    const std::optional<DirtSpot> fresh = RemainingDirtFinder().FindNearest(manager->dirtyObjects, {2, 0, 0});
    const std::optional<DirtSpot> early = prepared.FindNearest(manager->dirtyObjects, {2, 0, 0});
    for (int frame = 0; frame < 10; ++frame)
    {
        prepared.Prepare(manager->dirtyObjects, 1);
    }
    const std::optional<DirtSpot> late = prepared.FindNearest(manager->dirtyObjects, {2, 0, 0});
    ASSERT_TRUE(fresh && early && late);
    EXPECT_EQ(fresh->object.get(), &object(1));
    EXPECT_EQ(early->position, fresh->position);
    EXPECT_EQ(late->position, fresh->position);
}

TEST_F(CleaningFixture, TheFinderPointsAtTheNearestDirtLeftNotAtTheObjectsCentre)
{
    ObjectSetup near{"Near", 16, 16, {0.0f, 0.0f, 5.0f}};
    ObjectSetup far{"Far", 16, 16, {0.0f, 0.0f, 12.0f}};
    ObjectSetup done{"Done", 16, 16, {0.0f, 0.0f, 2.0f}};
    LoadLevel({near, far, done});
    object(2).SetDirtMaskToBlack(); // nearest of all, but complete: its mask still has dirt
    LeaveDirtInTheCorner(object(0));
    RemainingDirtFinder finder;

    std::optional<DirtSpot> spot = finder.FindNearest(manager->dirtyObjects, Vector3(0.0f));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->object.get(), &object(0));
    // The quad spans -1..1 over texture coordinates 0..1: the corner block is in the cell of
    // texels 8..15 each way, which lies at x, y 0..1 (the spot is its patch's middle).
    EXPECT_GT(spot->position.x, 0.0f);
    EXPECT_GT(spot->position.y, 0.0f);
    EXPECT_NEAR(spot->position.z, 5.0f, 1e-4f);
    EXPECT_TRUE(finder.StillDirty(*spot));

    // Washed off: the spot says so, and the search goes on to the next object.
    std::memset(object(0).templateDirtMask->data(), 0, 16 * 16);
    EXPECT_FALSE(finder.StillDirty(*spot));
    spot = finder.FindNearest(manager->dirtyObjects, Vector3(0.0f));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->object.get(), &object(1));

    // An object that moves takes its dirt along.
    object(1).transform().SetPosition({20.0f, 0.0f, 12.0f});
    spot = finder.FindNearest(manager->dirtyObjects, Vector3(0.0f));
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->position.x, 20.0f, 1.0f);

    // Completing it leaves nothing to find.
    object(1).SetDirtMaskToBlack();
    EXPECT_FALSE(finder.StillDirty(*spot));
    EXPECT_FALSE(finder.FindNearest(manager->dirtyObjects, Vector3(0.0f)));
}

TEST_F(CleaningFixture, AFinderOutlivesTheObjectsItMappedAndMapsTheirReplacementsAfresh)
{
    RemainingDirtFinder finder;
    LoadLevel({{"Crate", 16, 16, {0.0f, 0.0f, 5.0f}}});
    std::optional<DirtSpot> spot = finder.FindNearest(manager->dirtyObjects, Vector3(0.0f));
    ASSERT_TRUE(spot);
    LoadLevel({{"Crate", 16, 16, {3.0f, 0.0f, 5.0f}}});
    EXPECT_FALSE(finder.StillDirty(*spot)) << "its object is gone";
    LeaveDirtInTheCorner(object(0));
    spot = finder.FindNearest(manager->dirtyObjects, Vector3(0.0f));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->object.get(), &object(0));
    EXPECT_GT(spot->position.x, 3.0f);
}

TEST_F(CleaningFixture, ALevelIsNearlyCleanWhenEveryObjectLeftIsCloseOrTheLevelIsPastNinetyPercent)
{
    struct Object
    {
        bool complete;
        float ofNeed; // of what it needs to complete (share / r²)
    };
    struct Case
    {
        const char* name;
        std::vector<Object> objects;
        bool nearly;
    };
    const Case cases[] = {
        {"every object left past 80% of its need", {{true, 1}, {false, 0.85f}, {false, 0.81f}}, true},
        {"one object left at 79%", {{true, 1}, {false, 0.85f}, {false, 0.79f}}, false},
        {"nine clean, one far off: 91% in all",
         {{true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {true, 1},
          {false, 0.12f}},
         true},
        {"half done", {{true, 1}, {false, 0.2f}}, false},
        {"all clean", {{true, 1}, {true, 1}}, false},
        {"no objects", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ObjectSetup> setups;
        for (size_t i = 0; i < c.objects.size(); ++i)
        {
            setups.push_back({"Crate" + std::to_string(i), 8, 8, {3.0f * static_cast<float>(i), 0.0f, 5.0f}});
        }
        LoadLevel(setups);
        for (size_t i = 0; i < c.objects.size(); ++i)
        {
            DirtyObject& o = object(i);
            const float r = o.requiredCleanPercentage;
            o.isCompleted = c.objects[i].complete;
            o.cleanedPercentage = c.objects[i].complete ? 1.0f : c.objects[i].ofNeed * r * r;
            o.totalRequiredPercentage = o.cleanedPercentage / r;
        }
        EXPECT_EQ(LevelNearlyClean(manager->dirtyObjects), c.nearly);
    }
}

} // namespace
