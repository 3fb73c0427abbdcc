// One water strike callback on a dirty object: the callback's 24 collision events, one ray each
// from the nozzle, the oval brush at each texture coordinate, the mask upload and the overall
// progress for the HUD. Two masks: a 1024 x 1024 prop with a 100 x 120 brush and a 256 x 256 one
// with a 2 x 1 brush. Ours is DirtyObject itself (one byte a texel, a span per brush row, the
// changed rows uploaded, the progress once per callback). The reference is the designed
// algorithm written literally: float RGBA pixels, every texel of the brush box tested, the
// overall progress summed over the level's objects and formatted for the HUD after every newly
// cleaned texel, and the whole texture converted to RGBA32 and uploaded after every callback.
//
// Both read the same events from the same particle system and cast the same rays into the same
// physics world (a mesh collider on a quad). Between timed callbacks, untimed, the nozzle turns
// to the next aim point (a walk over the quad that never repeats), 24 particles are emitted
// and stepped until they strike, and a mask that has lost a tenth of its dirt is made dirty
// again, so both sides wash a mostly dirty mask however many callbacks they run. Both format the progress as
// the HUD would ("58%"); ours once a callback. The engine has no GPU here: an upload costs only its
// bookkeeping, so the reference pays for the conversion and the copy, not the transfer.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/gameplay/CleanableShader.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"

#include "bench/gameplay/LiteralCleaning.h"
#include "bench/support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace jetwash;

namespace
{

struct MaskCase
{
    int size;
    int brushWidth;
    int brushHeight;
    double minRatio; // what the reference's time over ours should at least be
};

constexpr MaskCase kCases[] = {{1024, 100, 120, 20.0}, {256, 2, 1, 3.0}};
constexpr int kEvents = 24;
constexpr int kRedirtyShare = 10; // a mask a tenth clean is made dirty again
constexpr int kOtherObjects = 7;  // the rest of the level, never struck
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kQuadDistance = 2.0f; // the quad spans x, y in -1..1 this far down +Z
const std::string kTargetName = "Hull";

std::shared_ptr<MeshData> Quad()
{
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->normals.assign(4, Vector3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

DirtyObject& AddObject(Scene& _scene, const std::string& _name, const Vector3& _position, int _size)
{
    GameObject& o = _scene.CreateObject(_name);
    o.transform().SetPosition(_position);
    const auto mesh = Quad();
    o.AddComponent<MeshCollider>(mesh);
    o.AddComponent<MeshRenderer>(std::make_shared<Mesh>(*mesh),
                                 std::make_shared<Material>(CleanableShader::Get()));
    auto& dirty = o.AddComponent<DirtyObject>();
    dirty.objectName = _name;
    dirty.requiredCleanPercentage = 2.0f; // never completes: the bench keeps washing
    dirty.dirtMaskBase = std::make_shared<Texture>(_size, _size, TextureFormat::R8);
    dirty.dirtMaskBase->Fill(Color{0.0f, 1.0f, 0.0f, 1.0f});
    dirty._mainTexture = std::make_shared<Texture>(_size, _size);
    dirty._mainTexture->Fill(Color{0.6f, 0.6f, 0.6f, 1.0f});
    return dirty;
}

// A level with the manager, the struck object, the rest of the level and the nozzle at the
// origin; events come in bursts of kEvents that the bench hands to one side or the other.
struct StrikeScene
{
    ManualClock clock;
    World world{clock};
    PhysicsWorld physics;
    ParticleWorld particles;
    CleaningManager* manager = nullptr;
    DirtyObject* target = nullptr;
    ParticleSystem* nozzle = nullptr;
    int aim = 0;

    explicit StrikeScene(const MaskCase& _case)
    {
        world.AddSystem(physics);
        world.AddSystem(particles);
        world.scenes().Register(
            1, "Bench",
            [this, &_case](Scene& _scene)
            {
                manager = &_scene.CreateObject("CleaningManager").AddComponent<CleaningManager>();
                manager->blackTexture = std::make_shared<Texture>(4, 4, TextureFormat::R8);
                target = &AddObject(_scene, kTargetName, {0, 0, kQuadDistance}, _case.size);
                for (int i = 0; i < kOtherObjects; ++i)
                {
                    AddObject(_scene, "Prop" + std::to_string(i),
                              {10.0f + 3.0f * static_cast<float>(i), 0, 10}, 8);
                }
                GameObject& water = _scene.CreateObject("Water");
                nozzle = &water.AddComponent<ParticleSystem>();
                nozzle->emission.rateOverTime = 0.0f;
                nozzle->main.startSpeed = 300.0f; // reaches the quad in one step
                nozzle->shape.radius = 0.0f;
                nozzle->shape.angle = 3.0f;
                nozzle->collision.enabled = true;
                manager->raycastPoint = Handle<GameObject>(&water);
                manager->waterParticleSystem = Handle<GameObject>(&water);
            });
        world.scenes().LoadScene(1);
        clock.Advance(kFrame);
        world.Frame();             // loads and starts everything
        target->SetEnabled(false); // the bench calls the strike handling itself
        manager->UpdateOvalWidthAndHeight(_case.brushWidth, _case.brushHeight);
    }

    // Aim n: a low-discrepancy walk over the middle 80 % of the quad that never repeats.
    static Vector3 Aim(int _n)
    {
        const double n = static_cast<double>(_n);
        const auto u = static_cast<float>(0.1 + 0.8 * std::fmod(0.5 + n * 0.7548776662466927, 1.0));
        const auto v = static_cast<float>(0.1 + 0.8 * std::fmod(0.5 + n * 0.5698402909980532, 1.0));
        return {(u - 0.5f) * 2.0f, (v - 0.5f) * 2.0f, kQuadDistance};
    }

    // Turns to the next aim and lets kEvents particles strike; their events stay readable until
    // the next burst. Returns the events on the struck object.
    int NextBurst(std::vector<ParticleCollisionEvent>& _events)
    {
        nozzle->transform().SetRotation(LookRotation(Aim(aim++)));
        nozzle->Emit(kEvents);
        particles.Step(kFrame);
        return nozzle->GetCollisionEvents(target->gameObject(), _events);
    }
};

// The designed algorithm, literally.
struct LiteralObject
{
    int width;
    int height;
    int ovalWidth;
    int ovalHeight;
    int rayDistance = 50;
    std::vector<Color> dirtPixels;
    std::shared_ptr<Texture> templateDirtMask;
    Material material{CleanableShader::Get()};
    int totalPixels;
    int cleanedPixels = 0;
    float cleanedPercentage = 0.0f;
    float totalRequiredPercentage = 0.0f;
    float requiredCleanPercentage = 2.0f;
    std::vector<float> levelShares = std::vector<float>(1 + kOtherObjects, 0.0f); // [0] is this one
    std::string hudText;

    explicit LiteralObject(const MaskCase& _case)
        : width(_case.size), height(_case.size), ovalWidth(_case.brushWidth), ovalHeight(_case.brushHeight),
          templateDirtMask(std::make_shared<Texture>(_case.size, _case.size)),
          totalPixels(_case.size * _case.size)
    {
        Redirty();
    }
    void Redirty()
    {
        dirtPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height),
                          Color{0.0f, 1.0f, 0.0f, 1.0f});
        cleanedPixels = 0;
        cleanedPercentage = 0.0f;
    }

    void UpdateOverallProgress()
    {
        levelShares[0] = cleanedPercentage;
        float sum = 0.0f;
        for (float share : levelShares)
        {
            sum += share;
        }
        const float value = std::clamp(sum / static_cast<float>(levelShares.size()), 0.0f, 1.0f) * 100.0f;
        const auto shown = static_cast<float>(static_cast<int>(std::nearbyint(value)));
        hudText = std::to_string(static_cast<int>(shown)) + "%";
    }
    void ApplyBrushPixel(int _x, int _y)
    {
        if (_x < 0 || _y < 0 || _x >= width || _y >= height)
        {
            return;
        }
        Color& pixel =
            dirtPixels[static_cast<size_t>(_y) * static_cast<size_t>(width) + static_cast<size_t>(_x)];
        if (pixel.g > 0.0f)
        {
            ++cleanedPixels;
            pixel = Color{0.0f, 0.0f, 0.0f, 1.0f};
            UpdateOverallProgress();
        }
    }
    void ApplyOvalBrush(int _px, int _py)
    {
        bench::LiteralOvalBrush(ovalWidth, ovalHeight, _px, _py,
                                [this](int _x, int _y) { ApplyBrushPixel(_x, _y); });
    }
    Vector2 GetTextureCoordinate(const Vector3& _start, const Vector3& _point) const
    {
        const Vector3 offset = _point - _start;
        const float length = glm::length(offset);
        const Vector3 direction = length > 1e-5f ? offset / length : Vector3(0.0f);
        RaycastHit hit;
        if (Physics::Raycast(_start, direction, hit, static_cast<float>(rayDistance)) && hit.gameObject() &&
            hit.gameObject()->name() == kTargetName)
        {
            return hit.textureCoord;
        }
        return Vector2(0.0f);
    }
    void ApplyTextureUpdates()
    {
        bench::LiteralUpload(dirtPixels, *templateDirtMask);
        material.SetTexture("_DirtMask", templateDirtMask);
        cleanedPercentage = static_cast<float>(cleanedPixels) / static_cast<float>(totalPixels);
        totalRequiredPercentage = cleanedPercentage / requiredCleanPercentage;
    }
    void OnParticleCollision(const ParticleSystem& _system, const GameObject& _struck, const Vector3& _start)
    {
        std::vector<ParticleCollisionEvent> events; // fresh each callback
        _system.GetCollisionEvents(_struck, events);
        for (const ParticleCollisionEvent& event : events)
        {
            const Vector2 uv = GetTextureCoordinate(_start, event.intersection);
            if (uv.x * uv.x + uv.y * uv.y < 9.9999994e-11f)
            {
                continue;
            }
            ApplyOvalBrush(static_cast<int>(uv.x * static_cast<float>(width)),
                           static_cast<int>(uv.y * static_cast<float>(height)));
        }
        ApplyTextureUpdates();
    }
};

void Report(benchmark::State& _state, double _events, double _cleaned)
{
    _state.counters["events"] = _events / static_cast<double>(_state.iterations());
    _state.counters["cleaned"] = _cleaned / static_cast<double>(_state.iterations());
}

void BM_OursStrike(benchmark::State& _state)
{
    const MaskCase& mask = kCases[_state.range(0)];
    StrikeScene scene(mask);
    DirtyObject& target = *scene.target;
    GameObject& water = scene.nozzle->gameObject();
    std::vector<ParticleCollisionEvent> events;
    std::string hudText;
    const int redirtyAt = mask.size * mask.size / kRedirtyShare;
    double eventCount = 0.0;
    double cleaned = 0.0;
    int counted = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        cleaned += target.cleanedPixels - counted;
        if (target.cleanedPixels > redirtyAt)
        {
            std::fill_n(target.templateDirtMask->data(), target.templateDirtMask->sizeInBytes(), 255);
            target.templateDirtMask->MarkAllDirty();
            target.templateDirtMask->Apply();
            target.cleanedPixels = 0;
            target.cleanedPercentage = 0.0f;
        }
        counted = target.cleanedPixels;
        eventCount += scene.NextBurst(events);
        _state.ResumeTiming();

        target.OnParticleCollision(water);
        hudText = std::to_string(scene.manager->overallProgress()) + "%";
        benchmark::DoNotOptimize(hudText.data());
    }
    cleaned += target.cleanedPixels - counted;
    Report(_state, eventCount, cleaned);
}
BENCHMARK(BM_OursStrike)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReferenceStrike(benchmark::State& _state)
{
    const MaskCase& mask = kCases[_state.range(0)];
    StrikeScene scene(mask);
    LiteralObject literal(mask);
    const GameObject& struck = scene.target->gameObject();
    const GameObject& water = scene.nozzle->gameObject();
    std::vector<ParticleCollisionEvent> events;
    const int redirtyAt = mask.size * mask.size / kRedirtyShare;
    double eventCount = 0.0;
    double cleaned = 0.0;
    int counted = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        cleaned += literal.cleanedPixels - counted;
        if (literal.cleanedPixels > redirtyAt)
        {
            literal.Redirty();
        }
        counted = literal.cleanedPixels;
        eventCount += scene.NextBurst(events);
        _state.ResumeTiming();

        literal.OnParticleCollision(*scene.nozzle, struck, water.transform().position());
        benchmark::DoNotOptimize(literal.hudText.data());
    }
    cleaned += literal.cleanedPixels - counted;
    Report(_state, eventCount, cleaned);
}
BENCHMARK(BM_ReferenceStrike)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTable& _table)
{
    for (size_t c = 0; c < std::size(kCases); ++c)
    {
        // With --benchmark_repetitions the medians are compared.
        std::string suffix = "/";
        suffix += std::to_string(c);
        if (_table.Find(std::string("BM_OursStrike").append(suffix).append("_median")))
        {
            suffix += "_median";
        }
        const std::string ours = std::string("BM_OursStrike").append(suffix);
        const std::string reference = std::string("BM_ReferenceStrike").append(suffix);
        const double ratio = _table.TimeRatio(ours, reference);
        if (ratio <= 0.0)
        {
            continue;
        }
        std::printf(
            "%d x %d mask, %d x %d brush, %d events a callback: reference / ours = %.1fx (target %.0fx) %s\n",
            kCases[c].size, kCases[c].size, kCases[c].brushWidth, kCases[c].brushHeight, kEvents, 1.0 / ratio,
            kCases[c].minRatio, 1.0 / ratio >= kCases[c].minRatio ? "ok" : "BELOW TARGET");
    }
}

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(_argc, _argv, PrintRatios);
}
