// Writes the seed corpus of the services fuzz target: the shipped services.json, an empty
// object, and a file that sets one field of each section.
//   fuzz_services_seeds CONTENT_DIR DIR

#include "engine/platform/Files.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

bool Write(const std::filesystem::path& _file, const std::string& _text)
{
    return fuzz_support::WriteSeed("fuzz_services_seeds", _file, _text);
}

} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 3)
    {
        std::fprintf(stderr, "usage: fuzz_services_seeds CONTENT_DIR DIR\n");
        return 2;
    }
    const std::filesystem::path out = _argv[2];
    std::filesystem::create_directories(out);
    std::ifstream shipped(std::filesystem::path(_argv[1]) / "services.json");
    std::stringstream text;
    text << shipped.rdbuf();
    const bool ok =
        Write(out / "shipped.json", text.str()) && Write(out / "empty.json", "{}") &&
        Write(out / "sections.json",
              R"({"seed":3,"consent":{"answer":"decline","updateError":{"code":2,"message":"x"}},)"
              R"("networks":{"admob":{"rewarded":{"fillRate":0.25}},"max":{"validUnitIds":["a"]}},)"
              R"("analytics":{"remoteValues":{"mediation":1.5,"list":[1,2]},"failingFetches":2},)"
              R"("attribution":{"expectedApiKey":"k"},"duckedVolume":0.5,"keys":{"a.b":"c"}})");
    return ok ? 0 : 1;
}
