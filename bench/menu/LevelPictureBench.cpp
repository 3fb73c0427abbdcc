// What a level picture costs the main thread, on the shipped levels in turn, drawn with real GL
// (offscreen where there is no display). The reference is the whole picture made where it is
// shown, as a blocking start-up did it: the level's meshes and textures, the drawing and the
// PNG for the cache. Ours is the main thread's share when a worker makes the meshes and
// textures and encodes the PNG: the picture scene, the drawing and reading it back. The worker's
// share is timed on its own for scale.

#include "bench/support/RatioReport.h"

#include "engine/boot/EngineServices.h"
#include "engine/platform/Png.h"
#include "engine/platform/Window.h"
include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "game/content/LevelFile.h"
#include "game/gameplay/CleanableShader.h"
#include "game/scenes/LevelPictures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

    namespace
{
    using namespace engine;
    using namespace jetwash;

    // A hidden window's GL context, a GL renderer and a world for the picture scenes, once.
    struct Stage
    {
        std::unique_ptr<Window> window;
        std::unique_ptr<EngineServices> services;
        ManualClock clock;
        std::unique_ptr<World> world;
        std::vector<LevelFile> levels;
        std::vector<Image> pictures; // one per level, for the encoding
        std::string error;

        Stage()
        {
            WindowOptions options;
            options.width = 64;
            options.height = 64;
            options.hidden = true;
            options.vsync = false;
            window = Window::Create(options, &error);
            std::unique_ptr<RenderBackend> backend = window ? CreateGlRenderBackend(&error) : nullptr;
            if (!backend)
            {
                return;
            }
            CleanableShader::Get();
            services = std::make_unique<EngineServices>(EngineOptions{.renderBackend = std::move(backend)});
            world = std::make_unique<World>(clock);
            const std::filesystem::path dir = std::filesystem::path(JETWASH_CONTENT_DIR) / "levels";
            for (const char* name : {"mossy_driveway", "grandpas_pickup", "garden_patio", "crop_duster"})
            {
                LoadedLevelFile loaded = LoadLevelFile(dir / (std::string(name) + ".json"));
                if (!loaded.level)
                {
                    error = loaded.error;
                    return;
                }
                levels.push_back(std::move(*loaded.level));
                if (std::optional<Image> picture = RenderLevelPicture(services->renderer, levels.back()))
                {
                    pictures.push_back(std::move(*picture));
                }
            }
        }
        bool ok() const { return world && levels.size() == 4 && pictures.size() == 4; }
    };

    Stage& TheStage()
    {
        static Stage stage;
        return stage;
    }

    bool Skipped(benchmark::State & _state)
    {
        if (TheStage().ok())
        {
            return false;
        }
        _state.SkipWithError(("no stage: " + TheStage().error).c_str());
        return true;
    }

    void BM_PictureAllOnTheMainThread(benchmark::State & _state)
    {
        if (Skipped(_state))
        {
            return;
        }
        Stage& stage = TheStage();
        size_t next = 0;
        for (auto _ : _state)
        {
            const LevelFile& level = stage.levels[next++ % stage.levels.size()];
            std::optional<LevelPictureParts> parts = MakeLevelPictureParts(level);
            std::optional<Image> image = RenderLevelPicture(stage.services->renderer, std::move(*parts));
            benchmark::DoNotOptimize(EncodePng(*image));
        }
    }

    void BM_PictureMainThreadShare(benchmark::State & _state)
    {
        if (Skipped(_state))
        {
            return;
        }
        Stage& stage = TheStage();
        size_t next = 0;
        for (auto _ : _state)
        {
            _state.PauseTiming(); // the worker's
            std::optional<LevelPictureParts> parts =
                MakeLevelPictureParts(stage.levels[next++ % stage.levels.size()]);
            _state.ResumeTiming();
            std::optional<Image> image = RenderLevelPicture(stage.services->renderer, std::move(*parts));
            benchmark::DoNotOptimize(image);
        }
    }

    void BM_PictureWorkerShare(benchmark::State & _state)
    {
        if (Skipped(_state))
        {
            return;
        }
        Stage& stage = TheStage();
        size_t next = 0;
        for (auto _ : _state)
        {
            const size_t level = next++ % stage.levels.size();
            std::optional<LevelPictureParts> parts = MakeLevelPictureParts(stage.levels[level]);
            benchmark::DoNotOptimize(parts);
            benchmark::DoNotOptimize(EncodePng(stage.pictures[level]));
        }
    }

    BENCHMARK(BM_PictureAllOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(8);
    BENCHMARK(BM_PictureMainThreadShare)->Unit(benchmark::kMillisecond)->Iterations(8);
    BENCHMARK(BM_PictureWorkerShare)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int _argc, char** _argv)
{
    const int status = bench::RunWithRatios(
        _argc, _argv,
        [](const bench::RunTable& _runs)
        {
            const char* const ourName = "BM_PictureMainThreadShare/iterations:8";
            const char* const referenceName = "BM_PictureAllOnTheMainThread/iterations:8";
            const bench::RunFigures* ours = _runs.Find(ourName);
            const bench::RunFigures* reference = _runs.Find(referenceName);
            if (ours && reference)
            {
                std::printf("a level picture holds the main thread %.0f ms instead of %.0f ms (%.2fx)\n",
                            ours->realTime, reference->realTime, _runs.TimeRatio(ourName, referenceName));
            }
        });
    TheStage().world.reset(); // the picture scenes' leftovers go before the GL device
    TheStage().services.reset();
    return status;
}
