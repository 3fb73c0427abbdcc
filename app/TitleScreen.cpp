/*
 * Builds the title scene and runs it: a wallet line, a line naming the level on offer, and a
 * button that starts it. BuildTitleScreen creates the objects and hands the text pointers and
 * level list to a TitleScreen component. Its Start puts up the loading panel and launches a
 * coroutine that waits for the saved data, then refreshes the lines and takes the panel down. The
 * line and the button both get their level from PlayableStoryLevel, which keeps them in agreement.
 */
#include "TitleScreen.h"

#include "game/ui/UiStyle.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/CommonUI.h"

#include <algorithm>
#include <utility>

namespace jetwash
{

namespace
{
using namespace engine;
using namespace engine::ui;
using Image = engine::ui::Image;

using namespace jetwash::style;

constexpr Color kBackdrop{0.10f, 0.27f, 0.45f, 1.0f};
constexpr Color kCard{0.05f, 0.08f, 0.15f, 0.85f};
constexpr Color kWater{0.36f, 0.78f, 1.0f, 1.0f};

// Callers stack lines by hand: the title starts at -40 with height 180, which ends at -220, where
// the tagline begins. Changing a height means moving the lines after it.
Text& Line(GameObject& _parent, const std::string& _name, const std::string& _text, int _size,
           const Color& _color, float _y, float _height)
{
    Text& text = UiFactory::CreateText(_parent, _name, _text, _size);
    text.SetColor(_color);
    text.outline = true;
    text.outlineWidth = 2.0f;
    text.rectTransform()->Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, _y}, {-80.0f, _height});
    return text;
}

Button& ActionButton(GameObject& _parent, const std::string& _name, const std::string& _label, float _y,
                     const Vector2& _size, int _fontSize)
{
    Button& button = UiFactory::CreateButton(_parent, _name, Rounded(34.0f), kActionEdge);
    button.transition = Transition::Scale;
    button.pressedScale = 0.93f;
    button.GetComponent<RectTransform>()->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, _y}, _size);
    Image& face = UiFactory::CreateImage(button.gameObject(), "Face", Rounded(34.0f), kAction);
    // The 12-unit offset keeps the face from covering the whole button, so a strip of the edge
    // colour stays visible.
    UiFactory::Stretch(*face.rectTransform(), RectOffset{0.0f, 0.0f, 0.0f, 12.0f});
    Text& label = UiFactory::CreateText(face.gameObject(), "Label", _label, _fontSize);
    label.bold = true;
    label.outline = true;
    label.outlineWidth = 3.0f;
    label.outlineColor = Color{0.05f, 0.16f, 0.39f, 0.9f};
    UiFactory::Stretch(*label.rectTransform());
    return button;
}

void PlayClick()
{
    if (AudioManager::instance)
    {
        AudioManager::instance->ButtonAudioPlay();
    }
}
} // namespace

// Since _completed counts finished levels, it is also the index of the next one. The search goes
// forward from there to the first level with a scene, then backward for a replay. With five levels
// and scenes at 0, 1 and 3, completed 2 gives 3, and completed 5 finds nothing ahead and falls
// back to 3. No scene at all gives -1.
int PlayableStoryLevel(const std::vector<StoryLevelLine>& _levels, int _completed)
{
    const int count = static_cast<int>(_levels.size());
    // A negative count becomes 0 and one past the end becomes count, so both loops stay inside the
    // list. An empty list skips both.
    const int next = std::clamp(_completed, 0, count);
    for (int i = next; i < count; ++i)
    {
        if (_levels[static_cast<size_t>(i)].hasScene)
        {
            return i;
        }
    }
    for (int i = std::min(next, count) - 1; i >= 0; --i)
    {
        if (_levels[static_cast<size_t>(i)].hasScene)
        {
            return i;
        }
    }
    return -1;
}

// The condition tests the instance as well as the flag, because the manager may not exist yet when
// the wait begins. The panel is hidden last, after the lines hold the loaded values.
engine::Routine TitleScreen::ShowWhenReady()
{
    co_await engine::WaitUntil{[]
                               {
                                   return GameManager::instance && GameManager::instance->isDataLoaded;
                               }};
    if (AudioManager::instance)
    {
        AudioManager::instance->AssignMenuMusicClip();
        AudioManager::instance->PlayMusic();
    }
    FillLines();
    if (CommonUI::instance)
    {
        CommonUI::instance->HideLoadingPanel();
    }
}

void TitleScreen::Start()
{
    if (CommonUI::instance)
    {
        CommonUI::instance->ShowLoadingPanel();
    }
    // Fills in whatever is known already; the coroutine repeats this once the data has loaded.
    FillLines();
    StartCoroutine(ShowWhenReady());
}

// Can be called at any stage: without a GameManager it leaves the texts as they are, and each text
// is filled only if its pointer is set.
void TitleScreen::FillLines()
{
    GameManager* gameManager = GameManager::instance.get();
    if (!gameManager)
    {
        return;
    }
    if (wallet)
    {
        wallet->SetText("Coins " + std::to_string(gameManager->GetCoins()) + "    Tickets " +
                        std::to_string(gameManager->GetTickets()));
    }
    if (!nextLevel || storyLevels.empty())
    {
        return;
    }
    // The record is checked against the catalogue when it loads; this only keeps the line
    // sane if it was not.
    const int completed = std::max(gameManager->GetCompletedStoryLevel(), 0);
    const int level = PlayableStoryLevel(storyLevels, completed);
    if (level < 0)
    {
        nextLevel->SetText("No story level is open yet");
        return;
    }
    const StoryLevelLine& line = storyLevels[static_cast<size_t>(level)];
    // A level below the completed count was finished before. With completed 3 and scenes only at 0
    // and 1, level 1 is offered as "Play again"; with completed 1 it is "Next up".
    const bool replay = completed >= static_cast<int>(storyLevels.size()) || level < completed;
    nextLevel->SetText((replay ? "Play again: " : "Next up: ") + line.name + ", " + line.location);
}

// The click sounds even when nothing can start yet; the tests after it drop the press until data
// and CommonUI are there.
void TitleScreen::PlayBtnClicked()
{
    PlayClick();
    GameManager* gameManager = GameManager::instance.get();
    if (!gameManager || !gameManager->isDataLoaded || !CommonUI::instance)
    {
        return;
    }
    const int level = PlayableStoryLevel(storyLevels, std::max(gameManager->GetCompletedStoryLevel(), 0));
    if (level < 0)
    {
        return;
    }
    LevelManager& levels = gameManager->levelManager;
    // GetSceneIndex takes no arguments, so mode and level have to be stored before it is called
    // below.
    levels.selectedModeType = ModeType::StoryMode;
    levels.selectedCurrentLevel = level;
    StartCoroutine(CommonUI::instance->FillSliderAndLoadScene(levels.GetSceneIndex()));
}

void BuildTitleScreen(Scene& _scene, std::vector<StoryLevelLine> _storyLevels)
{
    Camera& camera = _scene.CreateObject("TitleCamera").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackdrop;

    Canvas& canvas = UiFactory::CreateCanvas(_scene, "TitleCanvas");
    Image& card = UiFactory::CreateImage(canvas.gameObject(), "TitleCard", Rounded(40.0f), kCard);
    card.rectTransform()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 780.0f});
    GameObject& panel = card.gameObject();

    Text& title = Line(panel, "Title", "JETWASH", 150, kWater, -40.0f, 180.0f);
    title.bold = true;
    title.outlineWidth = 5.0f;
    title.outlineColor = Color{0.02f, 0.10f, 0.25f, 1.0f};
    Line(panel, "Tagline", "Pressure-wash the world clean", 44, kCaption, -220.0f, 60.0f);

    // The component is created before its fields are filled. They must all be set by the time
    // Start runs, as FillLines reads them there.
    TitleScreen& screen = _scene.CreateObject("TitleScreen").AddComponent<TitleScreen>();
    screen.storyLevels = std::move(_storyLevels);
    screen.wallet = &Line(panel, "Wallet", "", 48, kWhite, -320.0f, 64.0f);
    screen.nextLevel = &Line(panel, "NextLevel", "", 36, kCaption, -400.0f, 52.0f);
    screen.wallet->bold = true;

    Button& play = ActionButton(panel, "PlayNextLevel", "PLAY", 230.0f, {620.0f, 130.0f}, 60);
    // The listener holds a handle instead of a reference and tests it on each click, so a click
    // that outlives the screen does nothing.
    play.onClick.AddListener(
        [handle = Handle<TitleScreen>(screen)]
        {
            if (handle)
            {
                handle->PlayBtnClicked();
            }
        });
}

} // namespace jetwash
