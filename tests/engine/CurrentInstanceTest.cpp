/*
 * Checks that the current instance of a service is the newest one still alive, in whatever order
 * instances end. It tests the CurrentInstance registry first on small local types, through a table
 * of make and end steps, then on the engine services that use it, through a ServiceMaker for each
 * type. Later tests cover what depends on the same idea: time values, registered overlays and the
 * order of canvases. The registries are shared by the whole process, so each test has to leave
 * them empty for the next.
 */
#include "engine/base/CurrentInstance.h"
#include "engine/animation/AnimationWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Overlay.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::CurrentInstance;

// Joins the registry by being constructed and leaves it by being destroyed, with no call of its
// own, unlike Canvas further down.
struct Service
{
    CurrentInstance<Service> registration{*this};
};

// One step of a case: "+a" makes service a, "-a" ends it; then the current one is `current`
// ('-' for none) and the live ones, oldest first, are `live`.
struct Step
{
    const char* action;
    char current;
    const char* live;
};

struct OrderCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<Step> steps;
};

class CurrentInstanceOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(CurrentInstanceOrder, NewestAliveIsCurrentWhateverTheEndingOrder)
{
    std::array<std::unique_ptr<Service>, 3> services;
    // Compares addresses only and does not read through the pointer, so an instance that has ended
    // but is still listed gives '?' and a failed expectation instead of a read of freed memory.
    auto nameOf = [&services](const Service* _service)
    {
        for (size_t i = 0; i < services.size(); ++i)
        {
            if (services[i] && services[i].get() == _service)
            {
                return static_cast<char>('a' + i);
            }
        }
        return '?';
    };
    for (const Step& step : GetParam().steps)
    {
        // The letter picks the slot: 'a' is 0 and 'c' is 2. The array has three slots, so steps
        // may name only a, b and c.
        auto& slot = services[static_cast<size_t>(step.action[1] - 'a')];
        if (step.action[0] == '+')
        {
            slot = std::make_unique<Service>();
        }
        else
        {
            slot.reset();
        }
        const Service* current = CurrentInstance<Service>::Current();
        EXPECT_EQ(current ? nameOf(current) : '-', step.current) << "after " << step.action;
        std::string live;
        for (const Service* s : CurrentInstance<Service>::Live())
        {
            live += nameOf(s);
        }
        EXPECT_EQ(live, step.live) << "after " << step.action;
    }
    // Some cases stop with services alive, as MiddleEndsFirst does with a. Ending them here keeps
    // them out of the next case and checks that the registry empties.
    services = {};
    EXPECT_EQ(CurrentInstance<Service>::Current(), nullptr);
}

// In MiddleEndsFirst, a, b and c are made, so c is current. Ending b leaves c current and "ac"
// alive; ending c then falls back to a, skipping b. The last two cases make a service after others
// ended, to show that a newcomer goes to the end of the list.
INSTANTIATE_TEST_SUITE_P(
    Orders, CurrentInstanceOrder,
    testing::Values(
        OrderCase{"NewestEndsFirst",
                  {{"+a", 'a', "a"}, {"+b", 'b', "ab"}, {"-b", 'a', "a"}, {"-a", '-', ""}}},
        OrderCase{"OldestEndsFirst",
                  {{"+a", 'a', "a"}, {"+b", 'b', "ab"}, {"-a", 'b', "b"}, {"-b", '-', ""}}},
        OrderCase{
            "MiddleEndsFirst",
            {{"+a", 'a', "a"}, {"+b", 'b', "ab"}, {"+c", 'c', "abc"}, {"-b", 'c', "ac"}, {"-c", 'a', "a"}}},
        OrderCase{"NewOneAfterAllEnded",
                  {{"+a", 'a', "a"}, {"+b", 'b', "ab"}, {"-a", 'b', "b"}, {"-b", '-', ""}, {"+c", 'c', "c"}}},
        OrderCase{
            "NewOneAfterTheOldestEnded",
            {{"+a", 'a', "a"}, {"+b", 'b', "ab"}, {"-a", 'b', "b"}, {"+c", 'c', "bc"}, {"-c", 'b', "b"}}}),
    [](const testing::TestParamInfo<OrderCase>& _info) { return std::string(_info.param.name); });

// Default construction joins nothing, so joining is an explicit call here. Canvas second joins
// before first, which makes first current and shows that the order of joining counts, not that of
// construction.
TEST(CurrentInstanceTest, JoinsLateLeavesEarlyAndCopiesJoinNothing)
{
    struct Canvas
    {
        CurrentInstance<Canvas> registration; // joins while "enabled"
    };
    Canvas first;
    Canvas second;
    EXPECT_EQ(CurrentInstance<Canvas>::Current(), nullptr);
    second.registration.Join(second);
    first.registration.Join(first);
    // Joining twice must not add a second entry, or the size below would be 3.
    first.registration.Join(first); // already joined: keeps its place
    EXPECT_EQ(CurrentInstance<Canvas>::Live().size(), 2u);
    EXPECT_EQ(CurrentInstance<Canvas>::Current(), &first);
    {
        // Were the registration copied as joined, the registry would hold an entry for the copy,
        // or lose the original's when the copy ends.
        const Canvas copy = first;
        EXPECT_FALSE(copy.registration.joined());
        EXPECT_EQ(CurrentInstance<Canvas>::Live().size(), 2u);
    }
    first.registration.Leave();
    // A second Leave must do nothing; second stays current.
    first.registration.Leave();
    EXPECT_EQ(CurrentInstance<Canvas>::Current(), &second);
    second.registration.Leave();
    EXPECT_EQ(CurrentInstance<Canvas>::Current(), nullptr);
}

// Every service that keeps a current instance: two made, the older ended first, then the
// newer; Current() must follow without reading freed memory (ASan reports any that does).
template <class T> struct ServiceMaker;
// Needs its own maker because a World is built from a clock. The clock is a member, so it lives as
// long as the maker.
template <> struct ServiceMaker<engine::World>
{
    engine::ManualClock clock;
    std::unique_ptr<engine::World> Make() { return std::make_unique<engine::World>(clock); }
    static engine::World* Current() { return engine::World::Current(); }
};
// The current object here is the timer's TimeState and not the timer itself, which is why the
// typed test compares Current() only with null.
template <> struct ServiceMaker<engine::FrameTimer>
{
    engine::ManualClock clock;
    std::unique_ptr<engine::FrameTimer> Make() { return std::make_unique<engine::FrameTimer>(clock); }
    static const engine::TimeState* Current() { return engine::Time::Current(); }
};
// Fits any service with a default constructor and a static Current(); the specialisations below
// only inherit from it.
template <class T> struct DefaultMaker
{
    std::unique_ptr<T> Make() { return std::make_unique<T>(); }
    static T* Current() { return T::Current(); }
};
template <> struct ServiceMaker<engine::PhysicsWorld> : DefaultMaker<engine::PhysicsWorld>
{
};
template <> struct ServiceMaker<engine::ParticleWorld> : DefaultMaker<engine::ParticleWorld>
{
};
template <> struct ServiceMaker<engine::AnimationWorld> : DefaultMaker<engine::AnimationWorld>
{
};
template <> struct ServiceMaker<engine::ui::EventSystem> : DefaultMaker<engine::ui::EventSystem>
{
};
template <> struct ServiceMaker<engine::AudioEngine>
{
    std::unique_ptr<engine::AudioEngine> Make() { return std::make_unique<engine::AudioEngine>(true); }
    static engine::AudioEngine* Current() { return engine::AudioEngine::Current(); }
};

template <class T> class ServiceCurrentTest : public testing::Test
{
};
using Services =
    testing::Types<engine::World, engine::FrameTimer, engine::PhysicsWorld, engine::ParticleWorld,
                   engine::AnimationWorld, engine::ui::EventSystem, engine::AudioEngine>;
// To cover another service, add it to Services and give it a ServiceMaker; the primary template
// has no definition, so leaving that out fails to compile.
TYPED_TEST_SUITE(ServiceCurrentTest, Services);

TYPED_TEST(ServiceCurrentTest, OlderEndedFirstLeavesCurrentSane)
{
    // Declared before the services so that it is destroyed after them, along with the clock they
    // were built from.
    ServiceMaker<TypeParam> maker;
    // Fails if an earlier test left an instance of this service behind.
    ASSERT_EQ(maker.Current(), nullptr);
    auto older = maker.Make();
    auto newer = maker.Make();
    older.reset();
    EXPECT_NE(maker.Current(), nullptr);
    newer.reset();
    EXPECT_EQ(maker.Current(), nullptr);
    // Making one more after all have ended shows that the registry still works once it has been
    // emptied.
    auto again = maker.Make();
    EXPECT_NE(maker.Current(), nullptr);
}

TEST(ServiceCurrentTest, TimeReadsDefaultsOnceEveryTimerEnded)
{
    engine::ManualClock clock;
    auto older = std::make_unique<engine::FrameTimer>(clock);
    auto newer = std::make_unique<engine::FrameTimer>(clock);
    // Two different counts show whose state Time reads: 9 comes from the newer timer, 7 would come
    // from the older one.
    older->state().frameCount = 7;
    newer->state().frameCount = 9;
    older.reset();
    EXPECT_EQ(engine::Time::frameCount(), 9);
    newer.reset();
    // With no timer left, Time must answer with defaults instead of the state it read last.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(ServiceCurrentTest, OverlayListLeavesTheRendererWhenItEnds)
{
    engine::OverlayList kept;
    // Marks this list, so the check at the end can tell that the survivor is the right one.
    kept.sortOrder = 2;
    engine::RegisterOverlay(kept);
    {
        engine::OverlayList dropped; // ends while registered
        engine::RegisterOverlay(dropped);
        const engine::OverlayList copy = kept; // a copy is another list, not registered
        // Two are registered, kept and dropped; a copy that registered itself would make three.
        EXPECT_EQ(engine::RegisteredOverlays().size(), 2u);
    }
    // dropped has ended without a call to UnregisterOverlay, so its destructor must have removed
    // it.
    const auto lists = engine::RegisteredOverlays();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->sortOrder, 2);
    engine::UnregisterOverlay(kept);
    EXPECT_TRUE(engine::RegisteredOverlays().empty());
}

// Canvases are created as A, B, C. Destroying B and disabling A leaves C alone; enabling A again
// puts it after C, although it was made first.
TEST(ServiceCurrentTest, CanvasesKeepEnablingOrderWhateverEnds)
{
    testing_support::Harness harness;
    harness.RegisterScene(0, "Canvases", [](engine::Scene&) {});
    harness.LoadScene(0);
    engine::Scene& scene = harness.activeScene();
    engine::ui::Canvas& a = engine::ui::UiFactory::CreateCanvas(scene, "A");
    engine::ui::Canvas& b = engine::ui::UiFactory::CreateCanvas(scene, "B");
    engine::ui::Canvas& c = engine::ui::UiFactory::CreateCanvas(scene, "C");
    engine::Destroy(b.gameObject());
    a.SetEnabled(false);
    // Destroy takes effect only at the end of a frame, so one has to run before the list is read.
    harness.Step();
    EXPECT_EQ(engine::ui::Canvas::ActiveRootCanvases(), (std::vector<engine::ui::Canvas*>{&c}));
    a.SetEnabled(true); // enabled again: drawn after c among equal sorting orders
    EXPECT_EQ(engine::ui::Canvas::ActiveRootCanvases(), (std::vector<engine::ui::Canvas*>{&c, &a}));
}

} // namespace
