// Loading and saving the player record (8 owned guns) and a level state (40 cleanable objects)
// with our codec, beside mono's BinaryFormatter loading and saving the same files in the same
// run (the interop peer in its timing mode, as a child process, before our benchmarks start).
// After the table it prints ours beside mono's time per operation and the ratio ours / mono,
// through RatioReport's table of runs; without mono it says so and reports ours only.
//   JETWASH_MONO_ITERATIONS   operations mono times per file (default 20000)

#include "MonoPeer.h"
#include "bench/support/RatioReport.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/core/SaveGraphs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

using namespace jetwash;

namespace
{

PlayerDynamicData PlayerWithEightGuns()
{
    PlayerDynamicData player;
    player.SetCoins(126400);
    player.SetTickets(9);
    player.SetCompletedStoryLevel(12);
    player.SetCompletedChallengeLevel(5);
    for (int gun = 1; gun < 8; ++gun)
    {
        for (int skin = 0; skin <= gun % 3 + 1; ++skin)
        {
            player.AddPurchasedGunSkin(gun, skin);
        }
    }
    player.SetCurrentGunIndex(7);
    return player;
}

GameData LevelWithFortyObjects()
{
    GameData level(40);
    for (size_t i = 0; i < level.cleanedObjects.size(); i += 2)
    {
        level.cleanedObjects[i] = true;
    }
    level.playerPos = {14.25f, 0.9f, -32.5f};
    level.playerRot = {0.0f, 137.0f, 0.0f};
    level.isSit = true;
    return level;
}

struct MonoTimes
{
    double loadNs = 0.0;
    double saveNs = 0.0;
};

struct SaveFile
{
    engine::Bytes bytes;
    std::optional<MonoTimes> mono;
};

std::map<std::string, SaveFile> files;

// "load_ns 123.4" lines of the peer's output.
std::optional<MonoTimes> ParseTimes(const std::string& _output)
{
    std::istringstream lines(_output);
    std::string key;
    double value = 0.0;
    MonoTimes times;
    int found = 0;
    while (lines >> key >> value)
    {
        if (key == "load_ns")
        {
            times.loadNs = value;
            ++found;
        }
        else if (key == "save_ns")
        {
            times.saveNs = value;
            ++found;
        }
    }
    return found == 2 ? std::optional<MonoTimes>(times) : std::nullopt;
}

// Writes each record's file and has mono time it, if it can.
void PrepareFiles()
{
    files["player"].bytes = EncodeSaveFile(PlayerWithEightGuns());
    files["level"].bytes = EncodeSaveFile(LevelWithFortyObjects());

    std::string error;
    const std::optional<std::filesystem::path> peer =
        interop::BuildPeer(JETWASH_PEER_SOURCE, JETWASH_PEER_DIR, error);
    if (!peer)
    {
        std::printf("bench_saves: no mono peer, reporting ours only (%s)\n", error.c_str());
        return;
    }
    const char* iterations = std::getenv("JETWASH_MONO_ITERATIONS");
    const std::filesystem::path dir = std::filesystem::path(JETWASH_PEER_DIR) / "bench-files";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (auto& [name, file] : files)
    {
        const std::filesystem::path path = dir / (name + ".bin");
        const engine::FileResult written = engine::WriteFileAtomically(path, file.bytes);
        if (!written.ok)
        {
            std::printf("bench_saves: cannot write %s: %s\n", path.c_str(), written.error.c_str());
            continue;
        }
        const interop::PeerRun run =
            interop::RunPeer(*peer, {"bench", path.string(), iterations ? iterations : "20000"});
        file.mono = run.exitCode == 0 ? ParseTimes(run.output) : std::nullopt;
        if (!file.mono)
        {
            std::printf("bench_saves: mono could not time %s:\n%s\n", name.c_str(), run.output.c_str());
        }
        else
        {
            std::printf("bench_saves: mono on %s (%zu bytes): load %.0f ns, save %.0f ns\n", name.c_str(),
                        file.bytes.size(), file.mono->loadNs, file.mono->saveNs);
        }
    }
}

using Decoder = DecodedSave (*)(const engine::Bytes&);
using Encoder = engine::Bytes (*)(const SavedRecord&);

void Load(benchmark::State& _state, const char* _name, Decoder _decode)
{
    const SaveFile& file = files.at(_name);
    for (auto _ : _state)
    {
        DecodedSave decoded = _decode(file.bytes);
        if (!decoded.record)
        {
            _state.SkipWithError(decoded.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    _state.counters["bytes"] = static_cast<double>(file.bytes.size());
}

void Save(benchmark::State& _state, const char* _name, Encoder _encode)
{
    const SaveFile& file = files.at(_name);
    const DecodedSave decoded = DecodeSaveFile(file.bytes);
    if (!decoded.record)
    {
        _state.SkipWithError(decoded.error.c_str());
        return;
    }
    for (auto _ : _state)
    {
        engine::Bytes bytes = _encode(*decoded.record);
        benchmark::DoNotOptimize(bytes);
    }
    _state.counters["bytes"] = static_cast<double>(file.bytes.size());
}

// What the game calls, through the object graph, beside mono's BinaryFormatter on the same files.
struct Measure
{
    const char* benchmark;
    const char* file;
    bool load;
};

constexpr Measure kMeasures[] = {
    {"LoadPlayerRecord", "player", true},
    {"SavePlayerRecord", "player", false},
    {"LoadLevelState", "level", true},
    {"SaveLevelState", "level", false},
};

void PrintRatios(const bench::RunTable& _runs)
{
    std::printf("\n%-26s %12s %12s %10s\n", "ours vs mono", "ours ns", "mono ns", "ours/mono");
    for (const Measure& measure : kMeasures)
    {
        const bench::RunFigures* ours = _runs.Find(measure.benchmark);
        const std::optional<MonoTimes>& mono = files.at(measure.file).mono;
        if (!ours)
        {
            continue;
        }
        if (!mono)
        {
            std::printf("%-26s %12.0f %12s %10s\n", measure.benchmark, ours->realTime, "-", "-");
            continue;
        }
        const double monoNs = measure.load ? mono->loadNs : mono->saveNs;
        std::printf("%-26s %12.0f %12.0f %10.3f\n", measure.benchmark, ours->realTime, monoNs,
                    ours->realTime / monoNs);
    }
}

} // namespace

int main(int _argc, char** _argv)
{
    engine::Debug::SetLogEnabled(false); // the records log as they are made
    PrepareFiles();
    for (const Measure& measure : kMeasures)
    {
        // Nanoseconds, the unit mono's figures come in and the ratio table assumes.
        benchmark::internal::Benchmark* run =
            measure.load
                ? benchmark::RegisterBenchmark(measure.benchmark, Load, measure.file, DecodeSaveFile)
                : benchmark::RegisterBenchmark(measure.benchmark, Save, measure.file, EncodeSaveFile);
        run->Unit(benchmark::kNanosecond);
    }
    return bench::RunWithRatios(_argc, _argv, PrintRatios);
}
