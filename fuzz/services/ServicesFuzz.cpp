// libFuzzer target for services.json as the stand-in services read it. Besides crashes, leaks
// and hangs, it stops on a broken promise: a file that is accepted holds settings that pass
// the services' own check, and a refused one says where.

#include "engine/core/Log.h"
#include "engine/services/ServicesFile.h"

#include "fuzz/support/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

[[noreturn]] void Broken(const std::string& _what)
{
    fuzz_support::Broken("fuzz_services", _what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    const engine::services::LoadedServicesFile loaded =
        engine::services::ParseServicesFile(text, "services.json");
    if (loaded.file)
    {
        if (auto bad = engine::services::Validate(loaded.file->config))
        {
            Broken("an accepted file fails the services' check: " + *bad);
        }
    }
    else if (loaded.error.rfind("services.json", 0) != 0)
    {
        Broken("a refusal that does not name the file: " + loaded.error);
    }
    return 0;
}
