// The search for the nearest dirt left, as the HUD's dirt marker runs it a few times a second:
// one 1024 x 1024 object and four 512 x 512 ones, each a bent sheet of 2 x 32 x 32 triangles
// whose texture coordinates cover its whole mask, seen from a player who walks round them.
// Two levels of dirt: nearly clean (a few small patches left: when the marker comes by itself)
// and untouched (the finder asked for at the start).
//
// Ours is RemainingDirtFinder: the meshes mapped onto their masks once, a distance per patch
// still listed, and the dirt checks of the nearest patches; the first query of a fresh finder,
// which maps every object at once, and one frame of the marker's mapping ahead of need are
// timed on their own. The reference is the designed query written
// literally: every query rasterises each triangle over its mask and maps every dirty texel it
// covers to the world through the triangle's texture coordinates, keeping the nearest.
//
// Between timed queries, untimed, the player moves on along a circle and a small oval of dirt
// is washed off a dirty spot of one of the objects (never put back: dirt only comes off), so
// both sides search a world that changes as it does in play.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/RemainingDirtFinder.h"
#include "game/ui/hud/DirtMarker.h"

#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using namespace jetwash;

namespace
{

struct DirtCase
{
    const char* name;
    float dirtLeft;  // share of each mask left dirty, in blobs
    double minRatio; // what the reference's time over ours should at least be
};

constexpr DirtCase kCases[] = {{"nearly clean", 0.03f, 20.0}, {"untouched", 1.0f, 20.0}};
constexpr int kGrid = 32;
constexpr float kFrame = 1.0f / 60.0f;

// A sheet bent into a quarter cylinder, texture coordinates over the whole mask.
MeshData BentSheet(float _size)
{
    MeshData mesh;
    for (int j = 0; j <= kGrid; ++j)
    {
        for (int i = 0; i <= kGrid; ++i)
        {
            const float u = static_cast<float>(i) / kGrid;
            const float v = static_cast<float>(j) / kGrid;
            const float angle = u * 1.5707963f;
            mesh.positions.emplace_back(_size * std::sin(angle), _size * v, _size * (1.0f - std::cos(angle)));
            mesh.normals.emplace_back(-std::sin(angle), 0.0f, std::cos(angle));
            mesh.uvs.emplace_back(u, v);
        }
    }
    for (int j = 0; j < kGrid; ++j)
    {
        for (int i = 0; i < kGrid; ++i)
        {
            const std::uint32_t a = static_cast<std::uint32_t>(j * (kGrid + 1) + i);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + kGrid + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, c + 1});
        }
    }
    return mesh;
}

struct FinderScene
{
    ManualClock clock;
    World world{clock};
    CleaningManager* manager = nullptr;
    std::vector<DirtyObject*> objects;
    std::mt19937 random{7};
    int step = 0;

    explicit FinderScene(const DirtCase& _case)
    {
        world.scenes().Register(
            1, "Bench",
            [this](Scene& _scene)
            {
                manager = &_scene.CreateObject("CleaningManager").AddComponent<CleaningManager>();
                manager->blackTexture = std::make_shared<Texture>(4, 4, TextureFormat::R8);
                const int sizes[] = {1024, 512, 512, 512, 512};
                for (int k = 0; k < 5; ++k)
                {
                    const float angle = 1.2566371f * static_cast<float>(k);
                    AddObject(_scene, "Object" + std::to_string(k),
                              {12.0f * std::cos(angle), 0.0f, 12.0f * std::sin(angle)}, sizes[k]);
                }
            });
        world.scenes().LoadScene(1);
        clock.Advance(kFrame);
        world.Frame();
        for (DirtyObject* object : objects)
        {
            LeaveDirt(*object, _case.dirtLeft);
        }
    }

    void AddObject(Scene& _scene, const std::string& _name, const Vector3& _position, int _size)
    {
        GameObject& o = _scene.CreateObject(_name);
        o.transform().SetPosition(_position);
        o.AddComponent<MeshRenderer>(std::make_shared<Mesh>(BentSheet(4.0f)),
                                     std::make_shared<Material>(CleanableShader::Get()));
        auto& dirty = o.AddComponent<DirtyObject>();
        dirty.requiredCleanPercentage = 2.0f; // never completes
        dirty.dirtMaskBase = std::make_shared<Texture>(_size, _size, TextureFormat::R8);
        dirty.dirtMaskBase->Fill(Color{0.0f, 1.0f, 0.0f, 1.0f});
        dirty._mainTexture = std::make_shared<Texture>(_size, _size);
        dirty._mainTexture->Fill(Color{0.6f, 0.6f, 0.6f, 1.0f});
        objects.push_back(&dirty);
    }

    // Square blobs of 12 x 12 texels at random, until about _share of the mask is dirt.
    void LeaveDirt(DirtyObject& _object, float _share)
    {
        Texture& mask = *_object.templateDirtMask;
        if (_share >= 1.0f)
        {
            return;
        }
        std::fill_n(mask.data(), mask.sizeInBytes(), 0);
        const int blobs =
            static_cast<int>(_share * static_cast<float>(mask.width() * mask.height()) / 144.0f);
        std::uniform_int_distribution<int> at(0, mask.width() - 12);
        for (int b = 0; b < blobs; ++b)
        {
            const int x0 = at(random);
            const int y0 = at(random);
            for (int y = y0; y < y0 + 12; ++y)
            {
                std::fill_n(mask.data() + y * mask.width() + x0, 12, 255);
            }
        }
    }

    // The player one step further round, and a little dirt washed off somewhere.
    Vector3 NextEye()
    {
        ++step;
        DirtyObject& object = *objects[static_cast<size_t>(step) % objects.size()];
        Texture& mask = *object.templateDirtMask;
        std::uniform_int_distribution<int> at(4, mask.width() - 5);
        for (int tries = 0; tries < 64; ++tries)
        {
            const int x = at(random);
            const int y = at(random);
            if (mask.data()[y * mask.width() + x] == 0)
            {
                continue;
            }
            for (int dy = -3; dy <= 3; ++dy)
            {
                std::fill_n(mask.data() + (y + dy) * mask.width() + x - 3, 7, 0);
            }
            break;
        }
        const float angle = 0.01f * static_cast<float>(step);
        return {5.0f * std::cos(angle), 1.7f, 5.0f * std::sin(angle)};
    }
};

// The designed query, literally: every dirty texel of every unfinished object, mapped to the
// world through the triangle whose texture coordinates cover its centre.
std::optional<Vector3> LiteralNearest(const std::vector<DirtyObject*>& _objects, const Vector3& _from)
{
    std::optional<Vector3> best;
    float bestDistance = 0.0f;
    for (const DirtyObject* object : _objects)
    {
        if (object->isCompleted)
        {
            continue;
        }
        const Texture& mask = *object->templateDirtMask;
        const MeshData& mesh = object->GetComponent<MeshRenderer>()->mesh()->data();
        const Matrix4& toWorld = object->transform().localToWorldMatrix();
        const Vector2 size(static_cast<float>(mask.width()), static_cast<float>(mask.height()));
        for (int t = 0; t < mesh.triangleCount(); ++t)
        {
            const std::uint32_t* index = &mesh.indices[static_cast<size_t>(t) * 3];
            const Vector2 a = mesh.uvs[index[0]] * size;
            const Vector2 e1 = mesh.uvs[index[1]] * size - a;
            const Vector2 e2 = mesh.uvs[index[2]] * size - a;
            const float area = e1.x * e2.y - e1.y * e2.x;
            const Vector2 low = glm::min(a, glm::min(a + e1, a + e2));
            const Vector2 high = glm::max(a, glm::max(a + e1, a + e2));
            for (int y = std::max(0, static_cast<int>(low.y));
                 y < std::min(mask.height(), static_cast<int>(high.y) + 1); ++y)
            {
                for (int x = std::max(0, static_cast<int>(low.x));
                     x < std::min(mask.width(), static_cast<int>(high.x) + 1); ++x)
                {
                    const Vector2 d = Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - a;
                    const float l1 = (d.x * e2.y - d.y * e2.x) / area;
                    const float l2 = (e1.x * d.y - e1.y * d.x) / area;
                    if (l1 < 0.0f || l2 < 0.0f || l1 + l2 > 1.0f || mask.data()[y * mask.width() + x] == 0)
                    {
                        continue;
                    }
                    const Vector3 local = mesh.positions[index[0]] * (1.0f - l1 - l2) +
                                          mesh.positions[index[1]] * l1 + mesh.positions[index[2]] * l2;
                    const Vector3 world = Vector3(toWorld * Vector4(local, 1.0f));
                    const float distance = glm::dot(world - _from, world - _from);
                    if (!best || distance < bestDistance)
                    {
                        best = world;
                        bestDistance = distance;
                    }
                }
            }
        }
    }
    return best;
}

void BM_OursNearest(benchmark::State& _state)
{
    FinderScene scene(kCases[_state.range(0)]);
    RemainingDirtFinder finder;
    benchmark::DoNotOptimize(finder.FindNearest(scene.manager->dirtyObjects, Vector3(0.0f)));
    for (auto _ : _state)
    {
        _state.PauseTiming();
        const Vector3 eye = scene.NextEye();
        _state.ResumeTiming();
        benchmark::DoNotOptimize(finder.FindNearest(scene.manager->dirtyObjects, eye));
    }
}
BENCHMARK(BM_OursNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OursFirstQuery(benchmark::State& _state)
{
    FinderScene scene(kCases[_state.range(0)]);
    for (auto _ : _state)
    {
        _state.PauseTiming();
        const Vector3 eye = scene.NextEye();
        _state.ResumeTiming();
        RemainingDirtFinder finder;
        benchmark::DoNotOptimize(finder.FindNearest(scene.manager->dirtyObjects, eye));
    }
}
BENCHMARK(BM_OursFirstQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the marker's mapping ahead of need, on a fresh finder.
void BM_OursPrepareFrame(benchmark::State& _state)
{
    FinderScene scene(kCases[_state.range(0)]);
    for (auto _ : _state)
    {
        _state.PauseTiming();
        auto finder = std::make_unique<RemainingDirtFinder>();
        _state.ResumeTiming();
        finder->Prepare(scene.manager->dirtyObjects, DirtMarker::kPrepareTrianglesPerFrame);
        _state.PauseTiming();
        finder.reset();
        _state.ResumeTiming();
    }
}
BENCHMARK(BM_OursPrepareFrame)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ReferenceNearest(benchmark::State& _state)
{
    FinderScene scene(kCases[_state.range(0)]);
    for (auto _ : _state)
    {
        _state.PauseTiming();
        const Vector3 eye = scene.NextEye();
        _state.ResumeTiming();
        benchmark::DoNotOptimize(LiteralNearest(scene.objects, eye));
    }
}
BENCHMARK(BM_ReferenceNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTable& _table)
{
    for (size_t c = 0; c < std::size(kCases); ++c)
    {
        std::string suffix = "/" + std::to_string(c);
        if (_table.Find("BM_OursNearest" + suffix + "_median"))
        {
            suffix += "_median";
        }
        const double steady = _table.TimeRatio("BM_OursNearest" + suffix, "BM_ReferenceNearest" + suffix);
        const double first = _table.TimeRatio("BM_OursFirstQuery" + suffix, "BM_ReferenceNearest" + suffix);
        if (steady <= 0.0 || first <= 0.0)
        {
            continue;
        }
        std::printf("%s: reference / ours = %.1fx (target %.0fx) %s; a fresh finder's first query: %.1fx\n",
                    kCases[c].name, 1.0 / steady, kCases[c].minRatio,
                    1.0 / steady >= kCases[c].minRatio ? "ok" : "BELOW TARGET", 1.0 / first);
    }
    if (const bench::RunFigures* prepare = _table.Find("BM_OursPrepareFrame/0"))
    {
        std::printf("mapping ahead of need: %.0f us a frame, %d triangles\n", prepare->realTime,
                    DirtMarker::kPrepareTrianglesPerFrame);
    }
}

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(_argc, _argv, PrintRatios);
}
