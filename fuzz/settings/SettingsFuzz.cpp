// libFuzzer target for settings.json as the settings store parses it. Besides crashes, leaks
// and hangs, it stops on a broken promise: the values read from a file, written out as a
// settings object again, must read back the same.

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/platform/SettingsStore.h"

#include "fuzz/support/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

[[noreturn]] void Broken(const std::string& _what)
{
    fuzz_support::Broken("fuzz_settings", _what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Debug::SetLogEnabled(false); // a damaged file logs a line per input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    const std::map<std::string, int> values = engine::SettingsStore::ParseValues(text, "settings.json");
    engine::JsonNode document = engine::JsonNode::Object();
    for (const auto& [key, value] : values)
    {
        document.Add(key, engine::JsonNode::Integer(value));
    }
    if (engine::SettingsStore::ParseValues(engine::WriteJson(document), "settings.json") != values)
    {
        Broken("the values of a settings file do not read back the same once written");
    }
    return 0;
}
