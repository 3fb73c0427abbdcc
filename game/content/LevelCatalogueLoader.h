#pragma once

// Reads the mode and level catalogue from levels.json and checks what the game relies on: all
// five modes, story mode open from the start, themed story levels, at least one level per
// list, and a scene index above 0 that no other level uses.

#include "game/content/ContentReader.h"
#include "game/levels/LevelManager.h"

#include <filesystem>
#include <optional>
#include <string>

namespace jetwash
{

struct LevelCatalogue
{
    std::optional<LevelManager> levelManager;
    std::string error; // "file:line: field: problem" when levelManager is empty
};

LevelCatalogue LoadLevelCatalogue(const std::filesystem::path& _file);
LevelManager ReadLevelCatalogue(const ContentNode& _root, ContentReader& _reader);

// "StoryMode", "ChallengeMode", ... as the content files spell them.
const char* ModeTypeName(ModeType _mode);

} // namespace jetwash
