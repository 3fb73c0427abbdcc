// A steady stream of 2,000 water particles against 20 mesh colliders, from a nozzle that sweeps
// as a player's aim does: the cost of one frame of the particle system (emission, motion, one
// segment cast per particle, events and their callbacks), beside the bare cost of the same
// frames' ray queries made straight on Bullet. The reference replays the segments of a few
// hundred consecutive frames of the same run in order, so its queries meet the data as fresh as
// ours do, not one frame's segments hot in the cache.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{

constexpr int kColliders = 20;
constexpr int kParticles = 2000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 12.0f;
constexpr float kLifetime = 1.0f;
constexpr float kGravityModifier = 0.3f;
constexpr int kRecordedFrames = 300; // five seconds of spraying

// A unit cube whose faces are split into 8 x 8 quads: 768 triangles, like a cleanable prop.
std::shared_ptr<MeshData> SubdividedCube()
{
    auto mesh = std::make_shared<MeshData>();
    const int n = 8;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& normal : normals)
    {
        const Vector3 u = std::abs(normal.y) > 0.5f ? Vector3(1, 0, 0) : glm::cross(Vector3(0, 1, 0), normal);
        const Vector3 v = glm::cross(normal, u);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (int j = 0; j <= n; ++j)
        {
            for (int i = 0; i <= n; ++i)
            {
                const float a = static_cast<float>(i) / n - 0.5f;
                const float b = static_cast<float>(j) / n - 0.5f;
                mesh->positions.push_back(normal * 0.5f + u * a + v * b);
                mesh->normals.push_back(normal);
                mesh->uvs.push_back({a + 0.5f, b + 0.5f});
            }
        }
        for (int j = 0; j < n; ++j)
        {
            for (int i = 0; i < n; ++i)
            {
                const std::uint32_t k = base + static_cast<unsigned>(j * (n + 1)) + static_cast<unsigned>(i);
                mesh->indices.insert(mesh->indices.end(), {k, k + 1, k + n + 2, k, k + n + 2, k + n + 1});
            }
        }
    }
    return mesh;
}

// Where the props stand: a 5 x 4 wall of cubes 6 to 9 metres down the spray, with gaps.
Vector3 PropPosition(int _index)
{
    const int column = _index % 5;
    const int row = _index / 5;
    return {static_cast<float>(column - 2) * 1.6f, (static_cast<float>(row) - 1.5f) * 1.3f,
            6.0f + static_cast<float>(row % 2) * 1.5f + static_cast<float>(column % 2) * 1.0f};
}

struct Strikes : Behaviour, ParticleCollisionReceiver
{
    std::vector<ParticleCollisionEvent> events;
    long long total = 0;
    void OnParticleCollision(GameObject& _other) override
    {
        total += _other.GetComponent<ParticleSystem>()->GetCollisionEvents(gameObject(), events);
    }
};

// Our side: the engine's world with physics and particles, one spraying nozzle.
struct SprayScene
{
    ManualClock clock;
    World world{clock};
    PhysicsWorld physics;
    ParticleWorld particles;
    ParticleSystem* nozzle = nullptr;
    std::vector<Strikes*> props;
    int frame = 0;

    SprayScene()
    {
        world.AddSystem(physics);
        world.AddSystem(particles);
        world.scenes().Register(1, "Bench",
                                [this](Scene& _scene)
                                {
                                    auto mesh = SubdividedCube();
                                    for (int i = 0; i < kColliders; ++i)
                                    {
                                        GameObject& prop = _scene.CreateObject("Prop" + std::to_string(i));
                                        prop.transform().SetPosition(PropPosition(i));
                                        prop.AddComponent<MeshCollider>(mesh);
                                        props.push_back(&prop.AddComponent<Strikes>());
                                    }
                                    GameObject& o = _scene.CreateObject("Nozzle");
                                    nozzle = &o.AddComponent<ParticleSystem>();
                                    nozzle->main.startSpeed = kSpeed;
                                    nozzle->main.startLifetime = kLifetime;
                                    nozzle->main.maxParticles = kParticles;
                                    nozzle->main.gravityModifier = kGravityModifier;
                                    // More than the cap replaces, so that the strikes' losses
                                    // are made up and the stream holds kParticles.
                                    nozzle->emission.rateOverTime = 1.5f * kParticles / kLifetime;
                                    nozzle->shape.angle = 16.0f;
                                    nozzle->shape.spread = {1.0f, 0.6f};
                                    nozzle->collision.enabled = true;
                                });
        world.scenes().LoadScene(1);
        Frame();
        for (int i = 0; i < 120; ++i) // two seconds: the stream is steady
        {
            Frame();
        }
    }
    // The aim sweeps across the wall of props and up and down a little, never repeating a frame.
    void Aim()
    {
        if (!nozzle)
        {
            return; // the scene loads in the first frame
        }
        const float t = static_cast<float>(frame++) * kFrame;
        const float yaw = 18.0f * std::sin(t * 2.1f);
        const float pitch = 6.0f * std::sin(t * 3.3f);
        nozzle->transform().SetRotation(Euler(pitch, yaw, 0.0f));
    }
    void Frame()
    {
        Aim();
        clock.Advance(kFrame);
        world.Frame();
    }
    // One frame of the particle system alone, the aim moved first: what the benchmark times.
    void ParticleStep()
    {
        Aim();
        particles.Step(kFrame);
    }
    long long strikes() const
    {
        long long n = 0;
        for (const Strikes* s : props)
        {
            n += s->total;
        }
        return n;
    }
};

SprayScene& SharedSprayScene()
{
    static SprayScene scene;
    return scene;
}

// The reference: the same meshes straight in a Bullet collision world.
struct BulletScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::shared_ptr<MeshData> mesh = SubdividedCube();
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Consecutive frames' moves of the stream, back to back; frame k is
    // segments[frameStart[k] .. frameStart[k + 1]).
    std::vector<std::pair<btVector3, btVector3>> segments;
    std::vector<size_t> frameStart;

    BulletScene()
    {
        indices.assign(mesh->indices.begin(), mesh->indices.end());
        triangles = std::make_unique<btTriangleIndexVertexArray>(
            mesh->triangleCount(), indices.data(), 3 * static_cast<int>(sizeof(int)), mesh->vertexCount(),
            reinterpret_cast<btScalar*>(mesh->positions.data()), static_cast<int>(sizeof(Vector3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        for (int i = 0; i < kColliders; ++i)
        {
            auto object = std::make_unique<btCollisionObject>();
            const Vector3 p = PropPosition(i);
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            object->setCollisionShape(shape.get());
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }

    // The moves of the stream over kRecordedFrames frames of the sprayed scene, taken from our
    // own particles before each step, so both sides cast the same kind of segments.
    void Record(SprayScene& _scene)
    {
        segments.clear();
        frameStart.assign(1, 0);
        for (int f = 0; f < kRecordedFrames; ++f)
        {
            TakeSegments(*_scene.nozzle);
            frameStart.push_back(segments.size());
            _scene.ParticleStep();
        }
    }

    void TakeSegments(const ParticleSystem& _system)
    {
        const Vector3 g(0.0f, -9.81f * kGravityModifier, 0.0f);
        for (const SimulatedParticle& p : _system.particles())
        {
            const Vector3 v = p.velocity + g * kFrame;
            const Vector3 next = p.position + v * kFrame;
            segments.emplace_back(btVector3(p.position.x, p.position.y, p.position.z),
                                  btVector3(next.x, next.y, next.z));
        }
    }
};

void BM_ParticleFrame(benchmark::State& _state)
{
    SprayScene& scene = SharedSprayScene();
    const long long strikesBefore = scene.strikes();
    long long alive = 0;
    for (auto _ : _state)
    {
        scene.ParticleStep();
        alive += scene.nozzle->particleCount();
    }
    _state.counters["particles"] = static_cast<double>(alive) / static_cast<double>(_state.iterations());
    _state.counters["strikes"] =
        static_cast<double>(scene.strikes() - strikesBefore) / static_cast<double>(_state.iterations());
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

BulletScene& SharedBulletScene()
{
    static BulletScene bullet;
    if (bullet.frameStart.size() < 2)
    {
        bullet.Record(SharedSprayScene());
    }
    return bullet;
}

// Casts recorded frame _frame's rays; returns the rays cast and adds their hits to _hits.
size_t CastRecordedFrame(BulletScene& _bullet, size_t _frame, long long& _hits)
{
    const size_t end = _bullet.frameStart[_frame + 1];
    for (size_t i = _bullet.frameStart[_frame]; i < end; ++i)
    {
        const auto& [from, to] = _bullet.segments[i];
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        _bullet.world.rayTest(from, to, result);
        _hits += result.hasHit() ? 1 : 0;
    }
    return end - _bullet.frameStart[_frame];
}

// One iteration is one recorded frame's rays; the frames follow each other in order.
void BM_BulletRays(benchmark::State& _state)
{
    BulletScene& bullet = SharedBulletScene();
    long long hits = 0;
    long long rays = 0;
    size_t frame = 0;
    for (auto _ : _state)
    {
        rays += static_cast<long long>(CastRecordedFrame(bullet, frame, hits));
        frame = (frame + 1) % (bullet.frameStart.size() - 1);
    }
    benchmark::DoNotOptimize(hits);
    _state.counters["rays"] = static_cast<double>(rays) / static_cast<double>(_state.iterations());
    _state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(_state.iterations());
}
BENCHMARK(BM_BulletRays)->Unit(benchmark::kMicrosecond);

// Both sides by turns, a frame of ours then a recorded frame of bare rays, each timed on its
// own: on a shared, busy machine both meet the same conditions, so their ratio holds steadier
// than that of two runs one after the other.
void BM_Interleaved(benchmark::State& _state)
{
    SprayScene& scene = SharedSprayScene();
    BulletScene& bullet = SharedBulletScene();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration reference{};
    long long hits = 0;
    size_t frame = 0;
    for (auto _ : _state)
    {
        const Clock::time_point start = Clock::now();
        scene.ParticleStep();
        const Clock::time_point middle = Clock::now();
        CastRecordedFrame(bullet, frame, hits);
        reference += Clock::now() - middle;
        ours += middle - start;
        frame = (frame + 1) % (bullet.frameStart.size() - 1);
    }
    benchmark::DoNotOptimize(hits);
    const auto perFrame = [&](Clock::duration _total)
    {
        return std::chrono::duration<double, std::micro>(_total).count() /
               static_cast<double>(_state.iterations());
    };
    _state.counters["ours_us"] = perFrame(ours);
    _state.counters["reference_us"] = perFrame(reference);
}
BENCHMARK(BM_Interleaved)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(
        _argc, _argv,
        [](const bench::RunTable& _table)
        {
            const double ratio = _table.TimeRatio("BM_ParticleFrame", "BM_BulletRays");
            if (ratio > 0.0)
            {
                std::printf("particle frame / bare Bullet rays: %.2f\n", ratio);
            }
            const bench::RunFigures* turns = _table.Find("BM_Interleaved");
            if (turns && turns->counters.count("ours_us") && turns->counters.at("reference_us") > 0.0)
            {
                std::printf("particle frame / bare Bullet rays, by turns: %.2f "
                            "(%.0f us / %.0f us)\n",
                            turns->counters.at("ours_us") / turns->counters.at("reference_us"),
                            turns->counters.at("ours_us"), turns->counters.at("reference_us"));
            }
        });
}
