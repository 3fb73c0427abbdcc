#pragma once

// The level list of one mode in the menu: its panel, the scrolled column of level buttons, the
// selected level's details and its start button (or "coming soon" for a level this build has no
// scene for). The menu has two, the mode list and the challenge list; the menu controller
// decides which levels are listed, locked and startable, this class shows it. Its fields are
// references into the menu scene (not owned), set by the level list builder; the buttons it
// makes are the scene's too. Main thread only; each call costs at most a walk over its buttons.

#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Prefab;
} // namespace engine

namespace engine::ui
{
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace jetwash
{

// What a list shows of one level; story and challenge records both give it (EntryOf).
struct LevelListEntry
{
    std::string name;
    std::string location;
    std::string description;
    std::string leftPicture;  // on its button
    std::string rightPicture; // beside the list while it is selected
    int sceneIndex = 0;
};

template <class Level> LevelListEntry EntryOf(const Level& _level)
{
    return {_level.levelNameTxt,    _level.levelLocationTxt, _level.levelTaskDescriptionTxt,
            _level.leftLevelSprite, _level.rightLevelSprite, _level.sceneIndex};
}

// The button template and the two backgrounds both lists share (the menu controller's).
struct LevelButtonLook
{
    const engine::Prefab& prefab;
    float height; // the template's rectangle height
    const engine::ui::SpriteRef& active;
    const engine::ui::SpriteRef& inactive;
};

class LevelListPanel
{
public:
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::GameObject> content; // the buttons' container; its height is set here
    engine::Handle<engine::ui::VerticalLayoutGroup> contentVerticalLayout;
    engine::Handle<engine::ui::Text> headingTxt;
    engine::Handle<engine::ui::Text> rightLevelNameTxt;
    engine::Handle<engine::ui::Text> levelDescriptionTxt;
    engine::Handle<engine::ui::Text> levelLocationTxt;
    engine::Handle<engine::ui::Image> levelRightSprite;
    engine::Handle<engine::GameObject> levelStartBtn;
    engine::Handle<engine::GameObject> levelSoonTxt;

    // Kept by the code: the button last highlighted.
    int previousLevelSelected = 0;

    // One button per level inside `content`, named _namePrefix + its index, locked when the
    // completed levels are fewer than its index, ticked when it is below them; a press calls
    // _onClick with the index. Nothing without a container.
    void Fill(const LevelButtonLook& _look, const std::vector<LevelListEntry>& _levels, int _completed,
              const std::string& _namePrefix, const std::function<void(int)>& _onClick);

    // How the mode list's walk treats level i: nullopt hides its button, else shows it with
    // its lock overlay shown when the value is true.
    using ListingRule = std::function<std::optional<bool>(int)>;
    struct Listing
    {
        int count = 0;  // levels listed
        int first = -1; // the first listed level's index, -1 for none
    };
    // Applies _rule to levels 0.._levelCount-1 and sets the container's height for those listed.
    Listing Refresh(const LevelButtonLook& _look, int _levelCount, const ListingRule& _rule);

    // The container's height for _count buttons: the layout's padding plus spacing and
    // template height per button; the width stays.
    void SetHeight(const LevelButtonLook& _look, int _count);

    // What the details offer under the selected level.
    enum class StartOffer
    {
        None,       // the level may not be started yet
        Start,      // the start button
        ComingSoon, // startable, but this build has no scene for it
    };
    // Highlights button _index instead of the previous one and shows the level's details.
    void Select(const LevelButtonLook& _look, int _index, const LevelListEntry& _level, StartOffer _offer);
    // No level to select (a mode without levels): nothing to start.
    void SelectNone();

    void Show(bool _shown);
    // The button of level _index; null outside the list.
    engine::GameObject* Button(int _index) const;

private:
    std::vector<engine::Handle<engine::GameObject>> buttons;
};

} // namespace jetwash
