/*
 * Tests how dirt is wiped off an object's mask, from the oval brush's shape to completion,
 * progress and the material's effects. A test loads a level of quads, sets the brush's semi-axes,
 * then clears texels through DirtyObjectTestAccess or lets a particle nozzle spray the quads. The
 * cleaned count can be read straight after a brush, while shares, completion and uploads are read
 * after EndCallback has closed the batch.
 */
#include "CleaningFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"

#include <set>
#include <utility>

using namespace engine;
using namespace jetwash;

namespace
{

using Offsets = std::vector<std::pair<int, int>>;

// The oval as the brush has always tested it, texel by texel.
bool LiteralCovers(int _w, int _h, int _dx, int _dy)
{
    // The squares are taken in int before the cast: 40000, the largest used here, gives 1.6
    // billion and fits. A zero semi-axis at offset zero gives 0/0, a NaN, and the comparison is
    // false, so such an oval covers nothing, not even its centre.
    return static_cast<float>(_dx * _dx) / static_cast<float>(_w * _w) +
               static_cast<float>(_dy * _dy) / static_cast<float>(_h * _h) <=
           1.0f;
}

// Walks the oval's bounding box and keeps the covered texels that lie on the mask. The centre may
// itself be off the mask; a negative semi-axis gives an empty set.
std::set<std::pair<int, int>> LiteralOval(int _w, int _h, int _cx, int _cy, int _width, int _height)
{
    std::set<std::pair<int, int>> texels;
    for (int dx = -_w; dx <= _w; ++dx)
    {
        for (int dy = -_h; dy <= _h; ++dy)
        {
            const int x = _cx + dx;
            const int y = _cy + dy;
            if (LiteralCovers(_w, _h, dx, dy) && x >= 0 && y >= 0 && x < _width && y < _height)
            {
                texels.insert({x, y});
            }
        }
    }
    return texels;
}

// Also returns texels that were clean before any brushing, so it equals the brushed area only if
// the mask started fully dirty.
std::set<std::pair<int, int>> CleanSet(const DirtyObject& _object)
{
    std::set<std::pair<int, int>> texels;
    for (int y = 0; y < _object.templateDirtMask->height(); ++y)
    {
        for (int x = 0; x < _object.templateDirtMask->width(); ++x)
        {
            if (!_object.IsDirtAt(x, y))
            {
                texels.insert({x, y});
            }
        }
    }
    return texels;
}

TEST_F(CleaningFixture, OvalBrushClearsTheDesignedTexels)
{
    struct Case
    {
        int w, h, count;
        // Offsets from the brush's centre. For 2 x 1, (2, 0) gives 4/4 + 0 = 1 and is in, while
        // (1, 1) gives 1/4 + 1 = 1.25 and is out.
        Offsets in, out;
    };
    const Case cases[] = {
        {2, 1, 7, {{-2, 0}, {2, 0}, {0, -1}, {0, 1}}, {{-1, -1}, {1, 1}}},
        {1, 2, 7, {{0, -2}, {0, 2}, {-1, 0}, {1, 0}}, {{1, 1}, {-1, -1}}},
        {1, 1, 5, {{0, 0}, {-1, 0}, {0, 1}}, {{1, 1}}},
        {3, 3, 29, {{3, 0}, {-3, 0}, {0, 3}, {0, -3}}, {{2, 3}, {-3, -2}, {3, 1}}},
        {0, 3, 0, {}, {{0, 0}}},
        {3, 0, 0, {}, {{0, 0}}},
        {-2, 2, 0, {}, {{0, 0}}},
    };
    std::vector<ObjectSetup> setups;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // One object per case, so that counts start from zero and no earlier brush shows in the
        // mask.
        setups.push_back({"Crate" + std::to_string(i), 32, 32});
    }
    LoadLevel(setups);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        DirtyObject& o = object(i);
        o.UpdateOvalWidthAndHeight(c.w, c.h);
        DirtyObjectTestAccess::Brush(o, 10, 10);
        EXPECT_EQ(o.cleanedPixels, c.count);
        EXPECT_EQ(CleanTexels(o), c.count);
        for (const auto& [dx, dy] : c.in)
        {
            EXPECT_FALSE(o.IsDirtAt(10 + dx, 10 + dy)) << dx << ", " << dy;
        }
        for (const auto& [dx, dy] : c.out)
        {
            EXPECT_TRUE(o.IsDirtAt(10 + dx, 10 + dy)) << dx << ", " << dy;
        }
    }
}

// Big and lopsided brushes, whole or cut by the mask's edges, against the texel-by-texel test.
TEST_F(CleaningFixture, OvalBrushMatchesTheTexelTestAndClipsAtTheEdges)
{
    struct Case
    {
        int w, h, cx, cy;
    };
    // The first two ovals lie whole on the mask, the rest are cut. The last has its centre at x =
    // -10: row 100 still reaches x = 30, rows 99 and 101 reach 24, and rows 98 and 102 hold only
    // their centre texel, which is off the mask.
    const Case cases[] = {{100, 120, 128, 128}, {7, 3, 40, 200},  {13, 13, 0, 0},
                          {100, 120, 250, 5},   {1, 5, 255, 128}, {40, 2, -10, 100}};
    std::vector<ObjectSetup> setups;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        setups.push_back({"Wall" + std::to_string(i), 256, 256});
    }
    LoadLevel(setups);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.cx) +
                     ", " + std::to_string(c.cy));
        DirtyObject& o = object(i);
        o.UpdateOvalWidthAndHeight(c.w, c.h);
        DirtyObjectTestAccess::Brush(o, c.cx, c.cy);
        const auto expected = LiteralOval(c.w, c.h, c.cx, c.cy, 256, 256);
        EXPECT_EQ(CleanSet(o), expected);
        EXPECT_EQ(o.cleanedPixels, static_cast<int>(expected.size()));
    }
}

// Rows past the kept table are worked out when asked, and a new pair rebuilds the table.
TEST(OvalBrushTest, RowsBeyondTheTableAndChangedSemiAxes)
{
    OvalBrush brush;
    brush.Set(3, 40000);
    // The rows either side of kTableRows show that kept and computed rows agree where they meet.
    // Row 40000 is the tip, where only dx = 0 fits.
    for (int dy : {0, 20000, OvalBrush::kTableRows - 1, OvalBrush::kTableRows, 35000, 39999, 40000})
    {
        // Row 20000 leaves 1 - 0.25 = 0.75 for dx * dx / 9, so its widest dx is 2.
        int widest = -1;
        for (int dx = 0; dx <= 3; ++dx)
        {
            widest = LiteralCovers(3, 40000, dx, dy) ? dx : widest;
        }
        EXPECT_EQ(brush.HalfWidth(dy), widest) << dy;
        EXPECT_EQ(brush.HalfWidth(-dy), widest) << -dy;
    }
    brush.Set(2, 1);
    EXPECT_EQ(brush.HalfWidth(0), 2);
    // The same two numbers swapped must not pass for the same brush: row 0 narrows from 2 to 1.
    brush.Set(1, 2);
    EXPECT_EQ(brush.HalfWidth(0), 1);
    EXPECT_EQ(brush.HalfWidth(2), 0);
    brush.Set(0, 2);
    EXPECT_TRUE(brush.empty());
}

TEST_F(CleaningFixture, ATexelBrushedTwiceCountsOnceAndCoordinatesTruncate)
{
    LoadLevel({{"Crate", 32, 32}, {"Sign", 512, 256}});
    DirtyObject& crate = object(0);
    crate.UpdateOvalWidthAndHeight(2, 1);
    DirtyObjectTestAccess::Brush(crate, 10, 10);
    // The second pass finds its 7 texels already clean and must add nothing, so the total is 7 + 0
    // + 3.
    DirtyObjectTestAccess::Brush(crate, 10, 10);
    DirtyObjectTestAccess::Brush(crate, 11, 10); // adds (13, 10), (11, 9) and (11, 11)
    EXPECT_EQ(crate.cleanedPixels, 10);
    EXPECT_EQ(CleanTexels(crate), 10);

    DirtyObject& sign = object(1);
    sign.UpdateOvalWidthAndHeight(1, 1);
    // 0.9999 x 512 is 511.95, which truncates to column 511; rounding would put the centre off the
    // mask.
    DirtyObjectTestAccess::AtTextureCoordinate(sign, {0.9999f, 0.5f});
    const std::set<std::pair<int, int>> expected = {{511, 128}, {510, 128}, {511, 127}, {511, 129}};
    EXPECT_EQ(CleanSet(sign), expected); // (512, 128) is off the mask
}

TEST_F(CleaningFixture, OnlyTheChangedRowsAreUploadedOncePerCallback)
{
    LoadLevel({{"Crate", 64, 64}});
    DirtyObject& o = object(0);
    // Loading may itself have sent the mask, so uploads are counted from here.
    const TextureUploadStats before = o.templateDirtMask->uploadStats();
    o.UpdateOvalWidthAndHeight(2, 1);
    DirtyObjectTestAccess::Brush(o, 10, 10);
    DirtyObjectTestAccess::Brush(o, 12, 20);
    DirtyObjectTestAccess::EndCallback(o);
    const TextureUploadStats after = o.templateDirtMask->uploadStats();
    EXPECT_EQ(after.uploads - before.uploads, 1);
    // The brushes change rows 9 to 11 and 19 to 21. The single upload spans 9 to 21, with the
    // untouched rows 12 to 18 sent along.
    EXPECT_EQ(after.rowsUploaded - before.rowsUploaded, 21 - 9 + 1);
    EXPECT_EQ(o.material->GetTexture("_DirtMask"), o.templateDirtMask);

    // Nothing new cleared: nothing sent.
    DirtyObjectTestAccess::Brush(o, 10, 10);
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_EQ(o.templateDirtMask->uploadStats().uploads, after.uploads);
}

TEST_F(CleaningFixture, AnRgbaBaseGivesItsGreenAndOnlyOpaqueMainTexelsCount)
{
    LoadLevel({{"Crate", 4, 2}},
              [](Scene& _scene)
              {
                  auto* o = _scene.Find("Crate")->GetComponent<DirtyObject>();
                  // These edits must be in place before the object builds its working mask. Texels
                  // left unset in the new base have no green and start clean.
                  o->dirtMaskBase = std::make_shared<Texture>(4, 2);
                  o->dirtMaskBase->SetPixel(1, 0, Color{1.0f, 0.0f, 1.0f, 1.0f}); // red and blue: clean
                  o->dirtMaskBase->SetPixel(2, 1, Color{0.0f, 0.2f, 0.0f, 0.0f});
                  o->_mainTexture->SetPixel(0, 0, Color{1.0f, 1.0f, 1.0f, 0.0f});
                  o->_mainTexture->SetPixel(3, 1, Color{1.0f, 1.0f, 1.0f, 0.0f});
              });
    DirtyObject& o = object(0);
    EXPECT_EQ(o.templateDirtMask->format(), TextureFormat::R8);
    EXPECT_EQ(CleanSet(o),
              (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {3, 1}}));
    // The total comes from the main texture's alpha, not from the dirt: 8 texels less 2
    // transparent ones.
    EXPECT_EQ(o.totalPixels, 6);
    EXPECT_TRUE(o.dirtMaskBase->GetPixel(2, 1).g > 0.0f); // the base is left alone
}

TEST_F(CleaningFixture, CompletesOnceTheShareExceedsTheRequiredShareSquared)
{
    LoadLevel({{"Crate", 10, 10, {0, 0, 5}, 0.5f}, {"Barrel", 10, 10, {3, 0, 5}}});
    DirtyObject& o = object(0);
    // Clears rows 0 and 1 and half of row 2, 25 texels of 100. That share equals 0.5 squared, and
    // completion needs more.
    for (int i = 0; i < 25; ++i)
    {
        DirtyObjectTestAccess::Pixel(o, i % 10, i / 10);
    }
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_FALSE(o.isCompleted);
    EXPECT_FLOAT_EQ(o.cleanedPercentage, 0.25f);
    EXPECT_FLOAT_EQ(o.totalRequiredPercentage, 0.5f);                                // not above 0.5
    EXPECT_FLOAT_EQ(DirtyObject::CompletionShare(o.requiredCleanPercentage), 0.25f); // the level check's need
    EXPECT_EQ(manager->overallProgress(), 12); // 12.5 shown as 12, this callback's figure

    // The 26th texel makes the share 0.26, and 0.26 / 0.5 = 0.52 is above the required 0.5.
    DirtyObjectTestAccess::Pixel(o, 5, 2);
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_TRUE(o.isCompleted);
    EXPECT_FLOAT_EQ(o.totalRequiredPercentage, 0.52f); // the bar just past half before it fills
    EXPECT_EQ(o.cleanedPercentage, 1.0f);
    EXPECT_EQ(o.material->GetTexture("_DirtMask"), manager->blackTexture);
    EXPECT_TRUE(o.IsDirtAt(9, 9)); // the working mask stays as it was
    EXPECT_EQ(manager->objectCleaned, 1);
    // Completion lifts the crate's share from 0.26 to 1, so the mean with the untouched barrel is
    // 50.
    EXPECT_EQ(manager->overallProgress(), 50);
    EXPECT_EQ(harness.log().Count("dust complete: Crate"), 1);

    // The glow: up and down at three a second, then off.
    EXPECT_EQ(o.material->GetFloat("_onDustComplete"), 1.0f);
    // Ten frames of 1/60 s bring the timer to about 0.5. Up and down takes 40 frames, so the glow
    // is over after the next 40.
    harness.Step(10);
    EXPECT_GT(o.material->GetFloat("_onDustCompleteTimer"), 0.4f);
    harness.Step(40);
    EXPECT_EQ(o.material->GetFloat("_onDustComplete"), 0.0f);
    EXPECT_EQ(o.material->GetFloat("_onDustCompleteTimer"), 0.0f);

    // Further cleaning neither completes it again nor counts it twice.
    DirtyObjectTestAccess::Pixel(o, 9, 9);
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_EQ(manager->objectCleaned, 1);
    EXPECT_EQ(harness.log().Count("dust complete: Crate"), 1);
}

TEST_F(CleaningFixture, NothingOpaqueToCountCompletesOnTheFirstCleanedTexel)
{
    LoadLevel({{"Ghost", 8, 8}},
              [](Scene& _scene) {
                  _scene.Find("Ghost")->GetComponent<DirtyObject>()->_mainTexture->Fill(Color{1, 1, 1, 0});
              });
    DirtyObject& o = object(0);
    EXPECT_EQ(o.totalPixels, 0);
    // 0 cleaned out of 0 must not pass for complete.
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_FALSE(o.isCompleted);
    DirtyObjectTestAccess::Pixel(o, 3, 3);
    DirtyObjectTestAccess::EndCallback(o);
    EXPECT_TRUE(o.isCompleted);
}

TEST_F(CleaningFixture, TheDustHighlightRampsHoldsTenSecondsAndStandsStillWhilePaused)
{
    LoadLevel({{"Crate"}, {"Done", 16, 16, {3, 0, 5}}});
    DirtyObject& o = object(0);
    object(1).SetDirtMaskToBlack();
    manager->HighlightDustPart();
    EXPECT_EQ(o.material->GetFloat("_showDustRemains"), 1.0f);
    EXPECT_EQ(object(1).material->GetFloat("_showDustRemains"), 0.0f); // a clean object shows nothing
    harness.Step(16);                                                  // 15 steps of 4/60 reach 1
    EXPECT_EQ(o.material->GetFloat("_dustRemainTime"), 1.0f);
    Time::SetTimeScale(0.0f);
    // Twice the hold, so a highlight running on unscaled time would be gone by now.
    harness.StepSeconds(20.0);
    EXPECT_EQ(o.material->GetFloat("_showDustRemains"), 1.0f);
    Time::SetTimeScale(1.0f);
    // With the 16 frames before the pause this makes about 9.8 s, just inside the hold; one more
    // second passes it, even if the quarter-second ramp is not counted.
    harness.StepSeconds(9.5);
    EXPECT_EQ(o.material->GetFloat("_dustRemainTime"), 1.0f);
    harness.StepSeconds(1.0);
    EXPECT_EQ(o.material->GetFloat("_showDustRemains"), 0.0f);
    EXPECT_EQ(o.material->GetFloat("_dustRemainTime"), 0.0f);
}

// Real water: a nozzle at the origin sprays along +Z at the quads 5 m away.
class SprayFixture : public CleaningFixture
{
protected:
    // _more runs last in the load callback, when the nozzle exists and the manager's handles are
    // set.
    void Spray(const std::vector<ObjectSetup>& _objects, std::function<void(Scene&)> _more = nullptr)
    {
        LoadLevel(_objects,
                  [this, _more](Scene& _scene)
                  {
                      GameObject& n = _scene.CreateObject("Water");
                      nozzle = &n.AddComponent<ParticleSystem>();
                      nozzle->shape.radius = 0.0f;
                      nozzle->shape.angle = 2.0f;
                      // The 5 m to the quads take about half a second, or 30 frames.
                      nozzle->main.startSpeed = 10.0f;
                      nozzle->emission.rateOverTime = 600.0f;
                      nozzle->collision.enabled = true;
                      manager->raycastPoint = Handle<GameObject>(&n);
                      manager->waterParticleSystem = Handle<GameObject>(&n);
                      if (_more)
                      {
                          _more(_scene);
                      }
                  });
    }
    // The instance is static, so without the reset the next test would start with this test's
    // controller in it.
    void TearDown() override { GameController::instance.Reset(); }

    ParticleSystem* nozzle = nullptr;
};

TEST_F(SprayFixture, WaterClearsTheMaskWhereItLands)
{
    Spray({{"Crate", 64, 64}});
    DirtyObject& o = object(0);
    o.UpdateOvalWidthAndHeight(2, 1);
    harness.Step(40);
    // Stops if no water landed, since the loop below would then run over an empty set and prove
    // nothing.
    ASSERT_GT(o.cleanedPixels, 0);
    EXPECT_EQ(CleanTexels(o), o.cleanedPixels);
    // A 2 degree cone 5 m out lands within 0.18 m of the centre: texels 26..37, plus the brush.
    for (const auto& [x, y] : CleanSet(o))
    {
        EXPECT_NEAR(x, 32, 9);
        EXPECT_NEAR(y, 32, 8);
    }
    // Holds only while the object is incomplete, as completion sets the share to 1.
    EXPECT_FLOAT_EQ(o.cleanedPercentage, static_cast<float>(o.cleanedPixels) / (64.0f * 64.0f));
    EXPECT_EQ(manager->overallProgress(), static_cast<int>(std::nearbyint(o.cleanedPercentage * 100.0f)));
}

TEST_F(SprayFixture, ACompleteObjectIgnoresTheWater)
{
    Spray({{"Crate", 64, 64}});
    DirtyObject& o = object(0);
    // Completes the object without brushing, so the working mask stays dirty and the count stays
    // 0.
    o.SetDirtMaskToBlack();
    harness.Step(40);
    EXPECT_EQ(o.cleanedPixels, 0);
    EXPECT_EQ(CleanTexels(o), 0);
    EXPECT_EQ(o.material->GetTexture("_DirtMask"), manager->blackTexture);
    EXPECT_EQ(manager->objectCleaned, 1);
    EXPECT_EQ(o.cleanedPercentage, 1.0f);
}

TEST_F(SprayFixture, AGunBelowTheObjectsStainLevelCleansNothing)
{
    // The level controller is only a holder of the player guns here (never woken).
    PlayerGuns* guns = nullptr;
    Spray({{"Crate", 64, 64}},
          [&guns](Scene& _scene)
          {
              GameObject& level = _scene.CreateObject("Level");
              level.SetActive(false);
              auto& controller = level.AddComponent<GameController>();
              guns = &level.AddComponent<PlayerGuns>();
              controller.playerGuns = Handle<PlayerGuns>(guns);
              GameController::instance = Handle<GameController>(&controller);
          });
    DirtyObject& o = object(0);
    const int gunLevel = guns->GetSelectedGunStainLevel();
    // One level above the gun blocks the water; an equal level, tried below, is enough to clean.
    o.stainLevel = gunLevel + 1;
    harness.Step(30);
    EXPECT_EQ(o.cleanedPixels, 0);
    o.stainLevel = gunLevel;
    harness.Step(30);
    EXPECT_GT(o.cleanedPixels, 0);
}

TEST_F(SprayFixture, StrikesWhoseRayMeetsAnotherObjectOrFallsShortAreSkipped)
{
    // The rays start off to the side, so a pane can stand in their way but not in the water's.
    Spray({{"Crate", 64, 64}, {"Pane", 4, 4, {1.5f, 0.0f, 2.5f}}},
          [](Scene& _scene) {
              _scene.CreateObject("Eye").transform().SetPosition({3.0f, 0.0f, 0.0f});
          });
    // Replaces the nozzle that Spray set as the rays' start. The pane is halfway between the eye
    // and the crate, while the water stays near x = 0.
    manager->raycastPoint = Handle<GameObject>(harness.activeScene().Find("Eye"));
    DirtyObject& crate = object(0);
    harness.Step(30);
    EXPECT_EQ(crate.cleanedPixels, 0); // every ray meets the pane first
    // With the pane gone, only range can stop the strikes: sqrt(3 x 3 + 5 x 5) = 5.83 m against 5.
    object(1).gameObject().SetActive(false);
    crate.rayDistance = 5; // the crate is 5.8 m from the eye
    harness.Step(30);
    EXPECT_EQ(crate.cleanedPixels, 0);
    crate.rayDistance = 50;
    harness.Step(30);
    EXPECT_GT(crate.cleanedPixels, 0);
}

} // namespace
