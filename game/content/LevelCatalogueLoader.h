#pragma once

// Reads the mode and level catalogue from levels.json and checks what the game relies on: all
// five modes, story mode open from the start, themed story levels, 1 to 500 levels per list,
// a scene index from 1 to 999 that no other level uses, challenge times of 1 s to an hour,
// names within kNameText and tasks within kTaskText (TextLimits.h).

#include "engine/json/JsonReader.h"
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
LevelManager ReadLevelCatalogue(const engine::JsonNode& _root, engine::JsonReader& _reader);

// "StoryMode", "ChallengeMode", ... as the content files spell them.
const char* ModeTypeName(ModeType _mode);

} // namespace jetwash
