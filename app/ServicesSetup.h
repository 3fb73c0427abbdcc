#pragma once

// Where the stand-in services get their settings: --services FILE, else services.json in the
// data directory (a tester's override), else the content's services.json. The adverts the
// stand-ins show are the game's own: its guns and its levels.

#include "engine/services/ServicesFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace jetwash
{

struct GameContent;

struct ServicesSettings
{
    std::optional<engine::services::ServicesFile> file;
    std::string error;  // one message naming file, line and field, when file is empty
    std::string source; // the file read
};

ServicesSettings LoadServicesSettings(const std::string& _commandLine, const std::filesystem::path& _dataDir,
                                      const std::filesystem::path& _contentDir);

// Cards that advertise the game itself, taken in turn by the stand-in networks.
void AddHouseAdverts(engine::services::ServicesConfig& _config, const GameContent& _content);

} // namespace jetwash
