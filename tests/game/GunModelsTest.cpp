// The washer guns' looks: one description per gun builds both the gun in the player's hands and
// the gun on the inventory's podium; each of the nine has a silhouette of its own, in keeping
// with its name; in the first-person view the water leaves the tip and the gun keeps clear of
// the middle of the screen.

#include "Harness.h"

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/GameContent.h"
#include "game/gameplay/PlayerGuns.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/ui/inventory/GunDisplayModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace jetwash;

namespace
{

// Reads the game's real content rather than a fixture. A failed load is recorded with its error
// and gives an empty list, which the size check in SetUp then turns into a stop.
std::vector<GunData> ShippedGuns()
{
    const LoadedContent content = LoadGameContent(JETWASH_CONTENT_DIR);
    EXPECT_TRUE(content.content) << content.error;
    return content.content ? content.content->guns : std::vector<GunData>{};
}

// The parts of a model: its children that draw.
std::vector<const GameObject*> Parts(const GameObject& _model)
{
    // Looks at direct children only and keeps their order. The hand and podium models are compared
    // part by part by position, so that order matters.
    std::vector<const GameObject*> parts;
    for (int i = 0; i < _model.childCount(); ++i)
    {
        if (_model.child(i)->GetComponent<MeshRenderer>())
        {
            parts.push_back(_model.child(i));
        }
    }
    return parts;
}

// The eight corners of a part's mesh box, in the world.
std::array<Vector3, 8> Corners(const GameObject& _part)
{
    // The bits of i choose the corner: i = 5 is binary 101 and takes max x, min y and max z. The
    // corners are transformed one by one, so a rotated part is placed correctly, and w = 1 lets
    // the translation apply.
    const Bounds b = _part.GetComponent<MeshRenderer>()->mesh()->bounds();
    const Matrix4& toWorld = _part.transform().localToWorldMatrix();
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 local{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        corners[static_cast<size_t>(i)] = Vector3(toWorld * glm::vec4(local, 1.0f));
    }
    return corners;
}

// The box round every part of a model, in the model's own frame.
Bounds ModelBox(const GameObject& _model)
{
    // Starts inside out so that the first corner sets both ends. A model without parts would keep
    // this inverted box, with negative sizes.
    Bounds box{Vector3(1e9f), Vector3(-1e9f)};
    // Going back to the model's frame removes the player's position and turn, so that z runs along
    // the gun whichever way it points in the world.
    const Matrix4 toModel = _model.transform().worldToLocalMatrix();
    for (const GameObject* part : Parts(_model))
    {
        for (const Vector3& corner : Corners(*part))
        {
            const Vector3 p(toModel * glm::vec4(corner, 1.0f));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

// Puts a player with the shipped guns into an empty level. The player belongs to the scene; the
// fixture keeps plain pointers to it.
class GunModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guns = ShippedGuns();
        // A fatal failure in SetUp keeps the test body from running, so the tests can index the
        // guns without checking again.
        ASSERT_EQ(guns.size(), 9u);
        harness.RegisterScene(1, "Level", [](Scene&) {});
        harness.LoadScene(1);
        player = &MakePlayerPrefab(guns).Instantiate(harness.activeScene());
        playerGuns = player->GetComponent<PlayerGuns>();
    }
    // The screen size is shared by the whole process, and the view test below changes it.
    void TearDown() override { Screen::ResetToDefault(); }
    // gunRef is indexed as the catalogue is, so one number names the same gun in hand, on the
    // podium and in guns.
    const GameObject& InHand(size_t _gun) const { return *playerGuns->gunRef[_gun].gun; }
    // Builds another copy in the scene at each call; callers that need several parts of one copy
    // keep the result.
    GameObject& OnPodium(size_t _gun)
    {
        return MakeGunDisplayPrefab(guns[_gun].uiGunPrefab).Instantiate(harness.activeScene());
    }

    testing_support::Harness harness;
    std::vector<GunData> guns;
    GameObject* player = nullptr;
    PlayerGuns* playerGuns = nullptr;
};

TEST_F(GunModelsTest, TheGunInHandAndTheGunOnThePodiumAreBuiltFromOneDescription)
{
    for (size_t g = 0; g < guns.size(); ++g)
    {
        SCOPED_TRACE(guns[g].gunName);
        const std::vector<const GameObject*> hand = Parts(InHand(g));
        const std::vector<const GameObject*> podium = Parts(OnPodium(g));
        ASSERT_EQ(hand.size(), podium.size());
        // The first part's x scale sets the ratio that the other parts are held to. If the body is
        // 0.5 in hand and 1.5 on the podium the ratio is 3, and a part 0.2 high in hand must be
        // 0.6 there.
        const float scale =
            podium.front()->transform().localScale().x / hand.front()->transform().localScale().x;
        EXPECT_GE(scale, 1.0f) << "shown at least life size";
        for (size_t p = 0; p < hand.size(); ++p)
        {
            SCOPED_TRACE(hand[p]->name());
            EXPECT_EQ(podium[p]->name(), hand[p]->name());
            // These are the mesh's own bounds, before any transform, so the enlargement on the
            // podium does not enter into this comparison.
            const Vector3 handSize = hand[p]->GetComponent<MeshRenderer>()->mesh()->bounds().size();
            const Vector3 podiumSize = podium[p]->GetComponent<MeshRenderer>()->mesh()->bounds().size();
            EXPECT_LT(glm::length(handSize - podiumSize), 1e-5f) << "the same part";
            EXPECT_NEAR(podium[p]->transform().localScale().y, scale * hand[p]->transform().localScale().y,
                        1e-4f)
                << "in the same proportions";
        }
        EXPECT_EQ(Parts(OnPodium(g)).front()->name(), "Body") << "the skin's part comes first";
    }
}

TEST_F(GunModelsTest, NineGunsHaveNineSilhouettesAfterTheirNames)
{
    // What is compared between guns. A multiset keeps repeated parts, so two bands count as two;
    // bore stays 0 for a gun without a lance.
    struct Look
    {
        std::multiset<std::string> parts;
        float length = 0.0f, volume = 0.0f, bore = 0.0f;
    };
    std::vector<Look> looks;
    for (size_t g = 0; g < guns.size(); ++g)
    {
        Look look;
        for (const GameObject* part : Parts(InHand(g)))
        {
            std::string name = part->name();
            // The numbers are dropped so that numbered repeats count as one kind of part. The
            // parameter is unsigned because isdigit is undefined for negative character values.
            name.erase(std::remove_if(name.begin(), name.end(),
                                      [](unsigned char _c) { return std::isdigit(_c) != 0; }),
                       name.end()); // Band0 -> Band
            look.parts.insert(name);
            if (name == "Lance")
            {
                look.bore = part->GetComponent<MeshRenderer>()->mesh()->bounds().size().x;
            }
        }
        const Bounds box = ModelBox(InHand(g));
        look.length = box.size().z;
        // The volume of the box round the whole gun, not the sum of its parts, so it measures how
        // bulky the outline is.
        look.volume = box.size().x * box.size().y * box.size().z;
        looks.push_back(look);
    }
    std::set<std::pair<std::multiset<std::string>, int>> different;
    for (const Look& look : looks)
    {
        // Lengths are rounded to steps of 0.05, so a tiny difference does not count as a
        // silhouette of its own: 0.61 and 0.62 both give 12, while 0.66 gives 13.
        different.insert({look.parts, static_cast<int>(std::lround(look.length * 20.0f))});
    }
    EXPECT_EQ(different.size(), guns.size()) << "no two guns share their parts and length";

    // Guns are found by name, so the checks below do not depend on their order in the catalogue.
    const auto index = [&](const char* _name)
    {
        const auto found =
            std::find_if(guns.begin(), guns.end(), [&](const GunData& _g) { return _g.gunName == _name; });
        EXPECT_NE(found, guns.end()) << _name;
        return static_cast<size_t>(found - guns.begin());
    };
    const Look& sprayer = looks[index("Garden Sprayer")];
    const Look& cannon = looks[index("Hydro Cannon X")];
    const Look& geyser = looks[index("Golden Geyser")];
    for (size_t g = 0; g < looks.size(); ++g)
    {
        SCOPED_TRACE(guns[g].gunName);
        // Compares addresses to leave the gun itself out; the comparisons are strict, and a gun
        // would fail against itself.
        if (&looks[g] != &sprayer)
        {
            EXPECT_LT(sprayer.length, looks[g].length) << "the sprayer is the smallest";
        }
        if (&looks[g] != &cannon)
        {
            EXPECT_GT(cannon.volume, looks[g].volume) << "the cannon is the biggest";
            EXPECT_GT(cannon.bore, looks[g].bore) << "with the thickest lance";
        }
        if (&looks[g] != &geyser)
        {
            EXPECT_GT(geyser.parts.size(), looks[g].parts.size()) << "the geyser is the most ornate";
        }
    }
    EXPECT_EQ(sprayer.parts.count("Lance"), 0u) << "a trigger sprayer has no lance";
    EXPECT_EQ(cannon.parts.count("FrontGrip"), 1u) << "a heavy lance is held with both hands";
}

TEST_F(GunModelsTest, TheWaterLeavesTheTipAndTheGunKeepsClearOfTheMiddleOfTheView)
{
    // The eye is the player's first child, so the projection is the one the player sees through.
    const Camera& eye = *player->child(0)->GetComponent<Camera>();
    // Covers 16:9, 20:9 and 4:3. The width of the view changes with the shape of the screen, so a
    // gun that clears the middle on one may cover it on another.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1024, 768}})
    {
        Screen::SetSize(width, height);
        for (size_t g = 0; g < guns.size(); ++g)
        {
            SCOPED_TRACE(guns[g].gunName + " at " + std::to_string(width) + "x" + std::to_string(height));
            const GameObject& gun = InHand(g);
            // The nozzle's local position can be compared with ModelBox because both are in the
            // gun's frame, which holds while the nozzle is a direct child of the gun.
            const Transform& nozzle = playerGuns->gunRef[g].particleSystem->transform();
            // The nozzle is ahead of every part along the gun, facing where the gun points.
            EXPECT_GE(nozzle.localPosition().z, ModelBox(gun).max.z);
            // A dot product above 0.999 allows about 2.5 degrees between the two directions.
            EXPECT_GT(glm::dot(nozzle.forward(), gun.transform().forward()), 0.999f);

            bool seen = false;
            for (const GameObject* part : Parts(gun))
            {
                for (const Vector3& corner : Corners(*part))
                {
                    const Vector3 v = eye.WorldToViewportPoint(corner);
                    // Fatal because a point behind the eye has no meaningful place on screen, and
                    // the checks that follow would judge nonsense.
                    ASSERT_GT(v.z, 0.0f) << part->name() << " behind the eye";
                    // Viewport coordinates run from 0 to 1, so this is the middle fifth each way.
                    // Both must fall inside to fail: (0.55, 0.45) does, (0.62, 0.45) does not.
                    EXPECT_FALSE(v.x > 0.4f && v.x < 0.6f && v.y > 0.4f && v.y < 0.6f)
                        << part->name() << " covers the middle at " << v.x << ", " << v.y;
                    const bool onScreen = v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
                    // One corner of the body on screen is enough, and it may come from any of its
                    // corners.
                    seen = seen || (onScreen && part->name() == "Body");
                }
            }
            EXPECT_TRUE(seen) << "more of the gun than its tip is in view";
            const Vector3 tip = eye.WorldToViewportPoint(nozzle.position());
            // Viewport y grows upwards, so this keeps the tip above the bottom twentieth; the next
            // check keeps it left of the rightmost twentieth.
            EXPECT_GT(tip.y, 0.05f) << "the jet starts on screen, not below it";
            EXPECT_LT(tip.x, 0.95f);
        }
    }
}

} // namespace
