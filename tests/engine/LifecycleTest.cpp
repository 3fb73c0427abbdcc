/*
 * Checks when the engine calls a behaviour's callbacks: across scene loads, activation,
 * destruction, singleton claims and prefab copies. Scenes are registered as builder functions and
 * the harness loads them and steps frames. Recorder and Manager append to the shared events list,
 * which the tests compare with the exact sequence expected. Loading a scene through the harness
 * already runs one frame, so counts and event lists include it.
 */
#include "Harness.h"

#include "engine/core/Lifecycle.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace
{
// Shared by all tests here, since components are made inside scene builders; the fixture empties
// it before each test.
std::vector<std::string> events;

// Logs its callbacks as tag and name, such as "a.Awake", so several recorders can share one list
// and still be told apart.
class Recorder : public Behaviour
{
public:
    explicit Recorder(std::string _tag) : tag(std::move(_tag)) {}
    void Awake() override { events.push_back(tag + ".Awake"); }
    void OnEnable() override { events.push_back(tag + ".OnEnable"); }
    void Start() override { events.push_back(tag + ".Start"); }
    void Update() override { events.push_back(tag + ".Update"); }
    void LateUpdate() override { events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ".OnDestroy"); }

private:
    std::string tag;
};

class Manager : public Behaviour
{
public:
    // Static, so it outlasts scenes and harnesses; being a handle, it reads empty once its object
    // is gone.
    static inline Handle<Manager> instance;
    int counter = 0;
    void Awake() override
    {
        // The first manager to wake takes the instance. A later one is refused and destroyed, so
        // it must do no more setup and returns.
        if (!ClaimSingleton(instance, *this))
        {
            events.push_back("Manager.copyDestroyed");
            return;
        }
        events.push_back("Manager.claimed");
    }
    // A growing count proves that the surviving manager still gets its updates.
    void Update() override { ++counter; }
};

// Each load of this scene makes another manager, which is how the copy in the singleton test comes
// about. The recorder beside it shows that the rest of the scene is unaffected.
void BuildMenu(Scene& _scene)
{
    _scene.CreateObject("manager").AddComponent<Manager>();
    _scene.CreateObject("menu").AddComponent<Recorder>("menu");
}

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override { events.clear(); }
    Harness harness;
};
} // namespace

TEST_F(LifecycleTest, CallbacksFollowTheFrameOrderAcrossASceneLoad)
{
    harness.RegisterScene(0, "A", [](Scene& _s) { _s.CreateObject("a").AddComponent<Recorder>("a"); });
    harness.RegisterScene(1, "B", [](Scene& _s) { _s.CreateObject("b").AddComponent<Recorder>("b"); });
    harness.LoadScene(0);
    harness.Step();
    // Two frames: the one run by the load wakes, starts and updates a, and the extra step only
    // updates it.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.LateUpdate", "a.Update", "a.LateUpdate"}));

    events.clear();
    // Only requested here; the old scene ends and the new one is built within the next step.
    harness.world().scenes().LoadScene(1);
    harness.Step();
    // The old scene is fully torn down before anything in the new one wakes, and b gets its first
    // Update in the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable",
                                                "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, BuilderSetsFieldsBeforeAwake)
{
    struct Configured : Behaviour
    {
        int value = 0;
        // Starts at -1 to tell the failures apart: -1 means Awake did not run, 0 that it ran
        // before the builder set the value.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* configured = nullptr;
    harness.RegisterScene(0, "A",
                          [&](Scene& _s)
                          {
                              // The component is added first and given its value afterwards, so
                              // this works only because Awake waits until the builder is done.
                              configured = &_s.CreateObject("c").AddComponent<Configured>();
                              configured->value = 7;
                          });
    harness.LoadScene(0);
    EXPECT_EQ(configured->seenInAwake, 7);
}

TEST_F(LifecycleTest, ReloadedSceneBringsASecondSingletonThatDestroysItself)
{
    harness.RegisterScene(0, "Menu", BuildMenu);
    harness.RegisterScene(1, "Level", [](Scene& _s) { _s.CreateObject("level"); });
    harness.LoadScene(0);
    harness.Step(4);
    Manager* first = Manager::instance.get();
    ASSERT_NE(first, nullptr);
    // Taken before the level loads, to compare with the count after both loads.
    const int countBefore = first->counter;

    harness.world().scenes().LoadScene(1);
    harness.Step();
    EXPECT_EQ(Manager::instance.get(), first) << "the manager survives the level load";
    harness.world().scenes().LoadScene(0);
    harness.Step(2);

    // This check comes before first is used again, as the pointer would dangle if the manager had
    // been replaced.
    EXPECT_EQ(Manager::instance.get(), first);
    EXPECT_GT(first->counter, countBefore);
    // The menu was built twice, so exactly one of its two managers must have been refused.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Manager.copyDestroyed"), 1);
    EXPECT_EQ(harness.activeScene().Find("manager"), nullptr) << "the copy's object is gone";
    // The claimed manager lives in the persistent scene, which loads do not clear. BuildMenu does
    // not put it there; the claim does.
    EXPECT_NE(harness.world().scenes().persistentScene().Find("manager"), nullptr);
    EXPECT_NE(harness.activeScene().Find("menu"), nullptr) << "the rest of the scene loads normally";
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards)
{
    GameObject* object = nullptr;
    harness.RegisterScene(0, "A",
                          [&](Scene& _s)
                          {
                              object = &_s.CreateObject("doomed");
                              object->CreateChild("child").AddComponent<Recorder>("child");
                          });
    harness.LoadScene(0);
    Handle<GameObject> handle(object);
    // A handle to a component of the child shows that destroying the parent empties handles
    // further down the tree too.
    Handle<Recorder> childRecorder(object->child(0)->GetComponent<Recorder>());
    // Drops the child's events from the load, so only the destruction remains to compare.
    events.clear();

    Destroy(*object);
    EXPECT_TRUE(handle) << "still valid until the end of the frame";
    EXPECT_TRUE(object->IsDestroying());
    harness.Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(events, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}))
        << "no Update for an object that is being destroyed";
}

TEST_F(LifecycleTest, ActivationDeliversEnableAndDisableAndAwakeOnlyOnce)
{
    GameObject* parent = nullptr;
    harness.RegisterScene(0, "A",
                          [&](Scene& _s)
                          {
                              parent = &_s.CreateObject("parent");
                              GameObject& child = parent->CreateChild("child");
                              child.AddComponent<Recorder>("child");
                              // Switched off while the scene is still being built, before the
                              // child could wake.
                              parent->SetActive(false);
                          });
    harness.LoadScene(0);
    EXPECT_TRUE(events.empty()) << "an inactive object does not wake";

    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    // The first activation brings Awake and OnEnable, the second only OnEnable. Start is absent
    // because no frame has run in between.
    EXPECT_EQ(events, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.OnDisable",
                                                "child.OnEnable"}));

    events.clear();
    Recorder* recorder = parent->child(0)->GetComponent<Recorder>();
    // The recorder has not started yet, so the step below would bring both Start and Update if
    // disabling failed to hold them back.
    recorder->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"child.OnDisable"}))
        << "a disabled behaviour gets no Start or Update";
}

// The prefab's function builds its contents for each instance, so no component may be shared
// between two copies.
TEST_F(LifecycleTest, TemplatesGiveEachInstanceItsOwnComponents)
{
    const Prefab prefab("crate",
                        [](GameObject& _root)
                        {
                            _root.transform().SetLocalPosition({1, 0, 0});
                            _root.CreateChild("lid").AddComponent<Recorder>("lid");
                        });
    GameObject* holder = nullptr;
    harness.RegisterScene(0, "A",
                          [&](Scene& _s)
                          {
                              holder = &_s.CreateObject("holder");
                              holder->transform().SetPosition({10, 0, 0});
                          });
    harness.LoadScene(0);

    // The holder stands at x = 10 and the prefab sets a local x of 1. With false that stays local
    // and gives 11 in the world; with true the world position of 1 is kept under the new parent.
    GameObject& local = Instantiate(prefab, &holder->transform(), false);
    GameObject& world = Instantiate(prefab, &holder->transform(), true);
    EXPECT_EQ(local.transform().position(), Vector3(11, 0, 0));
    EXPECT_EQ(world.transform().position(), Vector3(1, 0, 0));
    EXPECT_NE(local.child(0)->GetComponent<Recorder>(), world.child(0)->GetComponent<Recorder>());
    EXPECT_EQ(holder->childCount(), 2);
    // No frame has run since the instances were made, so each must have woken during Instantiate
    // itself.
    EXPECT_EQ(std::count(events.begin(), events.end(), "lid.Awake"), 2);
}
