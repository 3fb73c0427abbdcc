#include "ParticleFixture.h"

#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// Remembers every particle-collision callback: the frame, the system's object and its events.
struct StrikeLog : Behaviour, ParticleCollisionReceiver
{
    struct Call
    {
        int frame;
        std::string system;
        std::vector<ParticleCollisionEvent> events;
    };
    std::vector<Call> calls;
    std::function<void(GameObject&)> onStrike;

    void OnParticleCollision(GameObject& _other) override
    {
        Call call{Time::frameCount(), _other.name(), {}};
        _other.GetComponent<ParticleSystem>()->GetCollisionEvents(gameObject(), call.events);
        calls.push_back(std::move(call));
        if (onStrike)
        {
            onStrike(_other);
        }
    }
    int EventCount() const
    {
        int n = 0;
        for (const Call& c : calls)
        {
            n += static_cast<int>(c.events.size());
        }
        return n;
    }
};

StrikeLog& AddWall(Scene& _scene, const char* _name, const Vector3& _position)
{
    GameObject& wall = _scene.CreateObject(_name);
    wall.transform().SetPosition(_position);
    wall.AddComponent<BoxCollider>(Vector3(0.0f), Vector3(4.0f, 4.0f, 0.2f));
    return wall.AddComponent<StrikeLog>();
}

class SprayFixture : public ParticleFixture
{
protected:
    void SetUp() override
    {
        Load(
            [this](Scene& _scene)
            {
                nozzle = &AddNozzle(_scene, "Nozzle", {0, 1, 0});
                wall = &AddWall(_scene, "Wall", {0, 1, 5});            // front face at z = 4.9
                behind = &AddWall(_scene, "Behind", {0, 1, 8});        // shadowed by the wall
                bystander = &AddWall(_scene, "Bystander", {10, 1, 5}); // off to the side
            });
        nozzle->shape.angle = 2.0f;
        nozzle->main.startSpeed = 10.0f;
        nozzle->emission.rateOverTime = 600.0f; // ten a frame
        nozzle->collision.enabled = true;
    }

    ParticleSystem* nozzle = nullptr;
    StrikeLog* wall = nullptr;
    StrikeLog* behind = nullptr;
    StrikeLog* bystander = nullptr;
};

} // namespace

TEST_F(SprayFixture, StrikesAreQueuedForTheStruckObjectOnlyWithTheirPoints)
{
    harness.Step(60);
    ASSERT_FALSE(wall->calls.empty());
    EXPECT_TRUE(behind->calls.empty());
    EXPECT_TRUE(bystander->calls.empty());

    auto* collider = wall->gameObject().GetComponent<BoxCollider>();
    for (const StrikeLog::Call& call : wall->calls)
    {
        EXPECT_EQ(call.system, "Nozzle");
        for (const ParticleCollisionEvent& e : call.events)
        {
            EXPECT_NEAR(e.intersection.z, 4.9f, 1e-3f);
            EXPECT_LT(glm::length(Vector2(e.intersection.x, e.intersection.y - 1.0f)), 4.9f * 0.04f);
            EXPECT_NEAR(e.normal.z, -1.0f, 1e-4f);
            EXPECT_NEAR(e.velocity.z, 10.0f, 0.01f);
            EXPECT_EQ(e.colliderComponent, collider);
        }
    }
    // Every particle that reached the wall died there: none beyond it.
    for (const SimulatedParticle& p : nozzle->particles())
    {
        EXPECT_LT(p.position.z, 4.9f);
    }
    std::vector<ParticleCollisionEvent> none;
    EXPECT_EQ(nozzle->GetCollisionEvents(bystander->gameObject(), none), 0);
    EXPECT_EQ(nozzle->collisionEventCount(), static_cast<int>(wall->calls.back().events.size()));
}

TEST_F(SprayFixture, OneCallbackPerFramePerStruckObjectAndSystem)
{
    ParticleSystem* second = nullptr;
    {
        GameObject& o = harness.activeScene().CreateObject("Second");
        o.transform().SetPosition({1, 1, 0});
        second = &o.AddComponent<ParticleSystem>();
        second->shape.radius = 0.0f;
        second->shape.angle = 2.0f;
        second->main.startSpeed = 10.0f;
        second->emission.rateOverTime = 300.0f;
        second->collision.enabled = true;
    }
    harness.Step(60);

    std::map<int, std::map<std::string, int>> perFrame;
    for (const StrikeLog::Call& call : wall->calls)
    {
        ++perFrame[call.frame][call.system];
        EXPECT_GE(call.events.size(), 1u);
    }
    ASSERT_GT(perFrame.size(), 20u);
    for (const auto& [frame, bySystem] : perFrame)
    {
        EXPECT_EQ(bySystem.size(), 2u) << "frame " << frame;
        for (const auto& [name, count] : bySystem)
        {
            EXPECT_EQ(count, 1) << name << " in frame " << frame;
        }
    }
    // About ten strikes a frame from the first nozzle, five from the second.
    EXPECT_GT(wall->EventCount(), 25 * 14);
}

TEST_F(SprayFixture, HidingTheSystemEndsItsEvents)
{
    harness.Step(45);
    ASSERT_FALSE(wall->calls.empty());
    std::vector<ParticleCollisionEvent> events;
    ASSERT_GT(nozzle->GetCollisionEvents(wall->gameObject(), events), 0);

    nozzle->gameObject().SetActive(false);
    EXPECT_EQ(nozzle->GetCollisionEvents(wall->gameObject(), events), 0);
    EXPECT_TRUE(events.empty());
    const size_t calls = wall->calls.size();
    harness.Step(30);
    EXPECT_EQ(wall->calls.size(), calls);

    // Hidden from inside the callback: the other receivers of that frame hear nothing more.
    nozzle->gameObject().SetActive(true);
    StrikeLog& second = wall->gameObject().AddComponent<StrikeLog>();
    wall->onStrike = [](GameObject& _system)
    {
        _system.SetActive(false);
    };
    harness.Step(60);
    EXPECT_EQ(wall->calls.size(), calls + 1);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(SprayFixture, LayerMaskAndBounce)
{
    // The wall on a layer the spray ignores: it flies on to the wall behind.
    wall->gameObject().SetLayer(8);
    nozzle->collision.collidesWith = kAllLayers & ~(1 << 8);
    harness.Step(90);
    EXPECT_TRUE(wall->calls.empty());
    ASSERT_FALSE(behind->calls.empty());
    EXPECT_NEAR(behind->calls.back().events.at(0).intersection.z, 7.9f, 1e-3f);

    // Bouncing particles come back and live on.
    nozzle->Stop(true);
    nozzle->collision.collidesWith = kAllLayers;
    nozzle->collision.response = ParticleCollisionResponse::Bounce;
    nozzle->collision.bounce = 1.0f;
    nozzle->Emit(1);
    harness.Step(55); // 0.92 s: struck at 0.49 s, 4.3 m back
    ASSERT_EQ(nozzle->particleCount(), 1);
    EXPECT_LT(nozzle->particles()[0].velocity.z, -9.9f);
    EXPECT_LT(nozzle->particles()[0].position.z, 1.0f);
    EXPECT_FALSE(wall->calls.empty());
}

// Within a step some particles run out of life and some strike, in no particular order in the
// list. The survivors keep the order a single pass gives (a dead particle's place goes to the
// last one, which moves next), and the events come in the order the particles moved.
TEST_F(SprayFixture, DeathsByAgeAndByStrikeKeepTheOrderOfOnePass)
{
    nozzle->main.startLifetime = 0.495f; // ends within a move of the wall's face
    int framesWithBoth = 0;
    for (int frame = 0; frame < 45; ++frame)
    {
        const std::vector<SimulatedParticle> before = nozzle->particles();
        harness.Step();
        const float dt = Time::deltaTime();

        // One pass over the list as it stood, with the wall's face at z = 4.9.
        std::vector<SimulatedParticle> survivors = before;
        std::vector<Vector3> struck; // velocities, in strike order
        bool ambiguous = false;
        int aged = 0;
        for (size_t i = 0; i < survivors.size();)
        {
            SimulatedParticle& p = survivors[i];
            p.age += dt;
            const Vector3 next = p.position + p.velocity * dt;
            ambiguous = ambiguous || std::abs(next.z - 4.9f) < 1e-3f;
            const bool strikes = p.age < p.lifetime && next.z > 4.9f;
            if (p.age < p.lifetime && !strikes)
            {
                p.position = next;
                ++i;
                continue;
            }
            aged += strikes ? 0 : 1;
            if (strikes)
            {
                struck.push_back(p.velocity);
            }
            survivors[i] = survivors.back();
            survivors.pop_back();
        }
        if (ambiguous)
        {
            continue;
        }
        framesWithBoth += aged > 0 && !struck.empty() ? 1 : 0;

        const std::vector<SimulatedParticle>& after = nozzle->particles();
        ASSERT_GE(after.size(), survivors.size()) << "frame " << frame;
        for (size_t i = 0; i < survivors.size(); ++i)
        {
            EXPECT_EQ(after[i].velocity, survivors[i].velocity) << "frame " << frame << ", particle " << i;
            EXPECT_NEAR(glm::length(after[i].position - survivors[i].position), 0.0f, 1e-5f);
        }
        std::vector<ParticleCollisionEvent> events;
        nozzle->GetCollisionEvents(wall->gameObject(), events);
        ASSERT_EQ(events.size(), struck.size()) << "frame " << frame;
        for (size_t i = 0; i < struck.size(); ++i)
        {
            EXPECT_EQ(events[i].velocity, struck[i]) << "frame " << frame << ", event " << i;
        }
    }
    EXPECT_GT(framesWithBoth, 3); // the case this is about did come up
}

// Particles cast in two halves (the direction worked out with the move, the cast later); the
// halves give what one Raycast gives, for every kind of ray it may be handed.
TEST_F(SprayFixture, CastsInTwoHalvesMatchOneRaycast)
{
    harness.Step(); // colliders placed
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Ray
    {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
    };
    const Ray rays[] = {
        {{0, 1, 4.8f}, {0, 0, 0.3f}, 0.3f},   // a particle's move onto the wall
        {{0, 1, 4.0f}, {0, 0, 0.3f}, 0.3f},   // short of it
        {{0.5f, 1, 0}, {0.02f, 0, 1}, 20.0f}, // long: through the reach test
        {{0, 1, 0}, {0, 0, 1}, 1.0f},         // exactly a metre
        {{0, 1, 5.5f}, {0, 0, -0.5f}, 0.5f},  // from inside the box, backwards
        {{0, 1, 4.9f}, {0, 0, 1}, 0.2f},      // starting on the face
        {{0, 1, 4.8f}, {0, 0, 5e-6f}, 5e-6f}, // too short a direction to cast along
        {{0, 1, 4.8f}, {0, 0, 0}, 1.0f},      // none at all
        {{0, 1, 4.8f}, {0, nan, 1}, 1.0f},    // not a number
        {{0, 1, 4.8f}, {inf, 0, 1}, 1.0f},    // infinite
        {{nan, 1, 4.8f}, {0, 0, 1}, 1.0f},    // from nowhere
        {{0, 1, 4.8f}, {0, 0, 1}, 0.0f},      // no distance
        {{0, 1, 4.8f}, {0, 0, 1}, -1.0f},     // negative distance
    };
    for (const Ray& r : rays)
    {
        SCOPED_TRACE(testing::Message() << "origin " << r.origin.z << ", direction " << r.direction.z
                                        << ", distance " << r.maxDistance);
        RaycastHit whole;
        PhysicsWorld& physics = harness.services().physics;
        const bool once = physics.Raycast(r.origin, r.direction, whole, r.maxDistance, kAllLayers,
                                          QueryTriggerInteraction::UseGlobal);
        RaycastHit halves;
        Vector3 unit(0.0f);
        const bool twice = PhysicsWorld::RayDirection(r.direction, glm::length(r.direction), unit) &&
                           physics.RaycastAlong(r.origin, unit, halves, r.maxDistance, kAllLayers,
                                                QueryTriggerInteraction::UseGlobal);
        ASSERT_EQ(once, twice);
        if (once)
        {
            EXPECT_EQ(whole.collider, halves.collider);
            EXPECT_EQ(whole.point, halves.point);
            EXPECT_EQ(whole.normal, halves.normal);
            EXPECT_EQ(whole.distance, halves.distance);
        }
    }
}
