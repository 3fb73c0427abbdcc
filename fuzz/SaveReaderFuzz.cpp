// libFuzzer target for the save reader. Every input goes three ways: through the generic
// graph reader, and through the game's own loads of a player record and of a level state
// (a file in a private data directory, read by the save storage). Besides crashes, leaks and
// hangs, it stops on broken promises: a reader failure without a reason, a graph the reader
// accepted that the writer cannot write or that does not read back the same, a record that
// does not survive a save and a load.

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/serialization/GraphReader.h"
#include "engine/serialization/GraphWriter.h"
#include "game/core/SaveGraphs.h"
#include "game/core/SerializationManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace jetwash;

namespace
{

const char* const kDirectory = "fz";
const char* const kItem = "data";

std::filesystem::path dataRoot;

[[noreturn]] void Broken(const std::string& _what)
{
    std::fprintf(stderr, "fuzz_save_reader: %s\n", _what.c_str());
    std::abort();
}

void RemoveDataRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
}

// Whatever the writer makes of an accepted graph must read back and write the same bytes.
void CheckGraphRoundTrip(const engine::nrbf::Graph& _graph)
{
    const engine::nrbf::WriteResult written = engine::nrbf::WriteGraph(_graph);
    if (!written.ok())
    {
        Broken("the writer refuses a graph the reader accepted: " + written.error);
    }
    // The written file may be smaller than the input (objects nothing refers to are dropped),
    // so it may hold more nulls per byte than the input did.
    engine::nrbf::ReadLimits limits;
    limits.nullsPerByte = limits.maxValues;
    const engine::nrbf::ReadResult again = engine::nrbf::ReadGraph(written.bytes, limits);
    if (!again.graph)
    {
        Broken("the reader refuses what the writer wrote: " + again.error);
    }
    if (engine::nrbf::WriteGraph(*again.graph).bytes != written.bytes)
    {
        Broken("a graph written, read and written again changes its bytes");
    }
}

template <class T> void CheckLoad()
{
    const std::optional<T> loaded = SerializationManager::LoadRecord<T>(kDirectory, kItem);
    if (!loaded)
    {
        return;
    }
    const engine::Bytes saved = EncodeSaveFile(*loaded);
    const DecodedSave again = DecodeSaveFile(saved);
    if (!again.record || !std::holds_alternative<T>(*again.record))
    {
        Broken("a loaded record does not load after saving: " + again.error);
    }
    if (EncodeSaveFile(*again.record) != saved)
    {
        Broken("a loaded record changes when saved and loaded again");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "jetwash-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
    {
        Broken("cannot make a data directory under " + std::filesystem::temp_directory_path().string());
    }
    dataRoot = pattern;
    std::atexit(RemoveDataRoot);
    std::filesystem::create_directories(dataRoot / kDirectory);
    engine::Application::SetPersistentDataPath(dataRoot.string());
    engine::Debug::SetLogEnabled(false); // a failed load logs a line per input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    const engine::nrbf::ReadResult read = engine::nrbf::ReadGraph({_data, _size});
    if (read.graph)
    {
        CheckGraphRoundTrip(*read.graph);
    }
    else if (read.error.empty())
    {
        Broken("the reader fails without a reason");
    }

    const DecodedSave decoded = DecodeSaveFile(engine::Bytes(_data, _data + _size));
    if (!decoded.record && decoded.error.empty())
    {
        Broken("a save file fails to decode without a reason");
    }

    {
        std::ofstream file(dataRoot / kDirectory / kItem, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(_data), static_cast<std::streamsize>(_size));
        if (!file.flush())
        {
            Broken("cannot write the input into the data directory");
        }
    }
    CheckLoad<PlayerDynamicData>();
    CheckLoad<GameData>();
    return 0;
}
