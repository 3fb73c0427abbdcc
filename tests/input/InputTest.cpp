/*
 * Checks what Input shows the game in each frame for touches, mouse, keys and the cursor lock.
 * Events are fed between frames and BeginFrame turns them into one state per frame; when several
 * changes of one finger or key fall together, the later ones wait for following frames so none is
 * lost. Touch tests are written as tables of frames played by RunFrames. The last test goes
 * through the harness, whose InputSystem is part of the world's frame.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace
{

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override
    {
        // The handlers in the cursor tests capture a local vector by reference. Dropping the
        // handler before the reset means no later call can reach a vector that ended with its
        // test.
        Input::SetCursorLockHandler(nullptr);
        Input::Reset();
    }
};

// What one touch should read in one frame.
struct Expected
{
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    // Movement since the position shown in the previous frame, not since the last event.
    Vector2 delta;
};

// One row of a touch table: what arrives, then all that must be readable after the next
// BeginFrame.
struct Frame
{
    std::string what;
    // May be null for a frame in which nothing happens.
    std::function<void()> feed; // events that arrive before this frame
    // The complete list in index order; an empty one means no touch may be left.
    std::vector<Expected> touches;
};

// Plays the rows in order on the same Input state, so each row starts from what the one before it
// left. A wrong touch count ends this helper, because the checks after it would read the wrong
// entries, but the calling test goes on after it.
void RunFrames(const std::vector<Frame>& _frames)
{
    for (const Frame& f : _frames)
    {
        SCOPED_TRACE(f.what);
        if (f.feed)
        {
            f.feed();
        }
        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), static_cast<int>(f.touches.size()));
        for (size_t i = 0; i < f.touches.size(); ++i)
        {
            const Touch t = Input::GetTouch(static_cast<int>(i));
            const Expected& e = f.touches[i];
            EXPECT_EQ(t.fingerId, e.fingerId) << "touch " << i;
            EXPECT_EQ(t.phase, e.phase) << "touch " << i;
            EXPECT_EQ(t.position, e.position) << "touch " << i;
            EXPECT_EQ(t.deltaPosition, e.delta) << "touch " << i;
        }
    }
}

TEST_F(InputTest, MouseActsAsTouchZero)
{
    // The tables below rely on this: after a reset the left mouse button stands in for finger 0.
    ASSERT_TRUE(Input::mouseActsAsTouch());
    // The touch exists only while the left button is down. Its delta adds up all moves of a frame:
    // from (10, 20) by way of (13, 24) to (16, 28) is (6, 8).
    RunFrames({
        {"hover moves no touch",
         [] {
             Input::FeedMouseMove({5, 5});
         },
         {}},
        {"left down begins",
         [] {
             Input::FeedMouseButton(0, true, {10, 20});
         },
         {{0, TouchPhase::Began, {10, 20}, {0, 0}}}},
        {"held still", nullptr, {{0, TouchPhase::Stationary, {10, 20}, {0, 0}}}},
        {"two moves sum into one delta",
         []
         {
             Input::FeedMouseMove({13, 24});
             Input::FeedMouseMove({16, 28});
         },
         {{0, TouchPhase::Moved, {16, 28}, {6, 8}}}},
        {"right button is no touch",
         [] {
             Input::FeedMouseButton(1, true, {16, 28});
         },
         {{0, TouchPhase::Stationary, {16, 28}, {0, 0}}}},
        {"left up ends where it lifts",
         [] {
             // The release comes at a new position, so the last frame has the phase Ended and
             // still a delta of (2, 0).
             Input::FeedMouseButton(0, false, {18, 28});
         },
         {{0, TouchPhase::Ended, {18, 28}, {2, 0}}}},
        {"gone after its end", nullptr, {}},
    });
    // The pointer's position outlives the touch, and the right button was never released.
    EXPECT_EQ(Input::mousePosition(), Vector2(18, 28));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TouchWithinOneFrameShowsBeganThenEnded)
{
    RunFrames({
        {"down, move and up between two frames",
         []
         {
             // A touch shows one phase per frame, so three events need two frames. The move is
             // folded into the start, which appears at (4, 5) with no delta; the end follows at
             // (7, 9) with a delta of (3, 4).
             Input::FeedTouch(3, TouchPhase::Began, {1, 1});
             Input::FeedTouch(3, TouchPhase::Moved, {4, 5});
             Input::FeedTouch(3, TouchPhase::Ended, {7, 9});
         },
         {{3, TouchPhase::Began, {4, 5}, {0, 0}}}},
        {"its end", nullptr, {{3, TouchPhase::Ended, {7, 9}, {3, 4}}}},
        {"gone", nullptr, {}},
    });
}

TEST_F(InputTest, FingerIdReusedAtOnceBeginsAgainAfterItsEnd)
{
    RunFrames({
        {"first touch",
         [] {
             Input::FeedTouch(0, TouchPhase::Began, {1, 1});
         },
         {{0, TouchPhase::Began, {1, 1}, {0, 0}}}},
        {"tap again with the same id",
         []
         {
             // Three phases arrive at once for an id still in use. The end of the first tap is
             // shown first and the new tap is kept back, so its start and its end get the next two
             // frames.
             Input::FeedTouch(0, TouchPhase::Ended, {1, 1});
             Input::FeedTouch(0, TouchPhase::Began, {50, 50});
             Input::FeedTouch(0, TouchPhase::Ended, {50, 50});
         },
         {{0, TouchPhase::Ended, {1, 1}, {0, 0}}}},
        {"second tap begins", nullptr, {{0, TouchPhase::Began, {50, 50}, {0, 0}}}},
        {"second tap ends", nullptr, {{0, TouchPhase::Ended, {50, 50}, {0, 0}}}},
        {"gone", nullptr, {}},
    });
}

TEST_F(InputTest, TwoFingersKeepTheirOwnIdsAndDeltas)
{
    RunFrames({
        {"both down",
         []
         {
             Input::FeedTouch(0, TouchPhase::Began, {100, 100});
             Input::FeedTouch(1, TouchPhase::Began, {800, 300});
         },
         {{0, TouchPhase::Began, {100, 100}, {0, 0}}, {1, TouchPhase::Began, {800, 300}, {0, 0}}}},
        {"both drag their own ways",
         []
         {
             // Fed in reverse, to show that the order of events does not change the order of the
             // touches.
             Input::FeedTouch(1, TouchPhase::Moved, {790, 340});
             Input::FeedTouch(0, TouchPhase::Moved, {120, 100});
         },
         {{0, TouchPhase::Moved, {120, 100}, {20, 0}}, {1, TouchPhase::Moved, {790, 340}, {-10, 40}}}},
        {"first lifts, second holds",
         [] {
             Input::FeedTouch(0, TouchPhase::Ended, {120, 100});
         },
         {{0, TouchPhase::Ended, {120, 100}, {0, 0}}, {1, TouchPhase::Stationary, {790, 340}, {0, 0}}}},
        {"second is now index 0",
         [] {
             // Once the first finger is gone the list closes up, so code that follows a finger has
             // to go by its id and not by its index.
             Input::FeedTouch(1, TouchPhase::Moved, {780, 340});
         },
         {{1, TouchPhase::Moved, {780, 340}, {-10, 0}}}},
    });
    // Out of range reads an empty touch that no finger owns.
    for (const int index : {5, -1})
    {
        EXPECT_EQ(Input::GetTouch(index).fingerId, -1);
        EXPECT_EQ(Input::GetTouch(index).phase, TouchPhase::Canceled);
    }
}

TEST_F(InputTest, StrayTouchEventsAreIgnored)
{
    RunFrames({
        {"move and end of a finger never down",
         []
         {
             // With no start on record there is nothing to move or end, and no touch may be made
             // up from these events.
             Input::FeedTouch(7, TouchPhase::Moved, {1, 1});
             Input::FeedTouch(7, TouchPhase::Ended, {1, 1});
         },
         {}},
        {"down twice is one touch that moved",
         [] {
             Input::FeedTouch(2, TouchPhase::Began, {1, 1});
         },
         {{2, TouchPhase::Began, {1, 1}, {0, 0}}}},
        {"second down",
         [] {
             // A second start without an end must not open a second touch or begin the first
             // again; only the new position is used, which gives a delta of (2, 0).
             Input::FeedTouch(2, TouchPhase::Began, {3, 1});
         },
         {{2, TouchPhase::Moved, {3, 1}, {2, 0}}}},
    });
}

TEST_F(InputTest, RealTouchTakesOverFromTheMouse)
{
    RunFrames({
        {"mouse down",
         [] {
             Input::FeedMouseButton(0, true, {10, 10});
         },
         {{0, TouchPhase::Began, {10, 10}, {0, 0}}}},
        {"a finger arrives as id 0 too",
         [] {
             // Both want id 0, so they cannot be shown together. The mouse touch is cancelled at
             // its last position first and the finger waits a frame.
             Input::FeedTouch(0, TouchPhase::Began, {300, 300});
         },
         {{0, TouchPhase::Canceled, {10, 10}, {0, 0}}}},
        {"the finger begins once the mouse touch is gone",
         [] {
             // A move of the mouse that now belongs to no touch; the finger stays at its own
             // position.
             Input::FeedMouseMove({20, 20});
         },
         {{0, TouchPhase::Began, {300, 300}, {0, 0}}}},
        {"mouse clicks no longer touch",
         []
         {
             // After the first real touch the mouse has lost its role, so neither the release nor
             // the new press makes a touch.
             Input::FeedMouseButton(0, false, {20, 20});
             Input::FeedMouseButton(0, true, {20, 20});
         },
         {{0, TouchPhase::Stationary, {300, 300}, {0, 0}}}},
    });
    EXPECT_FALSE(Input::mouseActsAsTouch());
    EXPECT_TRUE(Input::touchSupported());
}

// Keys and buttons: down only in the frame they went down, a tap inside one frame shows down
// then up, repeats change nothing.
TEST_F(InputTest, KeyAndButtonTransitions)
{
    struct Step
    {
        std::string what;
        std::function<void()> feed;
        bool held, down, up;
    };
    // The steps run on one state, so their order matters. In the tap the press is shown first and
    // the key still reads as held; the release comes in the next frame without a new event.
    const std::vector<Step> steps = {
        {"press", [] { Input::FeedKey(KeyCode::A, true); }, true, true, false},
        {"held", nullptr, true, false, false},
        {"auto-repeat", [] { Input::FeedKey(KeyCode::A, true); }, true, false, false},
        {"release", [] { Input::FeedKey(KeyCode::A, false); }, false, false, true},
        {"idle", nullptr, false, false, false},
        {"tap within a frame",
         []
         {
             Input::FeedKey(KeyCode::A, true);
             Input::FeedKey(KeyCode::A, false);
         },
         true, true, false},
        {"its release", nullptr, false, false, true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        if (s.feed)
        {
            s.feed();
        }
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKey(KeyCode::A), s.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::A), s.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::A), s.up);
        // Follows the press and not the holding, so a repeat from the keyboard does not set it.
        EXPECT_EQ(Input::anyKeyDown(), s.down);
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    }

    // The mouse buttons keep the same rule as the keys: a click between two frames spreads over
    // two.
    Input::FeedMouseButton(2, true, {0, 0});
    Input::FeedMouseButton(2, false, {0, 0});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButtonUp(2));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_FALSE(Input::GetMouseButton(2));

    // Out of range reads false and is not stored.
    Input::FeedMouseButton(9, true, {0, 0});
    // Count is one past the last key, so it must not be used as an index.
    Input::FeedKey(KeyCode::Count, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(9));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
    EXPECT_FALSE(Input::anyKeyDown());
}

// Two presses in one frame belong to different keys, so neither has to wait for the other.
TEST_F(InputTest, KeysInOneFrameAllReadDown)
{
    Input::FeedKey(KeyCode::A, true);
    Input::FeedKey(KeyCode::S, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
}

TEST_F(InputTest, EscapeReleasesTheCursorLock)
{
    std::vector<bool> platform;
    // Logs each call to the platform, so the test sees repeated calls as well as the final state.
    Input::SetCursorLockHandler([&platform](bool _locked) { platform.push_back(_locked); });
    Input::SetCursorLocked(true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::cursorLocked());
    Input::FeedKey(KeyCode::Escape, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::cursorLocked());
    // One call to lock and one to release: a lock that merely stays on is not sent again.
    EXPECT_EQ(platform, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, AModalOverlayFreesTheCursorAndHoldsLockRequestsUntilItCloses)
{
    std::vector<bool> platform;
    Input::SetCursorLockHandler([&platform](bool _locked) { platform.push_back(_locked); });
    Input::SetCursorLocked(true);
    Input::SetModalOverlayShown(true);
    EXPECT_FALSE(Input::cursorLocked()) << "the dialog's buttons need the pointer";
    // Asking while the overlay is up must be refused and must not reach the platform; an extra
    // entry in the list below would give it away.
    Input::SetCursorLocked(true);
    EXPECT_FALSE(Input::cursorLocked());
    Input::SetModalOverlayShown(false);
    // The same request again, now with the overlay gone, has to go through.
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_EQ(platform, (std::vector<bool>{true, false, true}));
}

TEST_F(InputTest, APanelOfTheGameFreesTheCursorUntilPlayGoesOn)
{
    Input::SetCursorLocked(true);
    // The same rule as for the overlay, reached through a call of its own.
    Input::SetPointerNeededByUi(true);
    EXPECT_FALSE(Input::cursorLocked());
    Input::SetCursorLocked(true);
    EXPECT_FALSE(Input::cursorLocked()) << "the look asks again each frame; the panel keeps the pointer";
    // Clearing the flag comes before the request, which would otherwise be refused like the one
    // above.
    Input::SetPointerNeededByUi(false);
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::cursorLocked());
}

TEST_F(InputTest, CancelAllLiftsEverything)
{
    Input::FeedTouch(0, TouchPhase::Began, {5, 5});
    Input::FeedKey(KeyCode::W, true);
    Input::BeginFrame();
    // This finger arrives after the last frame, so at the time of CancelAll the game has not seen
    // it yet.
    Input::FeedTouch(1, TouchPhase::Began, {9, 9});
    Input::CancelAll();
    Input::BeginFrame();
    // Finger 0 has been shown and is cancelled at once. Finger 1 still gets its start, so the game
    // never meets a cancel without a start, and its cancel comes a frame later.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began); // shows its start before its cancel
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Input::BeginFrame();
    // Finger 0 has left the list, so index 0 is now finger 1.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A behaviour reading keys in Update sees each press in exactly one frame of the world.
class KeyCounter : public engine::Behaviour
{
public:
    // Goes up once per frame in which the key reads as newly pressed, so holding it must not add
    // to it.
    int downs = 0;
    void Update() override
    {
        if (Input::GetKeyDown(KeyCode::D))
        {
            ++downs;
        }
    }
};

TEST_F(InputTest, InputSystemDrivesTheWorldFrame)
{
    testing_support::Harness harness; // its InputSystem is in the frame
    // Filled in by the scene builder when the scene is loaded and owned by the scene, so it may be
    // read only while the scene is there.
    KeyCounter* counter = nullptr;
    harness.RegisterScene(0, "keys",
                          [&counter](engine::Scene& _scene)
                          { counter = &_scene.CreateObject("counter").AddComponent<KeyCounter>(); });
    harness.LoadScene(0);
    Input::FeedKey(KeyCode::D, true);
    // Three frames with the key held must count as one press.
    harness.Step(3);
    Input::FeedKey(KeyCode::D, false);
    // The key is let go and pressed again between two frames. The two must not cancel out: the
    // release is shown first and the press after it, and the three steps leave room for both,
    // which makes the total 2.
    Input::FeedKey(KeyCode::D, true);
    harness.Step(3);
    EXPECT_EQ(counter->downs, 2);
}

} // namespace
