// Ray-to-texture-coordinate queries against a scene of 20 mesh colliders: what a water strike
// asks of physics (closest hit, its collider and the texture coordinate there), beside the bare
// cost of the same rays asked straight of a Bullet collision world holding the same shapes.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace
{

constexpr int kColliders = 20;
constexpr int kRays = 2000;
constexpr float kRayLength = 30.0f;

// A unit cube with every face cut into _cuts x _cuts quads, each face in its own cell of a
// 3 x 2 atlas: 768 triangles at 8 cuts, about what a cleanable prop has.
std::shared_ptr<MeshData> CutCube(int _cuts)
{
    auto mesh = std::make_shared<MeshData>();
    const Vector3 outward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const Vector3 n = outward[f];
        const Vector3 across = n.y != 0.0f ? Vector3(1, 0, 0) : Vector3(n.z, 0, -n.x);
        const Vector3 up = glm::cross(n, across);
        const Vector2 cell(static_cast<float>(f % 3) / 3.0f, static_cast<float>(f / 3) / 2.0f);
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (int j = 0; j <= _cuts; ++j)
        {
            for (int i = 0; i <= _cuts; ++i)
            {
                const float s = static_cast<float>(i) / static_cast<float>(_cuts);
                const float t = static_cast<float>(j) / static_cast<float>(_cuts);
                mesh->positions.push_back(0.5f * n + (s - 0.5f) * across + (t - 0.5f) * up);
                mesh->normals.push_back(n);
                mesh->uvs.push_back(cell + Vector2(s / 3.0f, t / 2.0f));
            }
        }
        const auto row = static_cast<std::uint32_t>(_cuts + 1);
        for (int j = 0; j < _cuts; ++j)
        {
            for (int i = 0; i < _cuts; ++i)
            {
                const std::uint32_t k =
                    first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
                mesh->indices.insert(mesh->indices.end(), {k, k + row + 1, k + 1, k, k + row, k + row + 1});
            }
        }
    }
    return mesh;
}

// A yard of props: a 5 x 4 block of cubes 5 to 9 metres ahead of the nozzle, some turned.
Vector3 PropPosition(int _index)
{
    const int column = _index % 5;
    const int row = _index / 5;
    return {static_cast<float>(column - 2) * 1.7f, static_cast<float>(row) * 1.2f,
            5.0f + static_cast<float>((row * 3 + column) % 4)};
}

float PropYaw(int _index)
{
    return static_cast<float>(_index * 23 % 90);
}

struct Ray
{
    Vector3 origin;
    Vector3 direction;
};

// A spray of rays from the nozzle over the props; most strike one, some pass between them.
const std::vector<Ray>& Rays()
{
    static const std::vector<Ray> rays = []
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
        std::vector<Ray> made;
        for (int i = 0; i < kRays; ++i)
        {
            const Vector3 direction(spread(random) * 1.4f, 0.3f + spread(random) * 0.8f, 1.0f);
            made.push_back({{0.0f, 0.5f, 0.0f}, glm::normalize(direction)});
        }
        return made;
    }();
    return rays;
}

// Scenery that no ray of the spray reaches (fences and walls behind the nozzle): it costs the
// queries only what keeping track of every collider costs.
Vector3 SceneryPosition(int _index)
{
    return {static_cast<float>(_index % 20) * 1.5f - 15.0f, static_cast<float>(_index / 20) * 1.2f, -4.0f};
}
const Vector3 kScenerySize(1.0f, 1.0f, 0.2f);

// Our side: the props as mesh colliders on scene objects of an engine world.
struct EngineScene
{
    ManualClock clock;
    World world{clock};
    PhysicsWorld physics{world};

    explicit EngineScene(int _scenery)
    {
        world.scenes().Register(1, "Yard",
                                [_scenery](Scene& _scene)
                                {
                                    const auto mesh = CutCube(8);
                                    for (int i = 0; i < kColliders; ++i)
                                    {
                                        GameObject& prop = _scene.CreateObject("Prop" + std::to_string(i));
                                        prop.transform().SetPosition(PropPosition(i));
                                        prop.transform().SetEulerAngles({0.0f, PropYaw(i), 0.0f});
                                        prop.AddComponent<MeshCollider>(mesh);
                                    }
                                    for (int i = 0; i < _scenery; ++i)
                                    {
                                        GameObject& part = _scene.CreateObject("Scenery" + std::to_string(i));
                                        part.transform().SetPosition(SceneryPosition(i));
                                        part.AddComponent<BoxCollider>(Vector3(0.0f), kScenerySize);
                                    }
                                });
        world.scenes().LoadScene(1);
        clock.Advance(1.0 / 60.0);
        world.Frame();
    }
};

// The reference: the same shapes straight in a Bullet collision world.
struct BulletScene
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::shared_ptr<MeshData> mesh = CutCube(8);
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btBoxShape sceneryShape{btVector3(kScenerySize.x, kScenerySize.y, kScenerySize.z) * 0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BulletScene(int _scenery)
    {
        indices.assign(mesh->indices.begin(), mesh->indices.end());
        triangles = std::make_unique<btTriangleIndexVertexArray>(
            mesh->triangleCount(), indices.data(), 3 * static_cast<int>(sizeof(int)), mesh->vertexCount(),
            &mesh->positions[0].x, static_cast<int>(sizeof(Vector3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        for (int i = 0; i < kColliders; ++i)
        {
            btQuaternion turn;
            turn.setEulerZYX(0, glm::radians(PropYaw(i)), 0);
            Add(*shape, turn, PropPosition(i));
        }
        for (int i = 0; i < _scenery; ++i)
        {
            Add(sceneryShape, btQuaternion::getIdentity(), SceneryPosition(i));
        }
        world.updateAabbs();
    }

    void Add(btCollisionShape& _shape, const btQuaternion& _rotation, const Vector3& _position)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setWorldTransform(btTransform(_rotation, btVector3(_position.x, _position.y, _position.z)));
        object->setCollisionShape(&_shape);
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
};

// Arguments: how many scenery colliders stand beside the 20 props; whether the rays go as one
// query batch (as a particle system's casts of a frame do).
void BM_RayTextureCoord(benchmark::State& _state)
{
    EngineScene scene(static_cast<int>(_state.range(0)));
    long long hits = 0;
    float uvSum = 0.0f;
    const bool batched = _state.range(1) != 0;
    for (auto _ : _state)
    {
        std::optional<PhysicsQueryBatch> batch;
        if (batched)
        {
            batch.emplace();
        }
        for (const Ray& ray : Rays())
        {
            RaycastHit hit;
            if (Physics::Raycast(ray.origin, ray.direction, hit, kRayLength))
            {
                ++hits;
                uvSum += hit.textureCoord.x + hit.textureCoord.y;
            }
        }
    }
    benchmark::DoNotOptimize(uvSum);
    _state.SetItemsProcessed(_state.iterations() * kRays);
    _state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(_state.iterations());
}
BENCHMARK(BM_RayTextureCoord)->ArgsProduct({{0, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_BulletRays(benchmark::State& _state)
{
    BulletScene bullet(static_cast<int>(_state.range(0)));
    long long hits = 0;
    for (auto _ : _state)
    {
        for (const Ray& ray : Rays())
        {
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
            const Vector3 end = ray.origin + ray.direction * kRayLength;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            bullet.world.rayTest(from, to, result);
            hits += result.hasHit() ? 1 : 0;
        }
    }
    _state.SetItemsProcessed(_state.iterations() * kRays);
    _state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(_state.iterations());
}
BENCHMARK(BM_BulletRays)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then our cost over the reference's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& _runs) override
    {
        for (const Run& run : _runs)
        {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(_runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* scenery : {"0", "200"})
        {
            const auto reference = times.find(std::string("BM_BulletRays/") + scenery);
            if (reference == times.end() || reference->second <= 0.0)
            {
                continue;
            }
            for (const char* batched : {"0", "1"})
            {
                const auto ours = times.find(std::string("BM_RayTextureCoord/") + scenery + "/" + batched);
                if (ours != times.end())
                {
                    std::printf(
                        "ray with texture coordinate%s / bare Bullet ray, 20 props + %s scenery: %.2f\n",
                        *batched == '1' ? " (batched)" : "", scenery, ours->second / reference->second);
                }
            }
        }
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int _argc, char** _argv)
{
    benchmark::Initialize(&_argc, _argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
