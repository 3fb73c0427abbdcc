// The player template as the level controller and the cleaning manager rely on it, the water
// of its guns as the dirty objects rely on it, and the skins of the gun catalogue.

#include "Harness.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleCollision.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/GameContent.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/gameplay/PlayerReachModel.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/gameplay/WaterJet.h"
#include "game/input/FirstPersonController.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace jetwash;

namespace
{

// Reads the content directory afresh on every call. A failed load is recorded with EXPECT, since
// ASSERT can't be used in a function that returns a value, and an empty list comes back. The
// caller then has to cope with no guns: the fixture stops there, while the skin test loops over
// nothing but is already marked as failed.
std::vector<GunData> ShippedGuns()
{
    const LoadedContent content = LoadGameContent(JETWASH_CONTENT_DIR);
    EXPECT_TRUE(content.content) << content.error;
    return content.content ? content.content->guns : std::vector<GunData>{};
}

// Counts the collision messages that reach the object it is added to. One on the wall and one on
// the player tell which of the two the water struck.
class Struck : public Behaviour, public ParticleCollisionReceiver
{
public:
    int calls = 0;
    void OnParticleCollision(GameObject&) override { ++calls; }
};

// Gives each test the shipped guns and an empty active scene to spawn into. A fatal failure in
// SetUp keeps the test body from running, so no test starts with an empty gun list.
class PlayerTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guns = ShippedGuns();
        ASSERT_FALSE(guns.empty());
        harness.RegisterScene(1, "Level", [](Scene&) {});
        harness.LoadScene(1);
    }
    // Builds the template anew and places one copy in the active scene. The copy arrives inactive,
    // so a test that steps the scene has to activate it first.
    GameObject& Spawn() { return MakePlayerPrefab(guns).Instantiate(harness.activeScene()); }

    testing_support::Harness harness;
    std::vector<GunData> guns;
};

TEST_F(PlayerTemplateTest, HasTheStructureTheLevelControllerRelyOn)
{
    GameObject& player = Spawn();
    EXPECT_FALSE(player.activeSelf()) << "the level controller shows the player when play begins";
    EXPECT_NE(player.GetComponent<FirstPersonController>(), nullptr);
    const auto* body = player.GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->radius(), 0.2f);
    EXPECT_NEAR(body->height(), 1.8f, 0.05f);
    const auto* capsule = player.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->enabled()) << "the level controller enables it";
    EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);

    ASSERT_GE(player.childCount(), 1);
    // The head is found by position, not by name: it has to stay the player's first child, here
    // and in the posture test below.
    GameObject& holder = *player.child(0);
    EXPECT_EQ(holder.tag(), "MainCamera");
    EXPECT_GT(holder.transform().localPosition().y, 1.4f) << "at eye height";
    ASSERT_NE(holder.GetComponent<Camera>(), nullptr);
    EXPECT_LE(holder.GetComponent<Camera>()->nearClipPlane, 0.05f) << "the gun is a hand's length away";
    EXPECT_NE(holder.GetComponent<AudioListener>(), nullptr);

    const auto* playerGuns = player.GetComponent<PlayerGuns>();
    ASSERT_NE(playerGuns, nullptr);
    ASSERT_EQ(playerGuns->gunRef.size(), guns.size());
    ASSERT_TRUE(playerGuns->skinMaterials);
    // One entry per distinct gun shape: the number of direct children and the furthest forward
    // reach in hundredths. Two guns count as alike only when both agree; with five children each,
    // reaches of 0.634 and 0.631 both round to 63 and would leave the set one short.
    std::set<std::pair<int, float>> shapes;
    for (size_t i = 0; i < guns.size(); ++i)
    {
        SCOPED_TRACE("gun " + std::to_string(i));
        const GunRef& ref = playerGuns->gunRef[i];
        ASSERT_TRUE(ref.gun && ref.gunMaterialObject && ref.particleSystem);
        EXPECT_FALSE(ref.gun->activeSelf());
        EXPECT_FALSE(ref.particleSystem->activeSelf()) << "the water is off until the washer turns on";
        EXPECT_NE(ref.gunMaterialObject->GetComponent<MeshRenderer>(), nullptr);
        const auto* water = ref.particleSystem->GetComponent<ParticleSystem>();
        ASSERT_NE(water, nullptr);
        EXPECT_TRUE(water->collision.enabled);
        EXPECT_TRUE(water->collision.sendCollisionMessages);
        EXPECT_TRUE(water->main.playOnAwake) << "showing the object turns the water on";
        float reach = 0.0f;
        // Only direct children are measured, in world space along +Z, which is forward here
        // because the player is never turned. A child without a renderer counts as 0.
        for (int c = 0; c < ref.gun->childCount(); ++c)
        {
            const auto* renderer = ref.gun->child(c)->GetComponent<MeshRenderer>();
            reach = std::max(reach, renderer ? renderer->worldBounds().max.z : 0.0f);
        }
        shapes.insert({ref.gun->childCount(), std::round(reach * 100.0f)});
    }
    EXPECT_EQ(shapes.size(), guns.size()) << "every gun has its own shape";
}

// The level check's player is this one: the head and the starting gun's nozzle where the built
// player has them, standing and seated, with the head pitched (the nozzle swings with it).
TEST_F(PlayerTemplateTest, TheLevelChecksPlayerIsTheBuiltOne)
{
    GameObject& player = Spawn();
    const PlayerReach reach = GamePlayerReach();
    const auto* body = player.GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(reach.standing.radius, body->radius());
    EXPECT_FLOAT_EQ(reach.standing.height, body->height());
    EXPECT_FLOAT_EQ(reach.stepOffset, body->stepOffset());
    EXPECT_FLOAT_EQ(reach.skinWidth, body->skinWidth());
    GameObject& holder = *player.child(0);
    const Transform& nozzle = player.GetComponent<PlayerGuns>()->gunRef[0].particleSystem->transform();
    // Pairs the scale put on the built player with the posture the reach model gives for it. The
    // posture's eye height and nozzle offset are already at that scale, so they are compared with
    // world positions as they stand.
    const struct
    {
        float scale;
        BodyPosture posture;
    } postures[] = {{1.0f, reach.standing}, {GameController::sitScale, reach.sitting}};
    for (const auto& p : postures)
    {
        SCOPED_TRACE(p.scale);
        player.transform().SetLocalScale(Vector3(p.scale));
        // The pitch shows that the nozzle's offset is taken from the eye: it has to swing around
        // the eye with the head, which a level head would not reveal.
        holder.transform().SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
        const Vector3 eye(0.0f, p.posture.eyeHeight, 0.0f);
        EXPECT_LT(glm::distance(holder.transform().position(), eye), 1e-4f);
        const Quaternion head = Euler(25.0f, 0.0f, 0.0f);
        EXPECT_LT(glm::distance(nozzle.position(), eye + head * p.posture.nozzle), 1e-4f);
        // A dot product above 0.99999 allows the two directions to differ by about a quarter of a
        // degree.
        EXPECT_GT(glm::dot(nozzle.forward(), head * p.posture.jet), 0.99999f);
    }
    EXPECT_LT(reach.sitting.eyeHeight, 0.5f * reach.standing.eyeHeight);
}

// Sprayed at a wall 12 m ahead, the water strikes it; the player's own capsule never.
TEST_F(PlayerTemplateTest, TheWaterReachesAWallTwelveMetresAwayAndPassesThePlayer)
{
    GameObject& wall = harness.activeScene().CreateObject("Wall");
    wall.transform().SetPosition({0.0f, 1.5f, 12.0f});
    wall.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(20.0f, 6.0f, 0.2f));
    auto& wallHits = wall.AddComponent<Struck>();
    GameObject& floor = harness.activeScene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>(Vector3(0.0f, -0.1f, 0.0f), Vector3(40.0f, 0.2f, 40.0f));
    GameObject& player = Spawn();
    auto& playerHits = player.AddComponent<Struck>();
    // The capsule starts disabled. Left that way, the water could not strike it and a count of
    // zero on the player would prove nothing.
    player.GetComponent<CapsuleCollider>()->SetEnabled(true);
    player.SetActive(true);
    const GunRef& ref = player.GetComponent<PlayerGuns>()->gunRef[0];
    ref.gun->SetActive(true);
    ref.particleSystem->SetActive(true);
    // The first water has to cover nearly 12 m within this time and leave enough of it for more
    // than 30 messages.
    harness.StepSeconds(1.5);
    EXPECT_GT(wallHits.calls, 30);
    EXPECT_EQ(playerHits.calls, 0);
    const auto* splash = ref.particleSystem->GetComponent<WaterSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->striking());
    const GameObject* mist = ref.particleSystem->Find("Splash");
    ASSERT_NE(mist, nullptr);
    // The wall is 0.2 thick around z = 12, so the face towards the player is at 11.9.
    EXPECT_NEAR(mist->transform().position().z, 11.9f, 0.1f) << "the splash is on the wall";
    EXPECT_GT(mist->GetComponent<ParticleSystem>()->particleCount(), 0);
}

// Sitting as the level controller sits it (scale 0.4, radius 0.4), the player may stand only
// where the whole standing body fits under what is above it.
TEST_F(PlayerTemplateTest, StandingUpNeedsRoomForTheWholeStandingBody)
{
    GameObject& floor = harness.activeScene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>(Vector3(0.0f, -0.1f, 0.0f), Vector3(40.0f, 0.2f, 40.0f));
    GameObject& player = Spawn();
    player.transform().SetLocalScale(Vector3(0.4f));
    player.GetComponent<CharacterController>()->SetRadius(0.4f);
    player.GetComponent<CapsuleCollider>()->SetRadius(0.4f);
    player.GetComponent<CapsuleCollider>()->SetEnabled(true);
    player.SetActive(true);
    harness.StepSeconds(0.5); // settles on the floor
    // The slabs are placed from where the feet really came to rest, which may be slightly off the
    // floor's surface.
    const float feet = player.transform().position().y;
    ASSERT_NEAR(feet, 0.0f, 0.1f);

    struct Case
    {
        float slabUnderside; // above the feet
        bool canStand;
    };
    // The standing body is about 1.8 high, so only 1.9 leaves room. At 0.4 of that height the
    // seated body is about 0.72 and clears every slab, so a refusal has to come from the standing
    // size. The 1.75 case catches a check that stops just short of the head.
    for (const Case c : {Case{1.2f, false}, Case{1.65f, false}, Case{1.75f, false}, Case{1.9f, true}})
    {
        SCOPED_TRACE(c.slabUnderside);
        GameObject& slab = harness.activeScene().CreateObject("Slab");
        // Half the slab's thickness is added to put its underside at the wanted height: for 1.2
        // the centre is at 1.3 and the slab spans 1.2 to 1.4 above the feet.
        slab.transform().SetPosition({0.0f, feet + c.slabUnderside + 0.1f, 0.0f});
        slab.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(4.0f, 0.2f, 4.0f));
        harness.Step();
        EXPECT_EQ(player.GetComponent<FirstPersonController>()->CheckPlayerCanStand(), c.canStand);
        Destroy(slab);
        // Lets the destroyed slab go before the next case; a low one left behind would also block
        // the last case, where standing must be allowed.
        harness.Step();
    }
}

TEST(GunSkins, EverySkinOfTheCatalogueHasItsOwnLookAndUnknownNamesArePlainGrey)
{
    // An unknown name still gives a material, untextured and neutral in colour. It is the
    // yardstick for the loop below, which holds each skin against this fallback and not against
    // the other skins.
    const auto grey = MakeGunSkinMaterial("guns/no_such_skin");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->mainTexture(), nullptr);
    const Color g = grey->color();
    EXPECT_NEAR(g.r, g.g, 0.01f);
    EXPECT_NEAR(g.g, g.b, 0.01f);
    for (const GunData& gun : ShippedGuns())
    {
        for (const GunSkin& skin : gun.gunSkins)
        {
            const auto material = MakeGunSkinMaterial(skin.skinMaterial);
            const Color c = material->color();
            // A texture is enough by itself; without one, a difference in a single channel will
            // do.
            EXPECT_TRUE(material->mainTexture() || c.r != g.r || c.g != g.g || c.b != g.b)
                << skin.skinMaterial << " falls back to grey";
        }
    }

    const auto yellow = MakeGunSkinMaterial("guns/garden_sunflower")->color();
    EXPECT_TRUE(yellow.r > 0.8f && yellow.g > 0.6f && yellow.b < 0.3f);
    const auto black = MakeGunSkinMaterial("guns/reaper_black")->color();
    EXPECT_LT(std::max({black.r, black.g, black.b}), 0.1f);

    // The racing stripe is painted: a body colour and a lighter stripe.
    const auto striped = MakeGunSkinMaterial("guns/turbo_racing_stripe")->mainTexture();
    ASSERT_NE(striped, nullptr);
    std::set<std::uint32_t> colours;
    const std::uint8_t* texels = striped->data();
    for (int i = 0; i < striped->width() * striped->height(); ++i)
    {
        // Packs red, green and blue into one number and leaves out the fourth byte, so texels that
        // differ only there count as one colour. For example 255, 128, 0 becomes 0xFF8000.
        colours.insert(
            static_cast<unsigned>(texels[4 * i] << 16 | texels[4 * i + 1] << 8 | texels[4 * i + 2]));
    }
    // Exactly two also means hard edges: a single blended texel between stripe and body would add
    // a third colour.
    EXPECT_EQ(colours.size(), 2u);
}

} // namespace
