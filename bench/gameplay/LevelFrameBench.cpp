// One spraying frame of a real level, headless (no drawing): the first level's scene with its
// managers, the player spawned and aiming its jet at the family car, the washer on and the water
// in flight; a frame is physics, the particles and their strikes, the cleaning, the HUD and
// everything else the world runs. The reference runs the same frame with the literal strike
// handling in place of the dirty objects' (float RGBA pixels, the level's progress recomputed
// and written to the HUD after every cleaned pixel, the whole mask converted and uploaded per
// callback). Both keep the mask from running clean: it is made dirty again, untimed, whenever a
// tenth of the car's texels are clean.

#include "bench/gameplay/LiteralCleaning.h"
#include "bench/support/RatioReport.h"

#include "engine/boot/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleCollision.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/gameplay/CleaningManager.h"
#include "game/gameplay/DirtyObject.h"
#include "game/gameplay/GameController.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/overlay/CommonUIBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace engine;
using namespace jetwash;

// Simulated seconds per frame, fed to the manual clock by Step, so the world moves the same amount
// however long a frame really takes; 60 steps are one simulated second.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kLevelFile = "mossy_driveway.json";
constexpr const char* kTarget = "FamilyCar";
// The population the warm-up steers towards, and the particle cap once it is over; during the
// warm-up the cap is twice this.
constexpr int kParticlesInFlight = 2000;

// The strike handling of a cleanable object written as designed: float pixels, a progress
// recomputation and HUD text after every cleaned pixel, the whole mask sent per callback.
class LiteralCleaner : public Behaviour, public ParticleCollisionReceiver
{
public:
    // Stays in use after its component is disabled: its settings are read here, and its
    // percentages are written back so the manager's sum still counts this object.
    DirtyObject* designed = nullptr; // the object's own values and level
    // Row by row, the pixel (x, y) at y * width + x, in the size of the object's dirtMaskBase.
    std::vector<Color> dirtPixels;
    // Redirty leaves this texture alone; it takes on the values of dirtPixels at the next
    // ApplyTextureUpdates.
    std::shared_ptr<Texture> templateDirtMask;
    int cleanedPixels = 0;

    // Has to run before the first strike arrives, since OnParticleCollision uses both the object
    // and the mask set here.
    void Take(DirtyObject& _object)
    {
        designed = &_object;
        const Texture& base = *_object.dirtMaskBase;
        templateDirtMask = std::make_shared<Texture>(base.width(), base.height());
        Redirty();
    }
    void Redirty()
    {
        const Texture& base = *designed->dirtMaskBase;
        dirtPixels.resize(static_cast<size_t>(base.width()) * static_cast<size_t>(base.height()));
        for (int y = 0; y < base.height(); ++y)
        {
            for (int x = 0; x < base.width(); ++x)
            {
                dirtPixels[static_cast<size_t>(y) * static_cast<size_t>(base.width()) +
                           static_cast<size_t>(x)] = base.GetPixel(x, y);
            }
        }
        // Reset together with the pixels: a count left standing would keep KeepDirty's tenth
        // reached and refill the mask every frame.
        cleanedPixels = 0;
        designed->cleanedPercentage = 0.0f;
    }

    // An event gives a point in space but the brush needs a texture coordinate, so each strike is
    // cast again as a ray from the manager's raycast point through the place it struck.
    void OnParticleCollision(GameObject& _other) override
    {
        std::vector<ParticleCollisionEvent> events;
        if (const auto* system = _other.GetComponent<ParticleSystem>())
        {
            system->GetCollisionEvents(gameObject(), events);
        }
        const Vector3 start = CleaningManager::instance->raycastPoint->transform().position();
        for (const ParticleCollisionEvent& event : events)
        {
            const Vector3 offset = event.intersection - start;
            const float length = glm::length(offset);
            // A strike practically on the raycast point has no usable direction; the zero vector
            // avoids dividing by a length near zero.
            const Vector3 direction = length > 1e-5f ? offset / length : Vector3(0.0f);
            RaycastHit hit;
            // The strike counts only if the ray meets something within rayDistance that carries
            // this object's name; a ray that finds nothing or another name is dropped.
            if (!Physics::Raycast(start, direction, hit, static_cast<float>(designed->rayDistance)) ||
                !hit.gameObject() || hit.gameObject()->name() != gameObject().name())
            {
                continue;
            }
            UIController::instance->UpdateCurrentInteractingObject(designed->objectName);
            const Vector2 uv = hit.textureCoord;
            // Compares the squared length, so a coordinate within about 1e-5 of (0, 0) brushes
            // nothing.
            if (uv.x * uv.x + uv.y * uv.y < 9.9999994e-11f)
            {
                continue;
            }
            // Truncates to a texel: u = 0.5 on a mask 1024 wide gives 512. u = 1.0 gives 1024, one
            // past the edge, which Pixel's bounds check drops while the rest of the oval still
            // lands.
            Brush(static_cast<int>(uv.x * static_cast<float>(templateDirtMask->width())),
                  static_cast<int>(uv.y * static_cast<float>(templateDirtMask->height())));
        }
        // Once per callback, outside the loop, so the full conversion and upload are paid even
        // when no event cleaned a pixel.
        ApplyTextureUpdates();
    }

private:
    void Brush(int _px, int _py)
    {
        // The oval's sizes are half extents around the centre. With width 2 and height 1 the
        // offset (2, 0) gives 1 and is in, (1, 1) gives 1.25 and is out, leaving seven pixels.
        bench::LiteralOvalBrush(designed->ovalWidth, designed->ovalHeight, _px, _py,
                                [this](int _x, int _y) { Pixel(_x, _y); });
    }
    void Pixel(int _x, int _y)
    {
        const int width = templateDirtMask->width();
        // An oval near the border reaches outside the mask; without this check x = -1 would clean
        // the last pixel of the row above.
        if (_x < 0 || _y < 0 || _x >= width || _y >= templateDirtMask->height())
        {
            return;
        }
        Color& pixel =
            dirtPixels[static_cast<size_t>(_y) * static_cast<size_t>(width) + static_cast<size_t>(_x)];
        // Green above zero means dirty. Cleaning sets it to zero, so overlapping ovals count a
        // pixel only once.
        if (pixel.g > 0.0f)
        {
            ++cleanedPixels;
            pixel = Color{0.0f, 0.0f, 0.0f, 1.0f};
            OverallProgress();
        }
    }
    // Walks every dirty object for each cleaned pixel. This object's percentage changes only at
    // the end of the callback, so the calls within one callback repeat the same sum.
    static void OverallProgress()
    {
        const CleaningManager& manager = *CleaningManager::instance;
        float sum = 0.0f;
        for (const Handle<DirtyObject>& object : manager.dirtyObjects)
        {
            sum += object->cleanedPercentage;
        }
        // The mean of the objects' fractions as a percentage: 0.25 and 0.5 over three objects give
        // 0.75 / 3, shown as 25. With the default rounding mode, nearbyint takes halves to the
        // even number, 12.5 to 12.
        const float value = std::clamp(sum / static_cast<float>(manager.totalObjects), 0.0f, 1.0f) * 100.0f;
        UIController::instance->UpdateOverallCleaningTextUpdate(
            static_cast<float>(static_cast<int>(std::nearbyint(value))));
    }
    void ApplyTextureUpdates()
    {
        bench::LiteralUpload(dirtPixels, *templateDirtMask);
        designed->material->SetTexture("_DirtMask", templateDirtMask);
        designed->cleanedPercentage =
            static_cast<float>(cleanedPixels) / static_cast<float>(designed->totalPixels);
        designed->totalRequiredPercentage = designed->cleanedPercentage / designed->requiredCleanPercentage;
        UIController::instance->CurrentObjectDustRemoveTxtUpdate(designed->totalRequiredPercentage);
    }
};

std::filesystem::path ContentDir()
{
    return std::filesystem::path(JETWASH_CONTENT_DIR);
}

// The game booted headless into its first level, spraying at the car.
class SprayingLevel
{
public:
    // Boots through the menu scene into the level, waits for play to start, aims, picks the
    // cleaner, then turns the water on and tunes its rate. If the level does not start it returns
    // early with jet still null, which ready() reports.
    explicit SprayingLevel(bool _literal)
        : data(std::filesystem::temp_directory_path() /
               ("jetwash-bench-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(data);
        // The path must change before the reload, so that settings come from the new, empty
        // folder; its random name keeps separate runs apart.
        Application::SetPersistentDataPath(data.string());
        SettingsStore::Reload();
        LoadedContent loaded = LoadGameContent(ContentDir());
        content = std::move(*loaded.content);
        level = *LoadLevelFile(ContentDir() / "levels" / kLevelFile).level;
        world = std::make_unique<World>(clock);
        inFrame = std::make_unique<ServicesInWorld>(*world, services);
        // Both builders run when their scene loads, not here, and read content and level through
        // this, so those members have to stay in place while the world lives.
        world->scenes().Register(0, "Menu",
                                 [this](Scene& _scene)
                                 {
                                     BuildCommonUI(_scene);
                                     auto& manager =
                                         _scene.CreateObject("GameManager").AddComponent<GameManager>();
                                     manager.guns = content.guns;
                                     manager.levelManager = content.levelManager;
                                     BuildAudioManager(_scene);
                                 });
        world->scenes().Register(level.sceneIndex, "Level",
                                 [this](Scene& _scene) { BuildLevelScene(_scene, level, content.guns); });
        // The menu scene goes first because it creates the GameManager and the audio manager; a
        // requested scene loads as frames run, hence the steps before the level is asked for.
        world->scenes().LoadScene(0);
        Step(3);
        world->scenes().LoadScene(level.sceneIndex);
        // Waits at most 3600 frames, one simulated minute, and leaves as soon as the controller
        // reports that the game has started.
        for (int frame = 0;
             frame < 60 * 60 && !(GameController::instance && GameController::instance->gameStarted); ++frame)
        {
            Step(1);
        }
        GameObject* car = world->scenes().activeScene().Find(kTarget);
        target = car ? car->GetComponent<DirtyObject>() : nullptr;
        if (!target || !GameController::instance || !GameController::instance->gameStarted)
        {
            std::fprintf(stderr, "the level did not start\n");
            return;
        }
        AimAt(*car);
        if (_literal)
        {
            literal = &car->AddComponent<LiteralCleaner>();
            literal->Take(*target);
            target->SetEnabled(false); // its strikes go to the literal cleaner now
        }
        // Only after the cleaner has been swapped, so the first drops already strike the one being
        // measured.
        UIController::instance->EnableWaterParticleBtnClicked();
        jet = CleaningManager::instance->waterParticleSystem->GetComponent<ParticleSystem>();
        // Room above the target lets the tuning see an overshoot: 4000 alive would halve the rate,
        // while a cap at the target would hide it.
        jet->main.maxParticles = kParticlesInFlight * 2;
        // Without strikes the number in the air settles at rate times lifetime, so 2000 particles
        // living 2 s need 1000 a second. A higher rate already set is kept.
        jet->emission.rateOverTime = std::max(
            jet->emission.rateOverTime, static_cast<float>(kParticlesInFlight) / jet->main.startLifetime);
        // Emit so that about kParticlesInFlight are in the air however soon they strike.
        for (int round = 0; round < 4; ++round)
        {
            // A simulated second lets the count settle at the new rate before it is read.
            Step(60);
            const float alive = static_cast<float>(std::max(1, jet->particleCount()));
            // Scales by how far the count is off: 500 alive multiplies the rate by 4, 100 alive
            // would ask for 20 and gets 8. Counting at least one particle avoids a division by
            // zero.
            jet->emission.rateOverTime *= std::min(8.0f, static_cast<float>(kParticlesInFlight) / alive);
        }
        jet->main.maxParticles = kParticlesInFlight;
        Step(60);
    }
    // The services' hold on the world goes before the world it refers to. The settings then leave
    // the temporary folder before it is deleted, and the error code keeps a failed deletion from
    // throwing out of the destructor.
    ~SprayingLevel()
    {
        inFrame.reset();
        world.reset();
        Application::SetPersistentDataPath("");
        SettingsStore::Reload();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    bool ready() const { return jet != nullptr; }
    void Step(int _frames)
    {
        for (int i = 0; i < _frames; ++i)
        {
            clock.Advance(kFrame);
            world->Frame();
        }
    }
    // Untimed: sweeps the jet over the car as a player does, so it keeps meeting dirt.
    void Sweep()
    {
        // Counts frames rather than time, so both benchmarks follow the same path from their first
        // sweep.
        ++sweepFrame;
        const float t = static_cast<float>(sweepFrame) * static_cast<float>(kFrame);
        GameObject& player = *GameController::instance->player;
        // Swings 14 degrees either side of the aim about every 3 s, while the pitch below swings 6
        // degrees about every 1.2 s; the unequal periods spread the jet over the car. AimAt must
        // have set the centre.
        player.transform().SetEulerAngles({0.0f, aimYaw + 14.0f * std::sin(t * 2.1f), 0.0f});
        player.child(0)->transform().SetLocalEulerAngles({aimPitch + 6.0f * std::sin(t * 5.3f), 0.0f, 0.0f});
    }
    // Untimed: keeps dirt under the jet.
    void KeepDirty()
    {
        const int cleaned = literal ? literal->cleanedPixels : target->cleanedPixels;
        // A tenth in whole numbers: of 1000 texels, 99 cleaned give 990 and return, 100 give 1000
        // and the mask is refilled.
        if (cleaned * 10 < target->totalPixels)
        {
            return;
        }
        if (literal)
        {
            literal->Redirty();
            return;
        }
        // Copies sizeInBytes() of the base over the working mask, so both textures must have the
        // same size and format.
        std::copy(target->dirtMaskBase->data(),
                  target->dirtMaskBase->data() + target->dirtMaskBase->sizeInBytes(),
                  target->templateDirtMask->data());
        target->templateDirtMask->MarkAllDirty();
        target->cleanedPixels = 0;
        target->cleanedPercentage = 0.0f;
    }
    int particles() const { return jet->particleCount(); }
    // Reads the last events for the car's object; this serves both cleaners, as they sit on the
    // same object.
    int strikes() const
    {
        std::vector<ParticleCollisionEvent> events;
        return jet->GetCollisionEvents(target->gameObject(), events);
    }
    int cleaned() const { return literal ? literal->cleanedPixels : target->cleanedPixels; }

private:
    void AimAt(GameObject& _object)
    {
        GameObject& player = *GameController::instance->player;
        // A few steps in front of it, on the side the level starts from.
        Vector3 away = player.transform().position() - _object.transform().position();
        // Flattened so that the 4 units are measured along the ground and the player ends up at
        // the object's own height.
        away.y = 0.0f;
        player.transform().SetPosition(_object.transform().position() + glm::normalize(away) * 4.0f);
        const Vector3 eye = player.transform().position() + Vector3(0.0f, 1.6f, 0.0f);
        const Vector3 to = _object.transform().position() + Vector3(0.0f, 0.6f, 0.0f) - eye;
        // Yaw 0 looks along +z and 90 along +x. From 4 units away, the eye at 1.6 and the aim
        // point at 0.6, the pitch is atan2(1, 4), about 14 degrees, positive meaning down.
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        const float pitch = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
        aimYaw = yaw;
        aimPitch = pitch;
        player.transform().SetEulerAngles({0.0f, yaw, 0.0f});
        player.child(0)->transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    }

    std::filesystem::path data;
    GameContent content;
    LevelFile level;
    EngineServices services;
    ManualClock clock;
    // Holds references to the clock and, through the scene builders, to content and level, all
    // declared above it.
    std::unique_ptr<World> world;
    std::unique_ptr<ServicesInWorld> inFrame;
    DirtyObject* target = nullptr;
    // Owned by the car, as target is, and null in our own run; KeepDirty and cleaned() choose
    // their side by it.
    LiteralCleaner* literal = nullptr;
    ParticleSystem* jet = nullptr;
    float aimYaw = 0.0f;
    float aimPitch = 0.0f;
    int sweepFrame = 0;
};

// Boots a fresh level on every call, outside the timed loop. Only the single Step is timed;
// counting, refilling and sweeping happen while the timer is paused.
void RunFrames(benchmark::State& _state, bool _literal)
{
    SprayingLevel level(_literal);
    if (!level.ready())
    {
        _state.SkipWithError("the level did not start");
        return;
    }
    double particles = 0.0;
    double strikes = 0.0;
    std::int64_t cleanedBefore = level.cleaned();
    std::int64_t cleaned = 0;
    for (auto _ : _state)
    {
        level.Step(1);
        _state.PauseTiming();
        particles += level.particles();
        strikes += level.strikes();
        cleaned += std::max<std::int64_t>(0, level.cleaned() - cleanedBefore);
        level.KeepDirty();
        level.Sweep();
        // Taken after KeepDirty, so a refill is not mistaken for negative cleaning: from 950 to
        // 1010 adds 60, then the mask is refilled and the next frame counts from 0.
        cleanedBefore = level.cleaned();
        _state.ResumeTiming();
    }
    const auto frames = static_cast<double>(_state.iterations());
    _state.counters["particles"] = particles / frames;
    _state.counters["strikes"] = strikes / frames;
    _state.counters["cleaned"] = static_cast<double>(cleaned) / frames;
}

void BM_OursSprayingFrame(benchmark::State& _state)
{
    RunFrames(_state, false);
}
void BM_LiteralSprayingFrame(benchmark::State& _state)
{
    RunFrames(_state, true);
}
// The microsecond unit has to match the "us" printed in main, which also looks both benchmarks up
// by these function names.
BENCHMARK(BM_OursSprayingFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LiteralSprayingFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int _argc, char** _argv)
{
    return bench::RunWithRatios(
        _argc, _argv,
        [](const bench::RunTable& _runs)
        {
            const bench::RunFigures* ours = _runs.Find("BM_OursSprayingFrame");
            const double ratio = _runs.TimeRatio("BM_LiteralSprayingFrame", "BM_OursSprayingFrame");
            // Null when our benchmark was not among the runs, for instance filtered out on the
            // command line; then no summary is printed.
            if (ours)
            {
                std::printf("spraying frame of a real level: ours %.0f us (budget 2000 us), "
                            "the literal strike handling %.1fx slower\n",
                            ours->realTime, ratio);
            }
        });
}
