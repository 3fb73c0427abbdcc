/*
 * Builds raw SDL events by hand, passes them to SdlInput::HandleSdlEvent and checks what Input
 * reports. Events sent between two frames show up in Input's queries once BeginFrame has run, so
 * each test alternates sending, BeginFrame and checking. Input and SdlInput keep static state,
 * which the fixture resets before and after each test, and it sets the screen size that the
 * coordinate checks depend on.
 */
#include "engine/input/SdlInput.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using engine::Input;
using engine::KeyCode;
using engine::SdlInput;
using engine::TouchPhase;
using engine::Vector2;

namespace
{

// No window exists, so sizes come from SetScreenSize: a high-DPI screen of 640x360 points
// drawn at 1280x720 pixels.
class SdlInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        SdlInput::Reset();
        // Both axes scale by 2 (1280 / 640 and 720 / 360), and the expected mouse positions in the
        // tests rest on that. It has to follow the resets so that they cannot undo it.
        SdlInput::SetScreenSize(640, 360, 1280, 720);
    }
    void TearDown() override
    {
        Input::Reset();
        SdlInput::Reset();
    }

    static void Send(const SDL_Event& _event) { SdlInput::HandleSdlEvent(&_event); }

    // SDL gives finger positions as fractions of the window, from 0 to 1, with y counted down from
    // the top. The device id matters because a finger is told apart by device and finger id
    // together.
    static SDL_Event Finger(Uint32 _type, SDL_FingerID _finger, float _x, float _y, SDL_TouchID _touch = 1)
    {
        SDL_Event e{};
        e.type = _type;
        e.tfinger.touchId = _touch;
        e.tfinger.fingerId = _finger;
        e.tfinger.x = _x;
        e.tfinger.y = _y;
        return e;
    }

    // Mouse positions are whole points counted from the top left, unlike the fractions used for
    // fingers. The default _which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID there marks an
    // event SDL derived from a touch.
    static SDL_Event MouseButton(Uint32 _type, Uint8 _button, int _x, int _y, Uint32 _which = 0)
    {
        SDL_Event e{};
        e.type = _type;
        e.button.button = _button;
        e.button.which = _which;
        e.button.x = _x;
        e.button.y = _y;
        return e;
    }

    static SDL_Event Key(Uint32 _type, SDL_Keycode _sym)
    {
        SDL_Event e{};
        e.type = _type;
        e.key.keysym.sym = _sym;
        return e;
    }
};

TEST_F(SdlInputTest, FingersBecomeDrawablePixelsFromTheBottomLeft)
{
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.0f)); // top edge
    // x is 0.5 * 1280 = 640 and y is (1 - 0.75) * 720 = 180, since Input counts y up from the
    // bottom.
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.75f));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 720));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(640, 180));

    // The first lifts, and its number goes to the next finger down.
    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.0f));
    // This motion belongs to the first of the two frames. The second frame brings no motion for
    // finger 42, which is why its delta is expected to be zero again.
    Send(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    Input::BeginFrame();
    Send(Finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Position in the touch list and fingerId are separate things: the older finger moves to index
    // 0 but keeps number 1, while the new finger sits at index 1 with the freed number 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(1280, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, SameFingerIdOnTwoDevicesIsTwoTouches)
{
    Send(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, 10));
    Send(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, 11));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlInputTest, MouseIsScaledFlippedAndActsAsTouch)
{
    // In pixels this is 100 * 2 = 200 across and (360 - 60) * 2 = 600 up from the bottom.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 600));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 600));

    SDL_Event move{};
    // The left button is still held, so the motion also moves touch 0: (110, 50) becomes (220,
    // 620), which is (20, 20) away from (200, 600).
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 50;
    Send(move);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 110, 50));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 20));
    // SDL numbers the right button 3, while Input numbers left 0 and right 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    // With the flipped direction SDL reports the wheel with its sign reversed, so a preciseY of 1
    // has to arrive as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
}

TEST_F(SdlInputTest, EventsSdlMadeUpFromTheOtherDeviceAreIgnored)
{
    // A touch screen makes SDL send mouse events too, and the reverse: each counts once.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    // SDL_MOUSE_TOUCHID marks a touch that SDL derived from the mouse. Counting it would give one
    // click both a mouse press and a finger.
    Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::mouseActsAsTouch());
}

TEST_F(SdlInputTest, KeysMapToKeyCodes)
{
    // Escape and the Android back key share one KeyCode, and so do the keypad's Enter and Return.
    // Each key is released before the next row, so rows with the same KeyCode do not overlap.
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_a, KeyCode::A},           {SDLK_s, KeyCode::S},
        {SDLK_d, KeyCode::D},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_F11, KeyCode::F11},       {SDLK_F12, KeyCode::F12},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_KP_ENTER, KeyCode::Return},
    };
    for (const auto& [sym, key] : table)
    {
        SCOPED_TRACE(static_cast<int>(key));
        Send(Key(SDL_KEYDOWN, sym));
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(key));
        Send(Key(SDL_KEYUP, sym));
        // GetKeyDown and GetKeyUp tell of changes within one frame, so the press and the release
        // each get a frame of their own.
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyUp(key));
    }
    Send(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)); // not a key the game reads
    Input::BeginFrame();
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(SdlInputTest, LosingFocusLiftsHeldInput)
{
    Send(Key(SDL_KEYDOWN, SDLK_w));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Input::BeginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // A cancelled touch stays in the list for one frame, so that readers can see the Canceled
    // phase, and is gone in the next.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The finger's later lift is for a finger already gone and changes nothing.
    Send(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, RegainingFocusAppliesALockAgain)
{
    std::vector<bool> applied;
    Input::SetCursorLockHandler([&applied](bool _locked) { applied.push_back(_locked); });
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Send(focus); // not locked: nothing to apply
    Input::SetCursorLocked(true);
    Send(focus);
    // The first true comes from SetCursorLocked and the second from the focus event after it. The
    // earlier focus event, sent while unlocked, adds no entry.
    EXPECT_EQ(applied, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Input::cursorLocked());
    // The handler holds a reference to the local vector, so it is removed before the vector goes
    // out of scope.
    Input::SetCursorLockHandler(nullptr);
}

TEST_F(SdlInputTest, NullAndUnknownEventsAreHarmless)
{
    // Called directly because Send takes a reference and cannot pass null.
    SdlInput::HandleSdlEvent(nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
