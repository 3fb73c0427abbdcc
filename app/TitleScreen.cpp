#include "TitleScreen.h"

#include "game/ui/UiStyle.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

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

Button& PlayButton(GameObject& _parent, int _yardScene)
{
    Button& button = UiFactory::CreateButton(_parent, "WashTheYard", Rounded(34.0f), kActionEdge);
    button.transition = Transition::Scale;
    button.pressedScale = 0.93f;
    button.GetComponent<RectTransform>()->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f},
                                              {620.0f, 140.0f});
    Image& face = UiFactory::CreateImage(button.gameObject(), "Face", Rounded(34.0f), kAction);
    UiFactory::Stretch(*face.rectTransform(), RectOffset{0.0f, 0.0f, 0.0f, 12.0f});
    Text& label = UiFactory::CreateText(face.gameObject(), "Label", "WASH THE YARD", 56);
    label.bold = true;
    label.outline = true;
    label.outlineWidth = 3.0f;
    label.outlineColor = Color{0.05f, 0.16f, 0.39f, 0.9f};
    UiFactory::Stretch(*label.rectTransform());
    button.onClick.AddListener(
        [_yardScene]
        {
            if (AudioManager::instance)
            {
                AudioManager::instance->ButtonAudioPlay();
            }
            World::Current()->scenes().LoadScene(_yardScene);
        });
    return button;
}
} // namespace

engine::Routine TitleScreen::StartMenuMusic()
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
}

void TitleScreen::Start()
{
    StartCoroutine(StartMenuMusic());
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
    const int next = std::max(gameManager->GetCompletedStoryLevel(), 0);
    if (next >= static_cast<int>(storyLevels.size()))
    {
        nextLevel->SetText("Every story level is done: replay any of them");
        return;
    }
    const StoryLevelLine& level = storyLevels[static_cast<size_t>(next)];
    nextLevel->SetText("Next up: " + level.name + ", " + level.location);
}

void BuildTitleScreen(Scene& _scene, std::vector<StoryLevelLine> _storyLevels, int _yardScene)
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

    TitleScreen& screen = _scene.CreateObject("TitleScreen").AddComponent<TitleScreen>();
    screen.storyLevels = std::move(_storyLevels);
    screen.wallet = &Line(panel, "Wallet", "", 48, kWhite, -320.0f, 64.0f);
    screen.nextLevel = &Line(panel, "NextLevel", "", 36, kCaption, -400.0f, 52.0f);
    screen.wallet->bold = true;

    PlayButton(panel, _yardScene);
    Line(panel, "Hint",
         "The story levels open soon. In the yard: WASD to walk, hold the mouse to spray, "
         "Backspace to come back.",
         26, kCaption, -700.0f, 70.0f);
}

void BackToTitle::Update()
{
    if (Input::GetKeyDown(KeyCode::Backspace))
    {
        World::Current()->scenes().LoadScene(0);
    }
}

} // namespace jetwash
