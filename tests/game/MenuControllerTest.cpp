/*
 * Drives the real main menu headless by pressing buttons by name, then checks what shows on
 * screen, what is selected or stored, and which analytics events were sent. A test builds a
 * MenuFixture, calls Start with the progress it needs, and then presses and reads back. Start has
 * to come before menu() and levels(), which go through instances that loading the menu scene
 * creates. TakeEvents empties the log, so calling it first drops earlier events and the next
 * comparison holds just those sent since. The choice of the PLAY level is tested as a plain
 * function without a scene.
 */
#include "MenuFixture.h"

#include "game/ui/MenuArt.h"

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"

using namespace jetwash;
using menu_testing::MenuFixture;

namespace
{

// The lock is found by its position among the button's children, so a change of child order in the
// builder changes what this reads without any compile error. It looks at the child's own flag,
// which lets a test check locks while the panel around the button is hidden.
bool Locked(engine::GameObject& _button)
{
    return _button.child(1)->activeSelf();
}

// Works like Locked but on child 3. Level buttons carry this child; the mode buttons are checked
// for locks only.
bool Ticked(engine::GameObject& _button)
{
    return _button.child(3)->activeSelf();
}

// An unset text handle gives a marker instead of a null dereference, so a missing reference shows
// up as a readable mismatch.
std::string TextOf(const engine::Handle<engine::ui::Text>& _text)
{
    return _text ? _text->text() : "<none>";
}

TEST(MenuControllerTest, StartUpTakesFourFramesBehindTheLoadingPanel)
{
    MenuFixture game;
    engine::Time::SetTimeScale(0.0f); // as a level left from the pause panel leaves it
    // Passing false skips the three settling steps, so only the work done inside InitializeMenuUI
    // itself has happened and the test can walk through the remaining frames one at a time.
    game.Start(0, 0, false);
    MenuController& menu = game.menu();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(TextOf(menu.menuTopCoinTxt), "100");
    EXPECT_EQ(TextOf(menu.menuTopTicketTxt), "2");
    // Frame 0: the mode buttons' looks. Story is open from the start; the others wait.
    const bool lockedAtStart[] = {false, true, true, true, true};
    for (int m = 0; m < 5; ++m)
    {
        engine::GameObject& button = menu.homeScreenModeBtns[static_cast<size_t>(m)]->gameObject();
        EXPECT_EQ(Locked(button), lockedAtStart[m]) << m;
        // The shine on child 0 follows the lock: it is enabled on the four locked modes and off on
        // story.
        EXPECT_EQ(button.child(0)->GetComponent<engine::ui::ShineEffect>()->enabled(), lockedAtStart[m]) << m;
    }
    EXPECT_EQ(menu.modeLevelContent->childCount(), 0);
    ASSERT_TRUE(game.Shows("LoadingPanel"));

    game.harness->Step(); // frame 1: the mode level list
    // Six rows for the six story levels of the fixture's catalogue. The challenge list must still
    // be empty, which shows that the two lists are built in separate frames.
    EXPECT_EQ(menu.modeLevelContent->childCount(), 6);
    EXPECT_EQ(menu.challengeModeLevelContent->childCount(), 0);

    game.harness->Step(); // frame 2: the challenge list and its height
    EXPECT_EQ(menu.challengeModeLevelContent->childCount(), 3);
    const auto& column = *menu.challengeModeLevelContentVertical;
    // The height counts one spacing per row, the last row included, so three rows take three
    // spacings and not two.
    EXPECT_FLOAT_EQ(menu.challengeModeLevelContent->GetComponent<engine::ui::RectTransform>()->size().y,
                    column.padding.top + column.padding.bottom +
                        (column.spacing + menu.levelPrefabHeight) * 3);
    // The overlay's canvases are linked one frame later, so nothing may rely on this reference
    // before the loading panel has gone.
    EXPECT_FALSE(menu.gameMenuScreens[1].screenCanvasRef);
    EXPECT_TRUE(game.Shows("LoadingPanel"));

    game.harness->Step(); // frame 3: the overlay's canvases, then the panel goes
    EXPECT_FALSE(game.Shows("LoadingPanel"));
    EXPECT_EQ(menu.gameMenuScreens[1].screenCanvasRef.get(), game.Named("GunInventoryCanvas"));
    EXPECT_EQ(menu.gameMenuScreens[2].screenCanvasRef.get(), game.Named("ShopCanvas"));
    // Locks from the progress at load time; the button names tell scripts what they press.
    EXPECT_FALSE(Locked(*game.Named("ModeLevelSelectedBtn0")));
    // With no level completed the first button of each list is open and the second is locked.
    EXPECT_TRUE(Locked(*game.Named("ModeLevelSelectedBtn1")));
    EXPECT_FALSE(Locked(*game.Named("ChallengeModeLevelBtn0")));
    EXPECT_TRUE(Locked(*game.Named("ChallengeModeLevelBtn1")));
}

TEST(MenuControllerTest, ALockedModeExplainsItselfAndChangesNothing)
{
    MenuFixture game;
    // One completed story level meets the house mode's requirement of 1 but not the vehicle mode's
    // requirement of 2.
    game.Start(1);
    EXPECT_FALSE(Locked(game.menu().homeScreenModeBtns[3]->gameObject())) << "house opens after one level";
    // A selection other than the mode about to be pressed, so that a locked press which wrote its
    // own mode would be noticed below.
    game.levels().selectedModeType = ModeType::HouseMode;
    game.TakeEvents();

    ASSERT_TRUE(game.Press("HomePanelBtn2"));
    // The press is reported before the lock is checked, so a locked mode sends both events in this
    // order.
    EXPECT_EQ(game.TakeEvents(), (std::vector<std::string>{"modeBtnClicked_2", "modeLocked"}));
    EXPECT_TRUE(game.Shows("LevelLockedPanel"));
    EXPECT_EQ(TextOf(game.menu().levelLockedPanelMsgTxt),
              "VEHICLE Will Be Unlocked After Completing Level 2 In Story Mode.");
    EXPECT_EQ(game.levels().selectedModeType, ModeType::HouseMode);
    // Home stays the marked screen; opening a mode would have set this to -1.
    EXPECT_EQ(game.menu().prevBottomBtnIndex, 0);
    EXPECT_FALSE(game.Shows("ModeLevelPanel"));

    ASSERT_TRUE(game.Press("HideLevelLockedPanelBtn"));
    EXPECT_FALSE(game.Shows("LevelLockedPanel"));
    EXPECT_TRUE(game.TakeEvents().empty());
}

// Which levels a mode lists, which show a lock and which can be started, level by level.
TEST(MenuControllerTest, AModeListsItsLevelsWithLocksAndStartButtons)
{
    // One row per mode: the story progress to start with, then the story level indices expected in
    // each state. Indices refer to the whole story list, not to positions within the mode.
    struct Case
    {
        const char* name;
        int completed;
        int mode;
        std::vector<int> listed;
        std::vector<int> locked;
        std::vector<int> startable; // the others show no start button, or "coming soon"
        std::vector<int> comingSoon;
    };
    // With 3 completed, story locks 4 and 5; level 3 is unlocked, but its scene 4 is not
    // registered, so it is coming soon. House lists 0, 1 and 5, and level 5 is locked. Its scene 6
    // is missing too, yet it is not marked coming soon: the lock takes precedence. Vehicle with 2
    // completed shows even level 2 locked, whereas story leaves the level equal to the completed
    // count open.
    const Case cases[] = {
        {"story", 3, 0, {0, 1, 2, 3, 4, 5}, {4, 5}, {0, 1, 2}, {3}},
        {"house", 3, 3, {0, 1, 5}, {5}, {0, 1}, {}},
        // The mode's first level can always be played, even while it shows its lock.
        {"vehicle", 2, 2, {2, 4}, {2, 4}, {2}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MenuFixture game;
        game.Start(c.completed);
        MenuController& menu = game.menu();
        game.TakeEvents();
        ASSERT_TRUE(game.Press("HomePanelBtn" + std::to_string(c.mode)));
        EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"modeBtnClicked_" + std::to_string(c.mode)});
        EXPECT_TRUE(game.Shows("ModeLevelPanel"));
        EXPECT_EQ(TextOf(menu.modeHeadingInLevelTxt),
                  game.levels().modesData[static_cast<size_t>(c.mode)].modeName);
        EXPECT_EQ(static_cast<int>(game.levels().selectedModeType), c.mode);
        // No bottom button counts as current while a mode is open, which is why pressing home from
        // here is treated as a real switch.
        EXPECT_EQ(menu.prevBottomBtnIndex, -1);
        // The first index is the mode's first story level, for example 2 for vehicle, and that
        // level is selected on opening.
        EXPECT_EQ(menu.modeFirstIndex, c.listed.front());
        EXPECT_EQ(game.levels().selectedCurrentLevel, c.listed.front());
        const auto& column = *menu.modeLevelContentVerticalLayout;
        // Only the listed rows count towards the height. House gets room for three rows although
        // the list holds six buttons.
        EXPECT_FLOAT_EQ(menu.modeLevelContent->GetComponent<engine::ui::RectTransform>()->size().y,
                        column.padding.top + column.padding.bottom +
                            (column.spacing + menu.levelPrefabHeight) * static_cast<float>(c.listed.size()));
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            const std::string button = "ModeLevelSelectedBtn" + std::to_string(i);
            const auto has = [i](const std::vector<int>& _list)
            {
                return std::find(_list.begin(), _list.end(), i) != _list.end();
            };
            // All six buttons stay in the list and those of other modes are merely hidden. This
            // must stop the test on failure, because the steps below press the button.
            ASSERT_EQ(game.Shows(button), has(c.listed));
            if (!has(c.listed))
            {
                continue;
            }
            EXPECT_EQ(Locked(*game.Named(button)), has(c.locked));
            // A locked level can still be pressed and highlighted; only its start button is
            // withheld.
            ASSERT_TRUE(game.Press(button));
            EXPECT_EQ(game.TakeEvents(),
                      std::vector<std::string>{"modeLevelBtnClicked_" + std::to_string(i)});
            EXPECT_EQ(game.Shows("ModeLevelStartBtn"), has(c.startable));
            EXPECT_EQ(game.Shows("ModeLevelSoon"), has(c.comingSoon));
            // The details of the highlighted level, whether it can be played or not.
            EXPECT_EQ(game.levels().selectedCurrentLevel, i);
            EXPECT_EQ(TextOf(menu.modeRightLevelNameTxt), "Story " + std::to_string(i));
            EXPECT_EQ(TextOf(menu.modeLevelLocationTxt), "Street " + std::to_string(i));
            EXPECT_EQ(TextOf(menu.modeLevelDescriptionTxt), "Wash thing " + std::to_string(i));
            EXPECT_EQ(game.Named(button)->GetComponent<engine::ui::Image>()->sprite(),
                      menu.activeLevelSprite);
        }
        // Only the last one pressed stays highlighted.
        EXPECT_EQ(game.Named("ModeLevelSelectedBtn" + std::to_string(c.listed.front()))
                      ->GetComponent<engine::ui::Image>()
                      ->sprite(),
                  menu.inactiveLevelSprite);
    }
}

// Levels played to their end carry a tick in both lists, the next one and those after do not;
// progress past the list ticks every level.
TEST(MenuControllerTest, CompletedLevelsShowATickInTheStoryAndChallengeLists)
{
    // The cases are nothing done, part done, exactly the list's length, and more than the list
    // holds (9 of 6 and 7 of 3).
    const struct
    {
        int story;
        int challenge;
    } cases[] = {{0, 0}, {2, 1}, {6, 3}, {9, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.story) + " story, " + std::to_string(c.challenge) + " challenge");
        // A fresh menu per case, because the progress has to be set before the start-up frames
        // build the lists.
        MenuFixture game;
        game.Start(c.story, c.challenge);
        for (int i = 0; i < 6; ++i)
        {
            engine::GameObject& button = *game.Named("ModeLevelSelectedBtn" + std::to_string(i));
            EXPECT_EQ(Ticked(button), i < c.story) << "story " << i;
            // A completed level must not look locked as well.
            EXPECT_FALSE(Ticked(button) && Locked(button)) << "story " << i;
        }
        for (int i = 0; i < 3; ++i)
        {
            engine::GameObject& button = *game.Named("ChallengeModeLevelBtn" + std::to_string(i));
            EXPECT_EQ(Ticked(button), i < c.challenge) << "challenge " << i;
        }
    }
    MenuFixture game;
    game.Start(1);
    EXPECT_EQ(game.Named("ModeLevelSelectedBtn0")->child(3)->GetComponent<engine::ui::Image>()->sprite(),
              MenuIcon(MenuIconKind::Tick));
}

TEST(MenuControllerTest, TheChallengeModeAlwaysOpensOnItsFirstLevel)
{
    MenuFixture game;
    // Three completed story levels are what the challenge mode requires. One completed challenge
    // level leaves 0 and 1 playable.
    game.Start(3, 1);
    // A story index beyond the three challenge levels. If opening the mode kept it, the details
    // would be looked up past the end of the challenge list.
    game.levels().selectedCurrentLevel = 4;
    ASSERT_TRUE(game.Press("HomePanelBtn1"));
    EXPECT_TRUE(game.Shows("ChallengeModeLevelPanel"));
    EXPECT_FALSE(game.Shows("ModeLevelPanel"));
    EXPECT_EQ(game.levels().selectedModeType, ModeType::ChallengeMode);
    EXPECT_EQ(game.levels().selectedCurrentLevel, 0);
    EXPECT_EQ(TextOf(game.menu().challengeModeRightLevelNameTxt), "Challenge 0");
    EXPECT_TRUE(game.Shows("ChallengeModeLevelStartBtn"));
    game.TakeEvents();

    const bool startable[] = {true, true, false}; // i <= completed challenge levels
    // Counting down makes each press change the selection: the mode opens on 0, so pressing 0
    // first would prove nothing.
    for (int i : {2, 1, 0})
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(game.Press("ChallengeModeLevelBtn" + std::to_string(i)));
        EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"chalngLevelBtnClicked_" + std::to_string(i)});
        EXPECT_EQ(game.levels().selectedCurrentLevel, i);
        EXPECT_EQ(game.levels().selectedModeType, ModeType::ChallengeMode);
        EXPECT_EQ(TextOf(game.menu().challengeModeLevelLocationTxt), "Track " + std::to_string(i));
        EXPECT_EQ(game.Shows("ChallengeModeLevelStartBtn"), startable[i]);
    }
    // Level 1 is selected before leaving, since the loop ended on 0 and a reset to 0 would
    // otherwise go unseen.
    ASSERT_TRUE(game.Press("ChallengeModeLevelBtn1"));
    ASSERT_TRUE(game.Press("BottomBtn0"));
    ASSERT_TRUE(game.Press("HomePanelBtn1"));
    EXPECT_EQ(game.levels().selectedCurrentLevel, 0);
}

TEST(MenuControllerTest, StartingALevelLoadsItsSceneBehindTheBarAndTheMenuComesBackOnItsOwn)
{
    MenuFixture game;
    game.Start(3);
    ASSERT_TRUE(game.Press("HomePanelBtn3")); // house: story levels 0, 1 and 5
    ASSERT_TRUE(game.Press("ModeLevelSelectedBtn1"));
    game.TakeEvents();
    ASSERT_TRUE(game.Press("ModeLevelStartBtn"));
    EXPECT_TRUE(game.TakeEvents().empty());
    EXPECT_TRUE(game.Shows("LoadingPanel"));
    int frames = 0;
    // The limit of 120 frames ends the loop with a failed check instead of hanging when the scene
    // never loads.
    while (game.ActiveScene() == 0 && frames < 120)
    {
        game.harness->Step();
        ++frames;
    }
    // The catalogue gives story level i the scene i + 1.
    EXPECT_EQ(game.ActiveScene(), 2); // story level 1's scene
    // Half a second comes to about 30 steps, and the bounds allow one frame either way.
    EXPECT_GE(frames, 29);            // half a second of real time, then the load
    EXPECT_LE(frames, 31);
    // The selection outlives the menu scene, so the level scene can still read what was chosen,
    // while the menu controller's own instance is gone.
    EXPECT_EQ(game.levels().selectedModeType, ModeType::HouseMode);
    EXPECT_EQ(game.levels().selectedCurrentLevel, 1);
    EXPECT_FALSE(MenuController::instance);

    // Back home: the new menu initialises itself, as the record is already loaded.
    engine::Time::SetTimeScale(0.0f);
    // The fixture's Start is not called this time, so nothing outside the menu calls
    // InitializeMenuUI. Loading covers the first frame's work and the three steps below cover the
    // rest.
    game.harness->LoadScene(0);
    ASSERT_TRUE(MenuController::instance);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(game.Shows("LoadingPanel"));
    game.harness->Step(3);
    EXPECT_FALSE(game.Shows("LoadingPanel"));
    EXPECT_EQ(game.menu().modeLevelContent->childCount(), 6);
    // The fixture fills the overlay's canvas list on the first load only, so the new menu has to
    // link to the shop canvas that survived.
    EXPECT_EQ(game.menu().gameMenuScreens[2].screenCanvasRef.get(), game.Named("ShopCanvas"));
}

TEST(MenuControllerTest, ALevelWhoseSceneIsNotInTheBuildCannotBeStarted)
{
    MenuFixture game;
    game.Start(3);
    ASSERT_TRUE(game.Press("HomePanelBtn0"));
    ASSERT_TRUE(game.Press("ModeLevelSelectedBtn3")); // scene 4 is not registered
    EXPECT_TRUE(game.Shows("ModeLevelSoon"));
    // The start button is hidden here and could not be pressed, so the handler is called directly
    // to check that it refuses on its own.
    game.menu().StartBtnClicked();
    // 40 frames go past the roughly 30 that a started load would need.
    game.harness->Step(40);
    EXPECT_EQ(game.ActiveScene(), 0);
    EXPECT_FALSE(game.Shows("LoadingPanel"));
}

TEST(MenuControllerTest, TheBottomBarSwitchesScreensAndMarksItsButton)
{
    MenuFixture game;
    game.Start(3);
    MenuController& menu = game.menu();
    game.TakeEvents();
    // Does more than answer: it also checks that the button's sprite, shine and text colour agree
    // on the same state, so every call is a test of all three.
    const auto marked = [&menu](int _index)
    {
        const MenuScreens& screen = menu.gameMenuScreens[static_cast<size_t>(_index)];
        const bool active = screen.bottomBtnRef->sprite() == menu.bottomBtnActiveImg;
        EXPECT_EQ(screen.bottomBtnRef->GetComponent<engine::ui::ShineEffect>()->enabled(), active);
        EXPECT_EQ(screen.btnNameText->color(),
                  active ? menu.bottomBtnActicveTxtColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        return active;
    };
    const auto shopOpen = []
    {
        return ShopManager::instance->shopCanvas->enabled();
    };

    // The screen on show: no sound, no event.
    EXPECT_TRUE(game.Press("BottomBtn0"));
    EXPECT_TRUE(game.TakeEvents().empty());
    EXPECT_TRUE(marked(0));

    ASSERT_TRUE(game.Press("BottomBtn2"));
    EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"menuBottomBtnPress_2"});
    EXPECT_TRUE(shopOpen());
    EXPECT_FALSE(game.Shows("HomeCanvas"));
    EXPECT_FALSE(game.Shows("HomeCamera"));
    EXPECT_FALSE(game.Shows("HomeTopBar"));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));

    ASSERT_TRUE(game.Press("BottomBtn1"));
    EXPECT_FALSE(shopOpen());
    // The fixture records each on or off request, and the list keeps growing: opening screen 1
    // adds true and leaving it adds false.
    EXPECT_EQ(game.gunInventorySwitches, std::vector<bool>{true});
    EXPECT_TRUE(marked(1));
    ASSERT_TRUE(game.Press("BottomBtn0"));
    EXPECT_EQ(game.gunInventorySwitches, (std::vector<bool>{true, false}));
    EXPECT_TRUE(game.Shows("HomeCanvas"));
    EXPECT_TRUE(game.Shows("HomeCamera"));
    EXPECT_TRUE(game.Shows("HomeTopBar"));
    // Two events, as the log was last emptied after the shop was opened.
    EXPECT_EQ(game.TakeEvents(), (std::vector<std::string>{"menuBottomBtnPress_1", "menuBottomBtnPress_0"}));

    // With a mode open nothing is marked; home's canvas goes first, its camera and top bar stay.
    for (const int next : {2, 0})
    {
        SCOPED_TRACE(next);
        ASSERT_TRUE(game.Press("HomePanelBtn0"));
        EXPECT_FALSE(marked(0));
        ASSERT_TRUE(game.Shows("ModeLevelPanel"));
        game.TakeEvents();
        ASSERT_TRUE(game.Press("BottomBtn" + std::to_string(next)));
        // Even for home an event is sent, unlike the silent press at the start of this test,
        // because with a mode open home is not the current screen.
        EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"menuBottomBtnPress_" + std::to_string(next)});
        EXPECT_EQ(game.Shows("HomeCanvas"), next == 0);
        EXPECT_TRUE(game.Shows("HomeCamera"));
        EXPECT_TRUE(game.Shows("HomeTopBar"));
        EXPECT_FALSE(game.Shows("ModeLevelPanel")) << "hiding home hides its level panels";
        EXPECT_EQ(shopOpen(), next == 2);
        EXPECT_TRUE(marked(next));
        // Returns home so the next pass can press a mode button. Ending the loop on 0 matters:
        // home is then already showing, this press sends nothing, and the log is still empty for
        // the check after the direct call below.
        game.Press("BottomBtn0");
    }

    // The gun inventory opens the shop without sound or event.
    menu.SetSelectedCanvasAndBottomBtn(2);
    EXPECT_TRUE(shopOpen());
    EXPECT_TRUE(game.TakeEvents().empty());
}

TEST(MenuControllerTest, SettingsSwitchMusicAndSoundAndTheQuitButtonQuits)
{
    MenuFixture game;
    game.Start();
    MenuController& menu = game.menu();
    AudioManager& audio = *AudioManager::instance;
    EXPECT_EQ(menu.musicImg->sprite(), menu.audioOnSprite);
    EXPECT_EQ(menu.soundImg->sprite(), menu.audioOnSprite);
    game.TakeEvents();

    ASSERT_TRUE(game.Press("SettingBtn"));
    EXPECT_TRUE(game.Shows("SettingPanel"));
    EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"settingBtnClick"});
    // Both switches start on, so the first press turns them off and the second turns them on
    // again.
    for (const bool on : {false, true})
    {
        ASSERT_TRUE(game.Press("MusicBtn"));
        EXPECT_EQ(audio.GetCanMusicPlay(), on);
        EXPECT_EQ(menu.musicImg->sprite(), on ? menu.audioOnSprite : menu.audioOffSprite);
        // The fallback of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine::SettingsStore::GetInt("canMusicPlay", -1), on ? 1 : 0);
        ASSERT_TRUE(game.Press("SoundBtn"));
        EXPECT_EQ(audio.GetCanGameSoundPlay(), on);
        EXPECT_EQ(menu.soundImg->sprite(), on ? menu.audioOnSprite : menu.audioOffSprite);
        EXPECT_EQ(engine::SettingsStore::GetInt("canGameSoundPlay", -1), on ? 1 : 0);
    }
    ASSERT_TRUE(game.Press("HideSettingPanelBtn"));
    EXPECT_FALSE(game.Shows("SettingPanel"));

    ASSERT_TRUE(game.Press("SettingBtn"));
    // Drops the event of opening the panel again, which leaves only the quit event to compare.
    game.TakeEvents();
    // The request is a static flag that outlives the fixture. Clearing it first proves that this
    // press set it, and clearing it at the end keeps it from reaching later tests.
    engine::Application::ResetQuitRequest();
    ASSERT_TRUE(game.Press("QuitGameBtn"));
    EXPECT_EQ(game.TakeEvents(), std::vector<std::string>{"quitBtnClicked"});
    EXPECT_TRUE(engine::Application::isQuitRequested());
    engine::Application::ResetQuitRequest();
}

// PLAY passes over levels whose scene this build lacks, and offers a replay when all are done.
TEST(MenuControllerTest, PlayPicksTheNextStoryLevelWithAScene)
{
    // Builds one level per character: x gets a scene that the predicate below accepts, anything
    // else one that it rejects.
    const auto levels = [](const std::string& _scenes)
    {
        std::vector<jetwash::StoryLevelData> list(_scenes.size());
        for (size_t i = 0; i < list.size(); ++i)
        {
            list[i].sceneIndex = _scenes[i] == 'x' ? 1 : 2; // scene 1 is in the build
        }
        return list;
    };
    const auto inBuild = [](int _sceneIndex)
    {
        return _sceneIndex == 1;
    };
    struct Case
    {
        const char* scenes;
        int completed;
        int expected;
    };
    // The search starts at the completed count: x-xx after 1 skips level 1 and gives 2. When
    // nothing from there on has a scene it falls back to an earlier one, so xx-- after 2 gives 1
    // and xxxx after 4 replays 3. Counts out of range, such as 99 or -3, land on the last or first
    // level, and -1 means that no level is playable.
    const Case cases[] = {
        {"xxxx", 0, 0},  {"xxxx", 2, 2},  {"x-xx", 1, 2},  {"xx--", 2, 1}, {"xxxx", 4, 3},
        {"xxxx", 99, 3}, {"xxxx", -3, 0}, {"----", 0, -1}, {"", 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.scenes) + " after " + std::to_string(c.completed));
        EXPECT_EQ(jetwash::MenuController::PlayableStoryLevel(levels(c.scenes), c.completed, inBuild),
                  c.expected);
    }
}

} // namespace

// The look sensitivity steps between 1 and 10, is kept over a restart and shrugs off a bad
// stored value.
TEST(MenuControllerTest, LookSensitivityStepsWithinItsRangeAndIsKept)
{
    MenuFixture game;
    game.Start();
    MenuController& menu = game.menu();
    EXPECT_EQ(TextOf(menu.lookSensitivityTxt), "5") << "the default before anything is stored";
    ASSERT_TRUE(game.Press("SettingBtn"));
    // Starting at 5, five presses reach 10 and the sixth has to leave it there.
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(game.Press("LookSensitivityUpBtn"));
    }
    EXPECT_EQ(TextOf(menu.lookSensitivityTxt), "10") << "stops at the top";
    ASSERT_TRUE(game.Press("LookSensitivityDownBtn"));
    ASSERT_TRUE(game.Press("LookSensitivityDownBtn"));
    EXPECT_EQ(engine::SettingsStore::GetInt("lookSensitivity", -1), 8);

    // A restart: the store is written on quit and read afresh, the menu comes up again.
    ASSERT_TRUE(engine::SettingsStore::Save());
    // Reading the store again discards the values in memory, so the 8 found below must have come
    // from what was saved.
    engine::SettingsStore::Reload();
    game.harness->LoadScene(0);
    game.harness->Step(3);
    EXPECT_EQ(TextOf(game.menu().lookSensitivityTxt), "8");

    // 0 and 11 lie just outside the range, the others far outside. They give the default and not
    // the nearest end: 11 shows 5, not 10.
    for (const int bad : {0, 11, -3, 1000})
    {
        engine::SettingsStore::SetInt("lookSensitivity", bad);
        // Writing to the store does not go through the buttons, so the text is refreshed by hand.
        game.menu().UpdateLookSensitivityTxt();
        EXPECT_EQ(TextOf(game.menu().lookSensitivityTxt), "5") << bad;
    }
    // A step from a bad value starts at the default.
    ASSERT_TRUE(game.Press("SettingBtn"));
    // The store still holds 1000 from the loop, so the step goes from the default 5 down to 4.
    ASSERT_TRUE(game.Press("LookSensitivityDownBtn"));
    EXPECT_EQ(engine::SettingsStore::GetInt("lookSensitivity", -1), 4);
    // From 4, three presses reach 1 and the last two must change nothing.
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(game.Press("LookSensitivityDownBtn"));
    }
    EXPECT_EQ(TextOf(game.menu().lookSensitivityTxt), "1") << "stops at the bottom";
}

// The graphics row moves through Auto, Low, Medium and High, is kept over a restart and reads a
// stored value it does not know as Auto.
TEST(MenuControllerTest, GraphicsSettingCyclesIsKeptAndFallsBackToAuto)
{
    MenuFixture game;
    game.Start();
    EXPECT_EQ(TextOf(game.menu().graphicsTxt), "AUTO") << "the default before anything is stored";
    ASSERT_TRUE(game.Press("SettingBtn"));
    // The settings are stored as 0 to 3 in the order Auto, Low, Medium, High. Six presses go once
    // round, past Auto, and stop on Medium, which is the 2 checked below.
    for (const char* shown : {"LOW", "MEDIUM", "HIGH", "AUTO", "LOW", "MEDIUM"})
    {
        ASSERT_TRUE(game.Press("GraphicsBtn"));
        EXPECT_EQ(TextOf(game.menu().graphicsTxt), shown);
    }
    EXPECT_EQ(engine::SettingsStore::GetInt("graphics", -1), 2);

    ASSERT_TRUE(engine::SettingsStore::Save());
    engine::SettingsStore::Reload();
    game.harness->LoadScene(0);
    game.harness->Step(3);
    EXPECT_EQ(TextOf(game.menu().graphicsTxt), "MEDIUM");

    // -1 and 4 are the nearest values outside the four known settings.
    for (const int bad : {-1, 4, 99})
    {
        engine::SettingsStore::SetInt("graphics", bad);
        game.menu().UpdateGraphicsTxt();
        EXPECT_EQ(TextOf(game.menu().graphicsTxt), "AUTO") << bad;
    }
    ASSERT_TRUE(game.Press("SettingBtn"));
    ASSERT_TRUE(game.Press("GraphicsBtn"));
    // The store still holds 99; read as Auto it steps on to Low, stored as 1.
    EXPECT_EQ(engine::SettingsStore::GetInt("graphics", -1), 1) << "a step from a bad value starts at Auto";
}
