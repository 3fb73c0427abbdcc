/*
 * Tests the animator by stepping a harness through whole frames and checking poses, state names,
 * timing and delivered events. Two small components record what reaches them: EventLog keeps
 * animation events and FieldOfView keeps an animated float. The fixture tests share a camera rig
 * with two cut-scene clips, while the last two tests build their own controllers. Times are chosen
 * around 60 frames per second, so 30 steps are about half a second.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationReceivers.h"
#include "engine/animation/AnimationWorld.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// Records each event with the game time at which it arrived, so that tests can check the moment as
// well as the number of deliveries.
struct EventLog : Behaviour, AnimationEventReceiver
{
    struct Entry
    {
        std::string name;
        double gameTime;
    };
    std::vector<Entry> entries;
    void OnAnimationEvent(const std::string& _name) override { entries.push_back({_name, Time::time()}); }
    int Count(const std::string& _name) const
    {
        int n = 0;
        for (const Entry& e : entries)
        {
            n += e.name == _name ? 1 : 0;
        }
        return n;
    }
};

struct FieldOfView : Behaviour, AnimatedPropertyReceiver
{
    // Starts at a value that the clip never produces, since its keys run from 60 to 40. A reading
    // of -1 therefore means that no animated value arrived.
    float value = -1.0f;
    void OnAnimatedFloat(const std::string& _property, float _value) override
    {
        if (_property == "fieldOfView")
        {
            value = _value;
        }
    }
};

// A camera rig with an idle state and the two cut-scenes, as a level would have it.
std::shared_ptr<AnimatorController> CutSceneController()
{
    // One second long, with tracks on the rig itself, on its child "Lens" and on a float property,
    // so a single run covers all three kinds of target. The event sits exactly on the last key,
    // which tests delivery at the very end of the clip.
    auto start = std::make_shared<AnimationClip>("StartCutScene");
    TransformCurves& camera = start->Target("");
    camera.position.AddKey(0.0f, {0, 2, -10});
    camera.position.AddKey(0.5f, {5, 3, -5});
    camera.position.AddKey(1.0f, {0, 1.7f, 0});
    camera.rotation.AddKeyEuler(0.0f, {0, 0, 0});
    camera.rotation.AddKeyEuler(1.0f, {0, 90, 0});
    start->Target("Lens").scale.AddKey(0.0f, {1, 1, 1});
    start->Target("Lens").scale.AddKey(1.0f, {2, 2, 2});
    start->Float("Lens", "fieldOfView").AddKey(0.0f, 60.0f);
    start->Float("Lens", "fieldOfView").AddKey(1.0f, 40.0f);
    start->AddEvent(1.0f, "OnCompleteStartCutScene");

    auto end = std::make_shared<AnimationClip>("EndCutScene");
    end->Target("").position.AddKey(0.0f, {0, 5, 0});
    end->Target("").position.AddKey(2.0f, {0, 10, 0});
    end->AddEvent(2.0f, "OnCompleteEndCutScene");

    auto controller = std::make_shared<AnimatorController>();
    // The first state added is the one the animator starts in, as the tests see when they find
    // "Idle" before any trigger is set.
    controller->AddState("Idle");
    controller->AddState("Start", start);
    controller->AddState("End", end);
    EXPECT_TRUE(controller->AddTriggerTransition("", "Start", "startCutScene"));
    EXPECT_TRUE(controller->AddTriggerTransition("", "End", "endCutScene"));
    // A transition from a state that was never added must be refused. The expectations in this
    // function run again each time a fixture scene is built.
    EXPECT_FALSE(controller->AddTriggerTransition("Nowhere", "End", "x"));
    return controller;
}

// Loads a level with one camera rig before each test. The raw pointers are filled by the scene
// builder while LoadScene runs, and the objects they point to belong to the scene, so they may be
// used only while that scene is loaded.
class AnimatorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.RegisterScene(1, "Level",
                              [this](Scene& _scene)
                              {
                                  GameObject& rig = _scene.CreateObject("CutSceneCamera");
                                  // This position matches no key in either clip, so a camera that
                                  // still has it has not been animated.
                                  rig.transform().SetLocalPosition({7, 7, 7});
                                  // The name must match the "Lens" target in the clip, or the
                                  // scale and field-of-view tracks find no object.
                                  GameObject& lens = rig.CreateChild("Lens");
                                  fov = &lens.AddComponent<FieldOfView>();
                                  animator = &rig.AddComponent<Animator>(CutSceneController());
                                  events = &rig.AddComponent<EventLog>();
                              });
        harness.LoadScene(1);
    }

    Vector3 CameraPosition() const { return animator->transform().localPosition(); }

    testing_support::Harness harness;
    Animator* animator = nullptr;
    EventLog* events = nullptr;
    FieldOfView* fov = nullptr;
};

} // namespace

TEST_F(AnimatorFixture, TriggerPlaysClipAndEndEventFiresOnceInGameTime)
{
    harness.Step(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(CameraPosition(), Vector3(7, 7, 7)); // idle animates nothing

    animator->SetTrigger("startCutScene");
    // Taken before the first step, so the difference measured below is the time from the trigger
    // to the event.
    const double startTime = Time::time();
    harness.Step(1);
    EXPECT_EQ(animator->currentStateName(), "Start");
    EXPECT_FALSE(animator->IsTriggerSet("startCutScene"));
    EXPECT_NE(CameraPosition(), Vector3(7, 7, 7));

    harness.Step(30); // 31 frames in: just past the middle key
    // One frame past the middle key is 1/60 s into a half-second move of about 7.2 units. On a
    // straight path that is about 0.24 units, which fits within the tolerance of 0.3.
    EXPECT_NEAR(glm::length(CameraPosition() - Vector3(5, 3, -5)), 0.0f, 0.3f);
    EXPECT_TRUE(events->entries.empty());

    // This makes 62 frames, or about 1.03 s, which is just past the event at 1.0 s.
    harness.Step(31);
    ASSERT_EQ(events->Count("OnCompleteStartCutScene"), 1);
    // The tolerance is one and a half frames, because an event can only be delivered on a frame.
    EXPECT_NEAR(events->entries[0].gameTime - startTime, 1.0, 1.5 / 60.0);
    EXPECT_NEAR(glm::length(CameraPosition() - Vector3(0, 1.7f, 0)), 0.0f, 1e-5f);
    // The last rotation key is 90 degrees about the y axis, which turns forward into right.
    EXPECT_LT(glm::length(animator->transform().localRotation() * Vectors::forward - Vectors::right), 1e-4f);
    EXPECT_NEAR(animator->transform().Find("Lens")->localScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(fov->value, 40.0f, 1e-4f);
    EXPECT_TRUE(animator->hasClipEnded());

    harness.Step(120); // holding the last pose, the event does not repeat
    EXPECT_EQ(events->Count("OnCompleteStartCutScene"), 1);
    EXPECT_NEAR(glm::length(CameraPosition() - Vector3(0, 1.7f, 0)), 0.0f, 1e-5f);

    animator->SetTrigger("endCutScene");
    // Slightly more than the two-second clip, so its closing event must have fired. The start
    // event must still stand at one.
    harness.StepSeconds(2.1);
    EXPECT_EQ(events->Count("OnCompleteEndCutScene"), 1);
    EXPECT_EQ(events->Count("OnCompleteStartCutScene"), 1);
}

// A zero time scale must freeze both the pose and the state time, with no event fired. The same
// animator must then go on from that point once it is switched to unscaled time.
TEST_F(AnimatorFixture, StandsStillWhileTimeScaleIsZero)
{
    animator->SetTrigger("startCutScene");
    // Stops about halfway through the one-second clip, well before its event.
    harness.Step(30);
    const Vector3 paused = CameraPosition();
    const float pausedAt = animator->stateTime();

    Time::SetTimeScale(0.0f);
    harness.Step(120);
    EXPECT_EQ(CameraPosition(), paused);
    EXPECT_EQ(animator->stateTime(), pausedAt);
    EXPECT_TRUE(events->entries.empty());

    // The unscaled mode keeps running through a pause.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // From about 0.5 s, 40 more frames reach about 1.17 s and so pass the event at 1.0 s.
    harness.Step(40);
    EXPECT_EQ(events->Count("OnCompleteStartCutScene"), 1);

    animator->updateMode = AnimatorUpdateMode::Normal;
    Time::SetTimeScale(1.0f);
    // Back in normal mode the clip has already ended, so another second must not deliver the event
    // again.
    harness.Step(60);
    EXPECT_EQ(events->Count("OnCompleteStartCutScene"), 1);
}

// The active frames add up to 30 + 40 = 70, about 1.17 s, which passes the event. If the 60
// inactive frames counted too, the event would already have fired before the check for an empty
// log.
TEST_F(AnimatorFixture, InactiveObjectIsNotAdvancedAndKeepsItsState)
{
    animator->SetTrigger("startCutScene");
    harness.Step(30);
    const float reached = animator->stateTime();
    animator->gameObject().SetActive(false);
    harness.Step(60);
    EXPECT_EQ(animator->stateTime(), reached);
    EXPECT_TRUE(events->entries.empty());
    animator->gameObject().SetActive(true);
    harness.Step(40);
    EXPECT_EQ(events->Count("OnCompleteStartCutScene"), 1);
}

// Follows one controller through a trigger transition, an automatic transition at the end of a
// clip and a looping state, and then checks a trigger that waits for its transition.
TEST(Animator, EndTransitionsLoopsAndEventsAtTimeZero)
{
    testing_support::Harness harness;

    auto flash = std::make_shared<AnimationClip>("Flash");
    // An event at time zero is easily missed by a test for times passed since the last frame, so
    // it gets a check of its own after the first step.
    flash->AddEvent(0.0f, "FlashBegin");
    flash->AddEvent(0.5f, "FlashEnd");
    auto spin = std::make_shared<AnimationClip>("Spin");
    spin->loop = true;
    // Sets the period of the loop explicitly, because the only event lies at 0.1 s and can't mark
    // the end at 0.25 s.
    spin->SetLength(0.25f);
    spin->AddEvent(0.1f, "Tick");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Flash", flash);
    controller->AddState("Spin", spin);
    controller->AddTriggerTransition("Idle", "Flash", "flash");
    controller->AddEndTransition("Flash", "Spin");

    Animator* animator = nullptr;
    EventLog* events = nullptr;
    harness.RegisterScene(1, "Level",
                          [&](Scene& _scene)
                          {
                              GameObject& o = _scene.CreateObject("Light");
                              animator = &o.AddComponent<Animator>(controller);
                              events = &o.AddComponent<EventLog>();
                          });
    harness.LoadScene(1);

    animator->SetTrigger("flash");
    harness.Step(1);
    EXPECT_EQ(events->Count("FlashBegin"), 1);
    harness.Step(30); // Flash ends and hands over to the looping Spin
    // This event lies at the point where Flash hands over to Spin, so the change of state must not
    // swallow it.
    EXPECT_EQ(events->Count("FlashEnd"), 1);
    EXPECT_EQ(animator->currentStateName(), "Spin");

    // 2.5 s of a 0.25 s loop: ten ticks, give or take the frame the loop started on.
    harness.StepSeconds(2.5);
    EXPECT_NEAR(events->Count("Tick"), 10, 1);
    EXPECT_EQ(events->Count("FlashBegin"), 1);

    // "flash" has a transition only from Idle, so it stays set while Spin plays.
    animator->SetTrigger("flash");
    harness.Step(5);
    EXPECT_TRUE(animator->IsTriggerSet("flash"));
    EXPECT_EQ(animator->currentStateName(), "Spin");

    // Returning to Idle gives the waiting trigger its transition. The next step enters Flash
    // without another SetTrigger call.
    EXPECT_TRUE(animator->Play("Idle"));
    harness.Step(1);
    EXPECT_EQ(animator->currentStateName(), "Flash");
    EXPECT_FALSE(animator->Play("Missing"));
}

// Checks that mistakes in the setup are logged and don't stop playback: a trigger that no
// transition uses, a track whose object is missing and an event with no receiver.
TEST(Animator, WarnsAboutUnknownTriggersAndUnheardEvents)
{
    testing_support::Harness harness;
    auto clip = std::make_shared<AnimationClip>("Wave");
    clip->AddEvent(0.1f, "OnWave");
    // The rig has no such child. The clip must play on regardless, since the event warning below
    // depends on its reaching 0.1 s.
    clip->Target("Missing/Arm").position.AddKey(0.0f, {1, 1, 1});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Wave", clip);
    Animator* animator = nullptr;
    harness.RegisterScene(1, "Level",
                          [&](Scene& _scene)
                          { animator = &_scene.CreateObject("Waver").AddComponent<Animator>(controller); });
    harness.LoadScene(1);
    animator->SetTrigger("startCutScene");
    // Ten frames are about 0.17 s, enough to pass the event at 0.1 s. Wave is the only state and
    // plays without being triggered.
    harness.Step(10);
    EXPECT_TRUE(harness.log().Contains("no transition uses trigger 'startCutScene'"));
    EXPECT_TRUE(harness.log().Contains("no object 'Missing/Arm'"));
    EXPECT_EQ(harness.log().Count("Animation event 'OnWave' of clip 'Wave' has no receiver on 'Waver'"), 1);
}
