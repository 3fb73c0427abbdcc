// The dirt mask and main texture recipes: the same seed paints the same bytes, dirt lies
// exactly where the model's surface does (so the object's total and its dirt count the same
// texels), and a higher stain level carries more and darker grime.

#include "game/content/DirtMaskRecipes.h"
#include "game/content/MainTextureRecipes.h"
#include "game/content/ModelRecipes.h"
#include "game/content/UvCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace jetwash;

namespace
{

// Edge length in texels. Coverage and textures must share it, because the tests use one index for
// both.
constexpr int kSize = 128;

// How much dirt lies on the model and how strong it is. The zero defaults also serve as the level
// before the first in the stain level test.
struct Grime
{
    double mean = 0;  // mean green over the used texels, 0..255
    double heavy = 0; // share of used texels above half strength
};

// Looks only at texels the model uses, so empty space in the texture does not thin out the result.
// The mask must hold one byte per texel in the same layout as the coverage, and at least one texel
// must be used because of the division. Used bytes of 100 and 200 give a mean of 150 and a heavy
// share of 0.5.
Grime Measure(const engine::Texture& _mask, const std::vector<std::uint8_t>& _used)
{
    Grime grime;
    int count = 0;
    for (size_t i = 0; i < _used.size(); ++i)
    {
        if (_used[i])
        {
            grime.mean += _mask.data()[i];
            grime.heavy += _mask.data()[i] > 128 ? 1 : 0;
            ++count;
        }
    }
    grime.mean /= count;
    grime.heavy /= count;
    return grime;
}

class TextureRecipesTest : public ::testing::Test
{
protected:
    BuiltModel model = BuildModel("car", {});
    // Must stay below the model, since members are initialised in the order they are declared.
    std::vector<std::uint8_t> used = UvCoverage(model.mesh, kSize, kSize);
};

TEST_F(TextureRecipesTest, MasksAreDirtyExactlyWhereTheModelIsAndRepeatForTheSameSeed)
{
    for (const std::string& recipe : DirtMaskRecipeNames())
    {
        SCOPED_TRACE(recipe);
        const DirtMask a = MakeDirtMask(recipe, kSize, 7, 2, used);
        const DirtMask b = MakeDirtMask(recipe, kSize, 7, 2, used);
        const DirtMask other = MakeDirtMask(recipe, kSize, 8, 2, used);
        ASSERT_EQ(a.mask->format(), engine::TextureFormat::R8);
        ASSERT_EQ(a.mask->width(), kSize);
        EXPECT_EQ(std::memcmp(a.mask->data(), b.mask->data(), a.mask->sizeInBytes()), 0);
        EXPECT_NE(std::memcmp(a.mask->data(), other.mask->data(), a.mask->sizeInBytes()), 0);
        int stray = 0;
        int bare = 0;
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                const bool dirty = a.mask->GetPixel(x, y).g > 0.0f;
                const bool onModel = used[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] != 0;
                stray += dirty && !onModel;
                bare += onModel && !dirty;
            }
        }
        EXPECT_EQ(stray, 0) << "dirt where no triangle is";
        EXPECT_EQ(bare, 0) << "surface without even a film of dirt";
    }
}

TEST_F(TextureRecipesTest, HigherStainLevelsCarryMoreAndDarkerGrime)
{
    for (const std::string& recipe : DirtMaskRecipeNames())
    {
        SCOPED_TRACE(recipe);
        Grime previous;
        // Above the sum of any ordinary colour, white being 3, so the first level always passes
        // and sets the mark for the next.
        float previousBrightness = 10.0f;
        for (int level = 1; level <= 4; ++level)
        {
            const DirtMask dirt = MakeDirtMask(recipe, kSize, 3, level, used);
            const Grime grime = Measure(*dirt.mask, used);
            // Each level must add more than 5 of 255 to the mean, while the heavy share may stand
            // still, as when two light levels both have none.
            EXPECT_GT(grime.mean, previous.mean + 5.0) << "level " << level;
            EXPECT_GE(grime.heavy, previous.heavy) << "level " << level;
            const float brightness = dirt.color.r + dirt.color.g + dirt.color.b;
            EXPECT_LT(brightness, previousBrightness) << "level " << level;
            previous = grime;
            previousBrightness = brightness;
        }
        // After the loop this holds the values of level 4.
        EXPECT_GT(previous.heavy, 0.3) << "level 4 should be heavy over much of the surface";
    }
}

TEST_F(TextureRecipesTest, EveryKindOfDirtHasALookOfItsOwn)
{
    // Same seed, same surface: two kinds telling apart in neither pattern nor tint would be one
    // kind under two names (a new kind falling through to another's case, say).
    const std::vector<std::string>& kinds = DirtMaskRecipeNames();
    ASSERT_TRUE(IsDirtMaskRecipe("lichen") && IsDirtMaskRecipe("cobweb") && IsDirtMaskRecipe("leaves"));
    std::vector<DirtMask> masks;
    for (const std::string& kind : kinds)
    {
        masks.push_back(MakeDirtMask(kind, kSize, 5, 3, used));
    }
    for (size_t a = 0; a < kinds.size(); ++a)
    {
        for (size_t b = a + 1; b < kinds.size(); ++b)
        {
            SCOPED_TRACE(kinds[a] + " and " + kinds[b]);
            double difference = 0.0;
            int count = 0;
            for (size_t i = 0; i < used.size(); ++i)
            {
                if (used[i])
                {
                    difference += std::abs(int(masks[a].mask->data()[i]) - int(masks[b].mask->data()[i]));
                    ++count;
                }
            }
            const engine::Color& ca = masks[a].color;
            const engine::Color& cb = masks[b].color;
            const float tint = std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
            EXPECT_GT(difference / count, 12.0) << "patterns alike";
            EXPECT_GT(tint, 0.05f) << "tints alike";
        }
    }
}

TEST(DirtMaskTest, CobwebsGatherAlongTheEdgesOfEachFace)
{
    // A wedge: each of its faces a patch of the atlas with edges all round.
    const BuiltModel box = BuildModel("kickerRamp", {});
    const int size = 256;
    const std::vector<std::uint8_t> used = UvCoverage(box.mesh, size, size);
    const DirtMask web = MakeDirtMask("cobweb", size, 9, 2, used);
    double edge = 0.0, middle = 0.0;
    int edges = 0, middles = 0;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const auto at = [&](int _x, int _y)
            {
                return _x >= 0 && _y >= 0 && _x < size && _y < size &&
                       used[size_t(_y) * size + static_cast<size_t>(_x)];
            };
            if (!at(x, y))
            {
                continue;
            }
            // Near an unused texel (within 3 along a row or column) or far from any (over 20).
            int nearest = 21;
            for (int d = -20; d <= 20; ++d)
            {
                nearest = !at(x + d, y) || !at(x, y + d) ? std::min(nearest, std::abs(d)) : nearest;
            }
            const bool near = nearest <= 3;
            const bool far = nearest > 20;
            const int value = web.mask->data()[size_t(y) * size + static_cast<size_t>(x)];
            if (near)
            {
                edge += value;
                ++edges;
            }
            else if (far)
            {
                middle += value;
                ++middles;
            }
        }
    }
    ASSERT_GT(edges, 100);
    ASSERT_GT(middles, 100);
    EXPECT_GT(edge / edges, middle / middles + 40.0);
}

// Droppings on a face whose v runs up it: white-grey splats whose thick centres take the dark
// core tint (every other kind keeps one tint), each with a run hanging below it and none above.
TEST(DroppingsTest, SplatsHaveDarkCentresAndRunDownTheFace)
{
    constexpr int size = 512;
    const std::vector<std::uint8_t> face(static_cast<size_t>(size) * size, 1);
    const DirtMask dirt = MakeDirtMask("droppings", size, 5, 2, face);
    const auto brightness = [](const engine::Color& _c)
    {
        return _c.r + _c.g + _c.b;
    };
    EXPECT_GT(brightness(dirt.color), 2.0f) << "white-grey";
    EXPECT_LT(brightness(dirt.coreColor), brightness(dirt.color) * 0.5f) << "darker centres";
    const DirtMask mud = MakeDirtMask("mud", 64, 5, 2, std::vector<std::uint8_t>(64 * 64, 1));
    EXPECT_EQ(brightness(mud.coreColor), brightness(mud.color));

    // Under the splats' centres (the thickest texels) there is more grime than over them.
    const std::uint8_t* mask = dirt.mask->data();
    double below = 0;
    double above = 0;
    int centres = 0;
    constexpr int reach = 14; // texels: past a splat's edge, inside its run
    for (int y = reach; y < size - reach; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            if (mask[static_cast<size_t>(y) * size + static_cast<size_t>(x)] < 245)
            {
                continue;
            }
            ++centres;
            below += mask[static_cast<size_t>(y - reach) * size + static_cast<size_t>(x)];
            above += mask[static_cast<size_t>(y + reach) * size + static_cast<size_t>(x)];
        }
    }
    ASSERT_GT(centres, 50);
    EXPECT_GT(below / centres, above / centres + 20.0) << "the runs hang below the splats";
}

TEST_F(TextureRecipesTest, MainTexturesAreOpaqueExactlyWhereTheModelIsAndColourEachPart)
{
    MainTextureSpec spec;
    spec.surface = {"paintedMetal", {0.8f, 0.1f, 0.1f, 1.0f}};
    // Named parts override the general surface, so wheels get rubber and the body keeps the paint.
    spec.parts["wheels"] = {"rubber", {0.1f, 0.1f, 0.1f, 1.0f}};
    const auto texture = PaintMainTexture(spec, model, kSize, &used);
    const auto again = PaintMainTexture(spec, model, kSize, &used);
    ASSERT_EQ(texture->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(std::memcmp(texture->data(), again->data(), texture->sizeInBytes()), 0);
    for (size_t i = 0; i < used.size(); ++i)
    {
        // Alpha is the fourth byte of each texel. The assertion stops at the first mismatch, which
        // keeps the output short.
        ASSERT_EQ(texture->data()[i * 4 + 3] != 0, used[i] != 0) << "texel " << i;
    }
    // The middle of a body rectangle is red paint, of a wheel's dark rubber.
    const auto centre = [&](const std::string& _part)
    {
        for (const ModelPart& part : model.parts)
        {
            if (part.name == _part)
            {
                const engine::Vector4 r = part.rects.front();
                // A rectangle holds its corner in x and y and its size in z and w: {0.25, 0.5,
                // 0.5, 0.25} has its middle at (0.5, 0.625).
                return texture->GetPixelBilinear(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
            }
        }
        return engine::Color{};
    };
    const engine::Color body = centre("body");
    const engine::Color wheel = centre("wheels");
    // The limits leave room for shading: the paint's red lies 0.7 above its green and 0.4 is asked
    // for, while the rubber adds up to 0.3 and may reach 0.6.
    EXPECT_GT(body.r, body.g + 0.4f);
    EXPECT_LT(wheel.r + wheel.g + wheel.b, 0.6f);
}

// The quad spans 0.25 to 0.75, which on 16 texels is 8 by 8. Growing by one adds a row of 8 on
// each side but no corners, so 64 becomes 96 and not 100.
TEST(UvCoverageTest, CoversTheTrianglesAndGrowsByATexel)
{
    engine::MeshData quad;
    quad.uvs = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    quad.positions.resize(4);
    quad.indices = {0, 1, 2, 0, 2, 3};
    const auto exact = UvCoverage(quad, 16, 16, 0);
    const auto grown = UvCoverage(quad, 16, 16, 1);
    int exactCount = 0;
    int grownCount = 0;
    for (size_t i = 0; i < exact.size(); ++i)
    {
        exactCount += exact[i];
        grownCount += grown[i];
    }
    EXPECT_EQ(exactCount, 64); // texels 4..11 on both axes
    EXPECT_EQ(grownCount, 64 + 4 * 8);
    // Indexes are row times width plus column; this texel touches the quad's corner only from
    // outside.
    EXPECT_FALSE(exact[3 * 16 + 3]);
    EXPECT_TRUE(exact[4 * 16 + 4]);
}

} // namespace

namespace
{
// A recipe named in the list but missing from the painter falls back to another's look, so
// every dirt kind and every surface pattern must paint something of its own.
TEST_F(TextureRecipesTest, EveryDirtKindAndSurfacePatternHasALookOfItsOwn)
{
    const std::vector<std::string>& kinds = DirtMaskRecipeNames();
    std::vector<DirtMask> masks;
    for (const std::string& kind : kinds)
    {
        masks.push_back(MakeDirtMask(kind, kSize, 5, 3, used));
    }
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        for (size_t j = i + 1; j < kinds.size(); ++j)
        {
            SCOPED_TRACE(kinds[i] + " and " + kinds[j]);
            EXPECT_NE(std::memcmp(masks[i].mask->data(), masks[j].mask->data(), masks[i].mask->sizeInBytes()),
                      0);
            EXPECT_NE(masks[i].color, masks[j].color);
        }
    }
    // Salt is a white crust, the palest grime there is.
    const auto salt = std::find(kinds.begin(), kinds.end(), "salt");
    ASSERT_NE(salt, kinds.end());
    const engine::Color crust = masks[static_cast<size_t>(salt - kinds.begin())].color;
    for (const DirtMask& other : masks)
    {
        EXPECT_GE(crust.r + crust.g + crust.b, other.color.r + other.color.g + other.color.b);
    }
    EXPECT_GT(crust.r + crust.g + crust.b, 2.0f);

    const std::vector<std::string>& patterns = SurfacePatternNames();
    std::vector<std::shared_ptr<engine::Texture>> painted;
    for (const std::string& pattern : patterns)
    {
        MainTextureSpec spec;
        spec.surface = {pattern, {0.6f, 0.5f, 0.4f, 1.0f}};
        painted.push_back(PaintMainTexture(spec, model, kSize, &used));
    }
    for (size_t i = 0; i < patterns.size(); ++i)
    {
        for (size_t j = i + 1; j < patterns.size(); ++j)
        {
            SCOPED_TRACE(patterns[i] + " and " + patterns[j]);
            EXPECT_NE(std::memcmp(painted[i]->data(), painted[j]->data(), painted[i]->sizeInBytes()), 0);
        }
    }
}
} // namespace
