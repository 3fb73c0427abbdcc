/*
 * Runs one level list: Fill makes a button per level, Refresh decides which of them show and which
 * are locked, and Select marks one and puts its details on the right. Fill comes first, because
 * the others find buttons by level index in the list it builds. Parts that are not set are mostly
 * skipped, so a panel with some of them absent still works.
 */
#include "game/ui/menu/LevelListPanel.h"

#include "game/gameplay/ScreenCalls.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuArt.h"

namespace jetwash
{

namespace
{
void SetActive(engine::GameObject* _object, bool _active)
{
    if (_object)
    {
        _object->SetActive(_active);
    }
}

void SetBackground(engine::GameObject* _button, const engine::ui::SpriteRef& _sprite)
{
    if (engine::ui::Image* image = _button ? _button->GetComponent<engine::ui::Image>() : nullptr)
    {
        image->SetSprite(_sprite);
    }
}

// The template's parts: child 0 the picture, 1 the lock, 2's child 0 the name, 3 the tick.
void Dress(engine::GameObject& _button, const LevelListEntry& _level, bool _locked, bool _completed)
{
    if (engine::GameObject* picture = _button.child(0))
    {
        if (engine::ui::Image* image = picture->GetComponent<engine::ui::Image>())
        {
            image->SetSprite(LevelPicture(_level.leftPicture));
        }
    }
    SetActive(_button.child(1), _locked);
    SetActive(_button.child(3), _completed);
    engine::GameObject* nameHolder = _button.child(2);
    if (engine::GameObject* label = nameHolder ? nameHolder->child(0) : nullptr)
    {
        if (engine::ui::Text* text = label->GetComponent<engine::ui::Text>())
        {
            text->SetText(_level.name);
        }
    }
}
} // namespace

// Adds to buttons without clearing it, so it is meant to run once per list; a second call would
// put its buttons after the first ones, and index i would no longer be level i for them.
void LevelListPanel::Fill(const LevelButtonLook& _look, const std::vector<LevelListEntry>& _levels,
                          int _completed, const std::string& _namePrefix,
                          const std::function<void(int)>& _onClick)
{
    if (!content)
    {
        return;
    }
    for (size_t i = 0; i < _levels.size(); ++i)
    {
        const int index = static_cast<int>(i);
        engine::GameObject& button = _look.prefab.Instantiate(content->scene(), &content->transform());
        button.SetName(_namePrefix + std::to_string(i));
        SetBackground(&button, _look.inactive);
        // With _completed = 3, levels 0 to 2 get the tick, level 3 is open with neither mark, and
        // level 4 onwards is locked.
        Dress(button, _levels[i], _completed < index, index < _completed);
        if (engine::ui::Button* click = button.GetComponent<engine::ui::Button>())
        {
            // The callback is copied into the handler, since the reference passed to Fill may be
            // gone by the time of a click.
            click->onClick.AddListener([_onClick, index] { _onClick(index); });
        }
        buttons.emplace_back(&button);
    }
}

// The rule has three answers: no value hides the level, true shows it locked and false shows it
// open. If three levels give none, true and false, the count is 2 and first is 1, so first can be
// a locked level.
LevelListPanel::Listing LevelListPanel::Refresh(const LevelButtonLook& _look, int _levelCount,
                                                const ListingRule& _rule)
{
    Listing listing;
    for (int i = 0; i < _levelCount; ++i)
    {
        engine::GameObject* button = Button(i);
        const std::optional<bool> locked = _rule(i);
        SetActive(button, locked.has_value());
        if (!locked)
        {
            continue;
        }
        SetActive(button ? button->child(1) : nullptr, *locked);
        ++listing.count;
        if (listing.first == -1)
        {
            listing.first = i;
        }
    }
    SetHeight(_look, listing.count);
    return listing;
}

// Every row is counted with its spacing, the last one included. With padding of 10 + 10, spacing
// 16 and height 150, three rows make 20 + 166 * 3 = 518; no rows leave just the padding.
void LevelListPanel::SetHeight(const LevelButtonLook& _look, int _count)
{
    engine::ui::RectTransform* rect = content ? content->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect)
    {
        return;
    }
    const engine::ui::VerticalLayoutGroup* layout = contentVerticalLayout.get();
    const float padding = layout ? layout->padding.top + layout->padding.bottom : 0.0f;
    const float spacing = layout ? layout->spacing : 0.0f;
    rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical,
                                    padding + (spacing + _look.height) * static_cast<float>(_count));
}

void LevelListPanel::Select(const LevelButtonLook& _look, int _index, const LevelListEntry& _level,
                            StartOffer _offer)
{
    // The old button is reset before the new one is marked, so selecting the same level again
    // still ends with it marked. An old index outside the list gives no button and is skipped.
    SetBackground(Button(previousLevelSelected), _look.inactive);
    SetBackground(Button(_index), _look.active);
    SetShown(levelStartBtn, _offer == StartOffer::Start);
    SetShown(levelSoonTxt, _offer == StartOffer::ComingSoon);
    SetText(rightLevelNameTxt, _level.name);
    SetText(levelDescriptionTxt, _level.description);
    SetText(levelLocationTxt, _level.location);
    if (levelRightSprite)
    {
        levelRightSprite->SetSprite(LevelPicture(_level.rightPicture));
    }
    previousLevelSelected = _index;
}

// The marked button and previousLevelSelected stay as they are, so the next Select can still clear
// the old mark.
void LevelListPanel::SelectNone()
{
    SetShown(levelStartBtn, false);
    SetShown(levelSoonTxt, false);
}

void LevelListPanel::Show(bool _shown)
{
    SetShown(panel, _shown);
}

// Gives null for an index outside the list, negative ones included, which lets callers pass an
// index without checking it.
engine::GameObject* LevelListPanel::Button(int _index) const
{
    return _index >= 0 && static_cast<size_t>(_index) < buttons.size()
               ? buttons[static_cast<size_t>(_index)].get()
               : nullptr;
}

} // namespace jetwash
