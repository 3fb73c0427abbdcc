/*
 * Takes a level named as text through three stages. ParseLevelChoice turns the text into a mode
 * and an index, CheckLevelChoice tests them against the catalogue and the scenes that have files,
 * and LevelLauncher waits for the managers and loads the scene. The first two return an empty
 * string on success and a message otherwise. CheckLevelChoice uses the mode and index as array
 * positions without testing for negatives, so it needs a choice that has parsed.
 */
#include "LevelChoice.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/overlay/CommonUI.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace jetwash
{

namespace
{
// The position is the ModeType value: ParseLevelChoice casts the index it finds, so both tables
// must keep the order of the enum.
constexpr std::array<const char*, kModeTypeCount> kModeNames = {"story", "challenge", "vehicle", "house",
                                                                "airflying"};
constexpr const char* kCatalogueModeNames[] = {"StoryMode", "ChallengeMode", "VehicleMode", "HouseMode",
                                               "AirFlyingMode"};

std::string Lower(std::string _text)
{
    // Calling tolower with a negative char is undefined, hence the unsigned char.
    std::transform(_text.begin(), _text.end(), _text.begin(),
                   [](unsigned char _c) { return static_cast<char>(std::tolower(_c)); });
    return _text;
}

bool Digits(const std::string& _text, int _max, int& _value)
{
    // Nine digits at most keep the value below the limit of a 32-bit int, so from_chars cannot
    // overflow. A sign or a space is refused; leading zeros pass, so 007 is 7.
    if (_text.empty() || _text.size() > 9 || _text.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    std::from_chars(_text.data(), _text.data() + _text.size(), _value);
    return _value <= _max;
}
} // namespace

std::string ParseLevelChoice(const std::string& _text, LevelChoice& _choice)
{
    const auto colon = _text.find(':');
    // Refuses "story", ":3", "story:" and "story:1:2".
    if (colon == std::string::npos || colon == 0 || colon + 1 == _text.size() ||
        _text.find(':', colon + 1) != std::string::npos)
    {
        return "expected MODE:N such as story:0, got " + _text;
    }
    const std::string mode = Lower(_text.substr(0, colon));
    int modeIndex = -1;
    for (int i = 0; i < kModeTypeCount; ++i)
    {
        if (mode == kModeNames[static_cast<size_t>(i)])
        {
            modeIndex = i;
        }
    }
    // A number is tried only when no name matched: 2:5 means vehicle level 5, while 7:0 fails
    // because 7 is above 4.
    if (modeIndex < 0 && !Digits(mode, kModeTypeCount - 1, modeIndex))
    {
        return "unknown mode " + _text.substr(0, colon) +
               " (expected story, challenge, vehicle, house, airflying or 0 to 4)";
    }
    int level = 0;
    const std::string index = _text.substr(colon + 1);
    if (!Digits(index, 999999999, level))
    {
        return "expected a level index from 0 after the colon, got " + index;
    }
    // Written only after both halves have parsed; on an error the caller's choice is unchanged.
    _choice.mode = static_cast<ModeType>(modeIndex);
    _choice.level = level;
    return {};
}

std::string CheckLevelChoice(const LevelChoice& _choice, const LevelManager& _catalogue,
                             const std::set<int>& _scenesWithFiles)
{
    const bool challenge = _choice.mode == ModeType::ChallengeMode;
    const std::string modeName = kModeNames[static_cast<size_t>(_choice.mode)];
    // Challenge has a list of its own; the other modes index the story list. With 30 story levels,
    // story:29 passes and story:30 is refused.
    const int count = static_cast<int>(challenge ? _catalogue.challengeLevelsData.size()
                                                 : _catalogue.storyLevelsData.size());
    const std::string list = challenge ? "challenge" : "story";
    if (_choice.level >= count)
    {
        return modeName + " level " + std::to_string(_choice.level) + " is not in the " + list +
               " list, which has levels 0 to " + std::to_string(count - 1);
    }
    const size_t at = static_cast<size_t>(_choice.level);
    // The mode story takes any entry of the story list, whatever its type, but vehicle:5 needs
    // entry 5 to be a vehicle level.
    if (!challenge && _choice.mode != ModeType::StoryMode &&
        _catalogue.storyLevelsData[at].modeType != _choice.mode)
    {
        return "story level " + std::to_string(_choice.level) + " belongs to " +
               kCatalogueModeNames[static_cast<int>(_catalogue.storyLevelsData[at].modeType)] + ", not " +
               kCatalogueModeNames[static_cast<int>(_choice.mode)];
    }
    const int scene =
        challenge ? _catalogue.challengeLevelsData[at].sceneIndex : _catalogue.storyLevelsData[at].sceneIndex;
    const std::string& name = challenge ? _catalogue.challengeLevelsData[at].levelNameTxt
                                        : _catalogue.storyLevelsData[at].levelNameTxt;
    if (!_scenesWithFiles.count(scene))
    {
        return modeName + " level " + std::to_string(_choice.level) + " (" + name + ", scene " +
               std::to_string(scene) + ") has no level file yet";
    }
    return {};
}

void LevelLauncher::Start()
{
    if (!started)
    {
        // Set before launching, so a repeated Start does not load the level twice.
        started = true;
        StartCoroutine(Launch());
    }
}

engine::Routine LevelLauncher::Launch()
{
    co_await engine::WaitUntil{[]
                               {
                                   // The instance is tested first because isDataLoaded is read
                                   // through it; CommonUI is needed for its panel below.
                                   return GameManager::instance && GameManager::instance->isDataLoaded &&
                                          CommonUI::instance;
                               }};
    LevelManager& levels = GameManager::instance->levelManager;
    // Stored before GetSceneIndex is asked, as that call takes no argument and has to answer for
    // this selection.
    levels.selectedModeType = choice.mode;
    levels.selectedCurrentLevel = choice.level;
    engine::Debug::Log("--level: loading scene " + std::to_string(levels.GetSceneIndex()));
    // The start-up's loading panel still covers the menu: load straight away, so the menu's own
    // start-up never uncovers the home screen on its way to the level.
    const engine::Handle<engine::GameObject>& panel = CommonUI::instance->loadingPanel;
    if (panel && panel->activeSelf())
    {
        engine::World::Current()->scenes().LoadScene(levels.GetSceneIndex());
        co_return;
    }
    co_await CommonUI::instance->FillSliderAndLoadScene(levels.GetSceneIndex());
}

} // namespace jetwash
